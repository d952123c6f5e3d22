// The product form's rules that need no window: sections by kind, numbers in and out, the
// margin line, the category suggestions and the record a save sends.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/look/restaurant_palette.h"
#include "restaurant/screens/products/rs_product_form.h"
#include "restaurant/store/product_kinds.h"
#include "store/editions.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

bool among(const Texts& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// A number field's text for the store: as typed, an empty one the number 0.
Record number_text(const std::string& text) { return text.empty() ? Record(0) : Record(text); }

}  // namespace

const Texts& rsp_fields() {
    // RspForm::chain walks this list for the Enter order, and RspForm::record reads each key
    // through f.at(), which throws for a missing one: a key added here needs its widget in f.
    static const Texts fields = {"name", "category",  "unit",   "price",
                                 "cost", "min_stock", "barcode"};
    return fields;
}

Texts rsp_units(const std::string& kind) {
    for (const auto& [key, units] : RS_UNITS)
        if (key == kind && !units.empty()) return units;
    // Keeps the result from ever being empty, for a kind that RS_UNITS lacks or lists without
    // units: on_kind and rsp_record call front() on it unchecked.
    return {"ədəd"};
}

Texts rsp_visible(const std::string& kind) {
    if (kind == "goods") return {"name", "kind", "cat", "price", "stock", "menu"};
    if (kind == "raw" || kind == "semi") return {"name", "kind", "cat", "price", "stock"};
    return {"name", "kind", "cat", "price", "menu"};
}

std::string rsp_section_of(const std::string& field) {
    if (field == "category" || field == "unit") return "cat";
    if (field == "price" || field == "cost") return "price";
    if (field == "min_stock" || field == "barcode") return "stock";
    return field;
}

std::string full_number(const Record& v) {
    if (v.is_null()) return "";
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    if (!v.is_number()) return "";
    char buf[64];
    // Without a precision to_chars writes the shortest text that reads back to the same double, at
    // most 24 characters, so the buffer cannot run out.
    const auto end = std::to_chars(buf, buf + sizeof buf, v.get<double>()).ptr;
    return std::string(buf, end);
}

std::optional<double> read_number(const std::string& text) {
    std::string t = trim(text);
    // Both separators become a dot, so thousands marks are not understood: "1,234.5" turns into
    // "1.234.5", strtod stops at the second dot and the text is refused below.
    std::replace(t.begin(), t.end(), ',', '.');
    if (t.empty()) return 0.0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // strtod reads as far as it can, so a rest such as the "kg" of "2kg" must refuse the text; it
    // also accepts "inf" and "nan", which isfinite turns away.
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

RspMargin rsp_margin(const std::string& kind, const std::string& price_text,
                     const std::string& cost_text) {
    const std::optional<double> price = read_number(price_text);
    const std::optional<double> cost = read_number(cost_text);
    // The empty optionals are ruled out before *price and *cost are read; a price above 0 also
    // keeps the division below defined.
    if (!price || !cost || !among(RS_SELLABLE, kind) || *price <= 0 || *cost <= 0) return {"", ""};
    const double fc = *cost / *price * 100;
    char share[32];
    std::snprintf(share, sizeof share, "%.0f", fc);  // a share, not money: ties to even
    using namespace app::restaurant;
    // A price of 10 with a cost of 4.04 gives 40.4: the line says 40 %, yet the colour is BRICK,
    // as 40.4 is above 40.
    const char* color = fc > 40 ? BRICK : fc > 32 ? OCHRE : SAGE;
    return {std::string("Maya payı (food cost): ") + share + "%   ·   qazanc " +
                fmt_money(*price - *cost),
            color};
}

std::vector<Record> rsp_cat_items(const Texts& cats, const std::string& q) {
    std::vector<Record> starts, inside;
    for (const std::string& c : cats) {
        const std::string low = pylower(c);
        // Only the category is folded here, so q must come in lower case. For q "s" and the list
        // Desert, Salat: "desert" holds it at 2 and goes to inside, "salat" at 0 and goes to
        // starts, so Salat is offered first.
        const size_t at = low.find(q);
        if (q.empty() || at == 0)
            starts.push_back(Record{{"label", c}, {"cat", c}});
        else if (at != std::string::npos)
            inside.push_back(Record{{"label", c}, {"cat", c}});
    }
    starts.insert(starts.end(), inside.begin(), inside.end());
    return starts;
}

std::string rsp_station_id(const Record& smap, const std::string& name) {
    for (auto it = smap.begin(); it != smap.end(); ++it)
        if (text_of(it.value()) == name) return it.key();
    return smap.empty() ? "kitchen" : smap.begin().key();
}

Record rsp_record(const RspFormValues& v) {
    auto text = [&v](const std::string& key) {
        const auto it = v.texts.find(key);
        return it == v.texts.end() ? std::string() : it->second;
    };
    const std::string unit = trim(text("unit"));
    Record data{
        {"name", text("name")},         {"rs_kind", v.kind},
        {"category", text("category")}, {"unit", unit.empty() ? rsp_units(v.kind).front() : unit},
        {"rs_station", v.station},      {"rs_menu", v.menu}};
    // A kind that is not sold gets no price key at all, which is not the same as a blank price,
    // sent as 0.
    if (among(RS_SELLABLE, v.kind)) data["price"] = number_text(text("price"));
    // Follows the field's state, not the kind: RspForm::cost_rule disables the field for a dish
    // with a recipe, and then no cost is sent.
    if (v.cost_enabled) data["cost"] = number_text(text("cost"));
    if (among(RS_STOCKED, v.kind)) {
        data["min_stock"] = number_text(text("min_stock"));
        data["barcode"] = text("barcode");
    }
    return data;
}

}  // namespace varokan::restaurant
