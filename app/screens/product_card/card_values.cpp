/*
 * Takes the product card's widgets as raw texts and compares two such readings for one product
 * field. A reading holds the inputs the card was built with, under the product field's key, and
 * the comparison looks both readings up through the FEEDS table, so both have to come from
 * card_inputs. The texts are compared as typed, not as numbers: "10" and "10.0" count as
 * different. Turning a price or stock text into a number is a separate step that touches neither
 * reading.
 */
#include "app/screens/product_card/card_values.h"

#include <map>
#include <vector>

#include "app/kits/form_keys.h"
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

}  // namespace

std::optional<double> card_number(std::string text) {
    // Tested before the blanks: a cleared field means 0, while a text of two blanks is refused
    // below.
    if (text.empty()) return 0.0;
    // Unlike the forms' common reading, blanks alone are no number here, nor is an exponent.
    if (trim(text).empty() || text.find_first_of("eE") != std::string::npos) return std::nullopt;
    return _num(text, std::nullopt);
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
    // A field without a row in FEEDS is fed by its own input alone. "plu" gives {"plu",
    // "weighed"}, so ticking the weighed box changes it even when the PLU text stays the same.
    const std::vector<std::string> inputs = it == FEEDS.end() ? std::vector<std::string>{field} : it->second;
    return std::any_of(inputs.begin(), inputs.end(),
                       [&](const std::string& k) { return member(before, k) != member(now, k); });
}

}  // namespace varokan::app
