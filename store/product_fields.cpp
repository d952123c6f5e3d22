// The product record's fields and the barcode helpers of the catalogue.
#include "store/product_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "store/errors.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan {

const Texts PRODUCT_FIELDS = {"name",        "category",       "price",        "cost",
                              "stock",       "min_stock",      "unit",         "type",
                              "barcode",     "weighed",        "plu",          "discount_eligible",
                              "quick",       "bonus_eligible", "alt_barcodes", "wholesale_price",
                              "supplier_id", "expiry",         "vat_eligible", "box_qty",
                              "box_price",   "box_barcode"};

// A product made without `discount_eligible` stays outside discounts until it is
// included, unlike the column default of 1 that migrated rows received.
const Record PRODUCT_DEFAULTS = {
    {"name", ""},        {"category", "Digər"}, {"price", 0},         {"cost", 0},
    {"stock", 0},        {"min_stock", 0},      {"unit", "ədəd"},     {"type", "market"},
    {"barcode", ""},     {"weighed", 0},        {"plu", ""},          {"discount_eligible", 0},
    {"quick", 0},        {"bonus_eligible", 1}, {"alt_barcodes", ""}, {"wholesale_price", 0},
    {"supplier_id", ""}, {"expiry", ""},        {"vat_eligible", 1},  {"box_qty", 0},
    {"box_price", 0},    {"box_barcode", ""}};

namespace {

bool is_separator(char c) { return c == ',' || c == ';' || c == '/' || c == '|' || c == ' '; }

// A spreadsheet number cell: a whole value loses its fraction, so a 13-digit barcode
// shown as 4.76E+12 comes back as its 13 digits; any other value in shortest form.
std::string number_cell_text(double d) {
    if (!std::isfinite(d)) return "";
    if (d == std::floor(d)) {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", d + 0.0);  // a negative zero is plain "0"
        return buf;
    }
    return Record(d).dump();
}

std::string cell_text(const Record& v) {
    if (v.is_number_float()) return number_cell_text(v.get<double>());
    return text_of(v);
}

// ".0" left by a spreadsheet on an all-digit code.
std::string without_point_zero(std::string code) {
    if (code.size() > 2 && code.ends_with(".0") && all_digits(code.substr(0, code.size() - 2)))
        code.resize(code.size() - 2);
    return code;
}

bool is_placeholder(const std::string& code) { return code.empty() || code == "-" || code == "—"; }

}  // namespace

Texts split_barcodes(const Record& v) {
    Texts out;
    if (v.is_null()) return out;
    // Every kind of white space becomes one plain space, so the split below needs to know
    // only ASCII separators.
    const std::string text = collapse_spaces(cell_text(v));
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_separator(text[i])) ++i;
        size_t end = i;
        while (end < text.size() && !is_separator(text[end])) ++end;
        std::string code = without_point_zero(trim(text.substr(i, end - i)));
        if (!is_placeholder(code) && std::find(out.begin(), out.end(), code) == out.end())
            out.push_back(std::move(code));
        i = end;
    }
    return out;
}

Texts alt_codes(const Record& p) { return split_barcodes(member(p, "alt_barcodes")); }

std::string bc_text(const Record& p) {
    std::string out = text_of(member(p, "barcode"));
    for (const std::string& code : alt_codes(p)) out += " " + code;
    return out;
}

void check_product_fields(const Record& p) {
    if (!p.is_object()) return;
    static const Texts money_fields = {"price", "cost", "wholesale_price", "box_price"};
    static const Texts quantity_fields = {"stock", "min_stock", "box_qty"};
    for (const std::string& field : PRODUCT_FIELDS) {
        const Record& v = member(p, field);
        if (v.is_object() || v.is_array() || v.is_binary())
            throw ValidationError("Malın «" + field + "» sahəsi bir dəyər olmalıdır");
        const double d = number_of(v, 0.0);
        if (std::find(money_fields.begin(), money_fields.end(), field) != money_fields.end())
            checked_amount(py_round(d, 4));
        else if (std::find(quantity_fields.begin(), quantity_fields.end(), field) !=
                 quantity_fields.end())
            checked_quantity(py_round(d, 3));
    }
}

Texts id_texts(const Record& ids) {
    Texts out;
    if (ids.is_null()) return out;
    for (const Record& id : ids.is_array() ? ids : Record::array({ids})) out.push_back(text_of(id));
    return out;
}

Texts chosen_ids(const Record& pids) {
    Texts out;
    std::unordered_set<std::string> seen;
    for (std::string& id : id_texts(pids))
        if (seen.insert(id).second) out.push_back(std::move(id));
    return out;
}

}  // namespace varokan
