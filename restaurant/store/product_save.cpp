// Saving a restaurant product from its form: the checks, the rules of its kind, the catalogue
// fields through the catalogue store, then the restaurant columns.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

#include "restaurant/store/product_kinds.h"
#include "restaurant/store/prep_stations.h"
#include "restaurant/store/restoran_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/product_match.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

bool unset(const Record& v) {
    return v.is_null() || (v.is_boolean() && !v.get<bool>()) ||
           (v.is_number() && v.get<double>() == 0.0) ||
           (v.is_string() && v.get_ref<const std::string&>().empty());
}

// A number of the form: a comma counts as the decimal point, blanks around it are allowed.
std::optional<double> form_number(const Record& v) {
    if (unset(v)) return 0.0;
    std::string text = trim(text_of(v));
    for (char& c : text)
        if (c == ',') c = '.';
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

// A number of the product form: the price is money (to the qəpik, half up); the others
// are rounded plainly to their decimals.
struct NumberField {
    const char* key;
    const char* label;
    int places;
    bool is_money = false;
};

constexpr NumberField NUMBER_FIELDS[] = {{"price", "Satış qiyməti", 2, true},
                                         {"cost", "Maya", 4},
                                         {"min_stock", "Min. stok", 2}};

void read_numbers(Record& data) {
    for (const NumberField& f : NUMBER_FIELDS) {
        if (!data.contains(f.key)) continue;
        const std::optional<double> n = form_number(data[f.key]);
        if (!n) throw ValidationError(std::string(f.label) + " rəqəm olmalıdır");
        const double rounded = f.is_money ? money(*n) : py_round(*n, f.places);
        if (rounded < 0) throw ValidationError("Mənfi dəyər ola bilməz");
        data[f.key] = rounded == 0.0 ? 0.0 : rounded;  // no negative zero
    }
}

// The ids of the configured preparation stations, in their order.
Texts station_ids(Database& db) {
    Texts ids;
    for (const Record& s : stations_in(db)) ids.push_back(text_of(s["id"]));
    return ids;
}

bool blank_kind(const Record& rec) {
    const Record& k = member(rec, "rs_kind");
    return k.is_null() || (k.is_string() && k.get_ref<const std::string&>().empty());
}

const Record* first_other(const Records& list, const std::string& pid,
                          const std::function<bool(const Record&)>& same) {
    for (const Record& p : list)
        if (text_of(member(p, "id")) != pid && same(p)) return &p;
    return nullptr;
}

}  // namespace

