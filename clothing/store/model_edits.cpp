// Changing a model after it was made: editing its fields (written into every variant
// product), new colours and sizes, the cells goods receiving needs, and archiving.
#include <cmath>

#include "clothing/store/geyim_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/note_text.h"
#include "store/text_fold.h"

namespace varokan::clothing {

namespace {

// The field of the edit when it has the key, else the model's stored value.
const Record& edited(const Record& data, const Record& row, const char* key) {
    // A key that is present wins even when its value is null or blank: sending category "" resets
    // it to "Digər", while leaving the key out keeps the stored category. The result refers into
    // data or row, so both must outlive it.
    return data.is_object() && data.contains(key) ? data[key] : row[key];
}

const char* const BAD_PAIR = "Rəng və ölçü cütü düzgün deyil";

// One element of `pairs` as (colour, size), both trimmed; anything but a two-element list of
// texts (or nulls) is refused.
std::pair<std::string, std::string> read_pair(const Record& pair) {
    // The size is tested first because the two elements are read by position below.
    if (!pair.is_array() || pair.size() != 2) throw ValidationError(BAD_PAIR);
    for (const Record& part : pair)
        if (!part.is_null() && !part.is_string()) throw ValidationError(BAD_PAIR);
    return {trim(text_of(pair[0])), trim(text_of(pair[1]))};
}

}  // namespace

// The checks come before the transaction, so a refused edit writes nothing. The model row and its
// products are then written together, the product list is reloaded, and the audit line compares
// the old row with the new values.
void GeyimStore::gy_update_model(const std::string& mid, const Record& data) {
    // Read before the update, this copy supplies the fields missing from data and the old name and
    // price for the audit line.
    const Record row = existing_model(mid);
    const std::string name = trim(text_of(edited(data, row, "name")));
    if (char_count(name) < 2) throw ValidationError("Modelin adını yazın");
    // Two active models of one name would leave the name lookups (the order import, the model
    // import) to put stock on either of them.
    if (name_taken(name, mid)) throw ValidationError("\"" + name + "\" adlı model artıq var");
    const std::string code = trim(text_of(edited(data, row, "code")));
    // A blank code is allowed and skips the check, so several models may have none.
    if (!code.empty() && code_taken(code, mid))
        throw ValidationError("Artikul " + code + " artıq var");
    const double price = _money(edited(data, row, "price"), "Satış qiyməti");
    if (price <= 0) throw ValidationError("Satış qiymətini yazın");
    std::string category = trim(text_of(edited(data, row, "category")));
    if (category.empty()) category = "Digər";
    const std::string brand = trim(text_of(edited(data, row, "brand")));
    const Record& season_given = edited(data, row, "season");
    const std::string season = field_given(season_given) ? text_of(season_given) : GY_SEASONS.front();

    // Product names are built from the model's name, colour and size, and the price is shared by
    // the variants, so a failure halfway must undo both tables. Cost is not touched, and brand and
    // season stay on the model only.
    conn().transaction([&] {
        conn().run("UPDATE gy_models SET name = ?, code = ?, category = ?, brand = ?, season = ?, "
                   "price = ? WHERE id = ?",
                   {name, code, category, brand, season, price, mid});
        // There is no filter on archived products, so those are renamed and repriced as well.
        for (const Record& v : conn().query(
                 "SELECT product_id, color, size FROM gy_variants WHERE model_id = ?", {mid}))
            conn().run("UPDATE products SET name = ?, category = ?, price = ? WHERE id = ?",
                       {variant_name(name, text_of(v["color"]), text_of(v["size"])), category,
                        price, v["product_id"]});
    });
    // The lists read names and prices from the product list in memory, which would stay old
    // without this.
    reload_products();

    Texts changes;
    const std::string old_name = text_of(row["name"]);
    if (old_name != name) changes.push_back("ad " + old_name + " → " + name);
    const double old_price = number_of(row["price"]);
    // Prices are doubles, so a tiny difference counts as no change: 20 to 20.01 is reported, 20 to
    // 20.003 is not.
    if (std::fabs(old_price - price) > 0.004)
        changes.push_back("qiymət " + plain_money(old_price) + " → " + plain_money(price));
    // An edit of only the code, category, brand or season is saved but adds no audit line here.
    if (changes.empty()) return;
    std::string details = name + ": ";
    for (size_t i = 0; i < changes.size(); ++i) details += (i ? "; " : "") + changes[i];
    audit("Model dəyişdirildi", details);
}

// An unknown id returns quietly, with no error and no audit line. Rows are flagged rather than
// deleted, so the links in gy_variants remain.
void GeyimStore::gy_archive_model(const std::string& mid) {
    const Record row = _model_row(mid);
    if (row.is_null()) return;
    conn().transaction([&] {
        conn().run("UPDATE gy_models SET archived = 1 WHERE id = ?", {mid});
        // The model and its products are archived in one transaction, because readers such as
        // active_cells test the product's flag while gy_models tests the model's.
        conn().run("UPDATE products SET archived = 1, quick = 0 WHERE id IN "
                   "(SELECT product_id FROM gy_variants WHERE model_id = ?)",
                   {mid});
    });
    reload_products();
    audit("Model arxivə köçürüldü", text_of(row["name"]));
}

// Merges the given colours and sizes with those of the active variants and hands over the full
// cross product. A model in black with S and M that gets white and L passes 2 colours × 3 sizes =
// 6 cells, the two existing ones included; the result is the number reported as made.
int64_t GeyimStore::gy_add_variants(const std::string& mid, const Record& colors,
                                    const Record& sizes) {
    const Record row = existing_model(mid);
    // The colours and sizes of the model's active variants, as its card lists them.
    Record all_colors = Record::array(), have_sizes = Record::array();
    for (const Record& cell : active_cells(mid)) {
        all_colors.push_back(cell["color"]);
        have_sizes.push_back(cell["size"]);
    }
    for (const std::string& c : _split_list(colors)) all_colors.push_back(c);
    Texts color_list = _split_list(all_colors);
    // A model without colours still needs one entry, or the cross product would be empty.
    if (color_list.empty()) color_list = {""};
    Texts size_list = {GY_ONE};
    if (text_of(row["grid"]) != "tek") {
        // Sizes the model has come first, in the order of its grid; the added ones follow in the
        // order given.
        Texts all_sizes = _size_key(text_of(row["grid"])).sorted(_split_list(have_sizes));
        for (const std::string& s : _split_list(sizes)) all_sizes.push_back(s);
        size_list = _split_list(Record(all_sizes));
    }
    // Reached with no sizes only when the grid is not "tek", no active variant has a size and none
    // was given.
    if (size_list.empty()) throw ValidationError("Ölçü seçin");
    int64_t made = 0;
    conn().transaction([&] {
        made = _insert_variants(mid, text_of(row["name"]), text_of(row["category"]),
                                number_of(row["price"]), number_of(row["cost"]), color_list,
                                size_list);
    });
    reload_products();
    if (made > 0)
        audit("Modelə variant əlavə edildi", text_of(row["name"]) + ": +" + std::to_string(made));
    return made;
}

// Makes only the given pairs, not their cross product: (black, S) and (white, M) ask for two cells
// where gy_add_variants would ask for four. Null pairs count as an empty list. The result is the
// model's active cells, not just the new ones.
Records GeyimStore::gy_ensure_variants(const std::string& mid, const Record& pairs) {
    const Record row = existing_model(mid);
    std::vector<std::pair<std::string, std::string>> cells;
    if (!pairs.is_null() && !pairs.is_array()) throw ValidationError(BAD_PAIR);
    for (const Record& pair : pairs.is_array() ? pairs : Record::array())
        cells.push_back(read_pair(pair));
    // The whole list is checked before anything is written, so one bad pair refuses them all.
    for (const auto& cell : cells)
        if (cell.second.empty()) throw ValidationError("Ölçü boş ola bilməz");
    // New variants take the highest cost among the model's products, archived ones included. A
    // cost not stored as a number counts as 0, so 10, 12 and a text give 12. With no variants MAX
    // is null and the model's own cost is used.
    const Record top = conn().scalar(
        "SELECT MAX(CASE WHEN typeof(p.cost) IN ('integer', 'real') THEN p.cost ELSE 0 END) FROM gy_variants v JOIN products p ON p.id = "
        "v.product_id WHERE v.model_id = ?",
        {mid});
    const double cost = top.is_null() ? number_of(row["cost"]) : number_of(top);
    int64_t made = 0;
    conn().transaction([&] {
        // One colour and one size per call keeps the insert from crossing the pairs with each
        // other.
        for (const auto& [color, size] : cells)
            made += _insert_variants(mid, text_of(row["name"]), text_of(row["category"]),
                                     number_of(row["price"]), cost, {color}, {size});
    });
    reload_products();
    if (made > 0)
        audit("Modelə variant əlavə edildi",
              text_of(row["name"]) + ": +" + std::to_string(made) + " (mal qəbulunda)");
    return active_cells(mid);
}

// Rowid order lists the cells as they were added. The join drops variants whose product row is
// missing.
Records GeyimStore::active_cells(const std::string& mid) {
    return conn().query("SELECT v.color, v.size, v.product_id FROM gy_variants v JOIN products p ON "
                        "p.id = v.product_id WHERE v.model_id = ? AND p.archived = 0 ORDER BY v.rowid",
                        {mid});
}

}  // namespace varokan::clothing
