#include "app/screens/product_card/card_values.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <vector>

#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/variable.h"

namespace varokan::app {

namespace {

// The inputs each product field is made from, where that is more than its own.
const std::map<std::string, std::vector<std::string>> FEEDS = {
    {"plu", {"plu", "weighed"}},
    {"alt_barcodes", {"alt_barcodes", "barcode"}},
    {"box_qty", {"box_qty", "box_price", "box_barcode"}},
    {"box_price", {"box_qty", "box_price", "box_barcode"}},
    {"box_barcode", {"box_qty", "box_price", "box_barcode"}},
};

bool plain_decimal(const std::string& t) {
    std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    int digits = 0, points = 0;
    for (; i < t.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i])))
            ++digits;
        else if (t[i] == '.')
            ++points;
        else
            return false;
    }
    return digits > 0 && points <= 1;
}

}  // namespace

std::optional<double> card_number(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    if (text.empty()) return 0.0;
    const std::string t = trim(text);
    if (!plain_decimal(t)) return std::nullopt;
    return std::strtod(t.c_str(), nullptr);
}

Record card_inputs(const CardForm& f) {
    Record r = Record::object();
    const auto put = [&r](const char* key, const ui::Entry* e) {
        if (e) r[key] = e->get();
    };
    const auto flag = [&r](const char* key, const std::unique_ptr<ui::Variable>& v) {
        if (v) r[key] = v->get();
    };
    put("name", f.name_e);
    put("category", f.cat_e);
    put("price", f.price_e);
    put("cost", f.cost_e);
    put("min_stock", f.min_stock_e);
    flag("unit", f.unit_var);
    put("barcode", f.barcode_e);
    flag("weighed", f.weighed_var);
    put("plu", f.plu_e);
    put("alt_barcodes", f.alt_e);
    put("wholesale_price", f.ws_e);
    put("expiry", f.exp_e);
    put("box_qty", f.box_e);
    put("box_price", f.boxp_e);
    put("box_barcode", f.boxbc_e);
    flag("discount_eligible", f.discount_var);
    flag("quick", f.quick_var);
    flag("bonus_eligible", f.bonus_var);
    flag("vat_eligible", f.vat_var);
    return r;
}

bool input_changed(const std::string& field, const Record& before, const Record& now) {
    const auto it = FEEDS.find(field);
    const std::vector<std::string> inputs = it == FEEDS.end() ? std::vector<std::string>{field} : it->second;
    return std::any_of(inputs.begin(), inputs.end(),
                       [&](const std::string& k) { return member(before, k) != member(now, k); });
}

}  // namespace varokan::app