std::string RestoranStore::rs_save_product(const Record& data, const Record& pid_arg) {
    Record rec = data.is_object() ? data : Record::object();
    const std::string pid = text_of(pid_arg);
    const bool existing = !pid.empty();
    const ProductList list = products();

    const std::string name = trim(text_of(member(rec, "name")));
    if (name.empty()) throw ValidationError("Məhsulun adını yazın");
    const std::string kind = blank_kind(rec) ? "dish" : text_of(rec["rs_kind"]);
    if (!is_rs_kind(kind)) throw ValidationError("Məhsulun növü düzgün deyil");

    const std::string lower = pylower(name);
    if (const Record* twin = first_other(*list, pid, [&](const Record& p) {
            return pylower(trim(text_of(member(p, "name")))) == lower;
        }))
        throw ValidationError("\"" + text_of((*twin)["name"]) + "\" adlı məhsul artıq var");

    // A save of an existing product that does not send the barcode or the category keeps
    // them; an empty one clears them.
    const bool has_barcode = !existing || rec.contains("barcode");
    const std::string barcode = trim(text_of(member(rec, "barcode")));
    if (has_barcode && !barcode.empty())
        if (const Record* holder = first_other(*list, pid, [&](const Record& p) {
                return text_of(member(p, "barcode")) == barcode;
            }))
            throw ValidationError("Bu barkod artıq \"" + text_of((*holder)["name"]) +
                                  "\" məhsuluna aiddir");

    read_numbers(rec);
    if (kind == "raw" || kind == "semi") {
        if (kind == "raw" || !rec.contains("price")) rec["price"] = 0.0;
        rec["rs_menu"] = 0;
    }
    if (kind == "dish") rec["min_stock"] = 0.0;

    rec["name"] = name;
    if (has_barcode) rec["barcode"] = barcode;
    if (!existing || rec.contains("category")) {
        const std::string category = trim(text_of(member(rec, "category")));
        rec["category"] = category.empty() ? "Digər" : category;
    }

    // A dish without a recipe has its cost typed by whoever keeps the menu, until a recipe
    // gives one; the catalogue store's rule that only an administrator changes a cost holds
    // for everything else (the stocked kinds' average of receipts, a recipe's result).
    std::optional<Record> typed_dish_cost;
    if (existing && kind == "dish" && rec.contains("cost")) {
        const Record* current = product_by_id(pid);
        if (current && rs_kind_of(*current) == "dish" && !rs_has_recipe(pid)) {
            typed_dish_cost = rec["cost"];
            rec.erase("cost");
        }
    }

    Record rs_values = Record::object();
    for (const std::string& field : RS_FIELDS)
        if (rec.contains(field)) {
            rs_values[field] = rec[field];
            rec.erase(field);
        }
    rs_values["rs_kind"] = kind;
    if (rs_values.contains("rs_station")) {
        const Texts stations = station_ids(conn());
        const std::string station = text_of(rs_values["rs_station"]);
        if (std::find(stations.begin(), stations.end(), station) == stations.end())
            rs_values["rs_station"] = stations.front();
    }
    if (rs_values.contains("rs_menu")) rs_values["rs_menu"] = unset(rs_values["rs_menu"]) ? 0 : 1;

    std::string id = pid;
    if (existing) {
        const Record* current = product_by_id(pid);
        if (!current) throw ValidationError("Məhsul tapılmadı");
        if (rs_kind_of(*current) != kind && kind == "dish" &&
            !conn()
                 .query_one("SELECT 1 FROM rs_recipe_items WHERE ingredient_id = ? LIMIT 1", {pid})
                 .is_null())
            throw ValidationError(
                "Bu məhsul başqa reseptlərdə tərkib kimi işlənir — onu yeməyə çevirmək olmaz");
        update_product(pid, rec);
    } else {
        id = DataStore::add_product(rec);  // the form's restaurant values follow below
        audit("Məhsul əlavə edildi", name + " (" + rs_kind_label(kind) + ")");
    }

    std::string assignments;
    Params values;
    for (const std::string& field : RS_FIELDS)  // column names only from the fixed list
        if (rs_values.contains(field)) {
            assignments += (assignments.empty() ? "" : ", ") + field + " = ?";
            values.push_back(rs_values[field]);
        }
    if (typed_dish_cost) {
        assignments += (assignments.empty() ? "" : ", ") + std::string("cost = ?");
        values.push_back(*typed_dish_cost);
    }
    values.push_back(id);
    conn().transaction(
        [&] { conn().run("UPDATE products SET " + assignments + " WHERE id = ?", values); });
    reload_products();
    return id;
}

std::string RestoranStore::add_product(const Record& p) {
    if (blank_kind(p) && !p.contains("rs_menu")) return DataStore::add_product(p);
    const std::string kind = blank_kind(p) ? "dish" : text_of(p["rs_kind"]);
    if (!is_rs_kind(kind)) throw ValidationError("Məhsulun növü düzgün deyil");
    // Only the kinds sold in the front office stand on the menu; an unset flag is shown.
    const bool sellable = std::find(RS_SELLABLE.begin(), RS_SELLABLE.end(), kind) != RS_SELLABLE.end();
    const Record& menu = member(p, "rs_menu");
    const int on_menu = sellable && (menu.is_null() || !unset(menu)) ? 1 : 0;
    std::string id;
    {
        const BulkProducts bulk(*this);  // the list is read once, with the kind in place
        conn().transaction([&] {
            id = DataStore::add_product(p);
            conn().run("UPDATE products SET rs_kind = ?, rs_menu = ? WHERE id = ?",
                       {kind, on_menu, id});
        });
    }
    reload_products();
    return id;
}

}  // namespace varokan::restaurant
