// What the built product form does between saves: the kind switch (sections, units,
// which prices take input, the note on the cost), the margin line, the category
// suggestions and the fields Enter walks through.
#include <algorithm>

#include "restaurant/restaurant_look.h"
#include "restaurant/screens/products/rs_product_form.h"
#include "restaurant/screens/products/rs_product_rows.h"
#include "restaurant/screens/products/rs_products_screen.h"
#include "restaurant/shell/rs_widgets.h"
#include "restaurant/store/product_kinds.h"
#include "restaurant/store/restoran_interface.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/segmented_button.h"

namespace varokan::restaurant {

namespace {

const int MARGIN_X = 14;

bool kind_among(const Texts& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

}  // namespace

std::string RspForm::kind() const { return kind_key(kind_var ? kind_var->get() : ""); }

std::string RspForm::text(const std::string& key) const {
    ui::Widget* w = f.at(key);
    if (auto* e = dynamic_cast<ui::Entry*>(w)) return e->get();
    if (auto* c = dynamic_cast<ui::ComboBox*>(w)) return c->get();
    return "";
}

bool RspForm::enabled(const std::string& key) const {
    const std::string state = text_of(f.at(key)->cget("state"));
    return state != "disabled" && state != "readonly";  // a fixed unit takes no input either
}

void RspForm::set_enabled(const std::string& key, bool on) {
    f.at(key)->configure(Record{{"state", on ? "normal" : "disabled"}});
}

void RspForm::on_kind() {
    const std::string k = kind();
    for (const auto& [key, box] : sections) box->pack_forget();
    err->pack_forget();
    for (const std::string& key : rsp_visible(k))
        sections.at(key)->pack(Record{{"fill", "x"}, {"padx", MARGIN_X}, {"pady", pad(0, 6)}});
    err->pack(Record{{"fill", "x"}, {"padx", MARGIN_X}, {"pady", pad(4, 6)}});

    // A new product is offered the kind's units; an existing one's unit stays as stored.
    if (auto* unit = dynamic_cast<ui::ComboBox*>(f.at("unit"))) {
        const Texts units = rsp_units(k);
        unit->configure(Record{{"values", units}});
        if (!pid && !kind_among(units, unit->get())) unit->set(units.front());
    }

    set_enabled("price", kind_among(RS_SELLABLE, k));
    cost_rule(k);
    update_margin();
}

// A dish's cost comes from its recipe once it has one, until then it is typed; the cost of
// a stocked kind is the receipts' average, which only an administrator overrides (a new
// product may start with one).
void RspForm::cost_rule(const std::string& k) {
    std::string note;
    if (k == "dish") {
        const bool recipe = pid && screen_.rs().rs_has_recipe(*pid);
        set_enabled("cost", !recipe);
        note = recipe ? "Maya Kalkulyasiyadakı reseptdən hesablanır."
                      : "Resept yazılana qədər mayanı əl ilə yaza bilərsiniz.";
    } else {
        set_enabled("cost", !pid || screen_.ctx()._is_admin());
        note = pid ? "Maya mal qəbulunda orta çəkili hesablanır."
                   : "Maya mal qəbulunda avtomatik hesablanacaq — boş qoya bilərsiniz.";
    }
    cost_note->configure(Record{{"text", note}});
}

void RspForm::update_margin() {
    const RspMargin m = rsp_margin(kind(), text("price"), text("cost"));
    Record look{{"text", m.text}};
    if (!m.color.empty()) look["text_color"] = m.color;
    margin->configure(look);
}

std::vector<Record> RspForm::cat_items(const std::string& q) {
    Texts cats = screen_.rs().rs_categories(Record(kind()));
    if (cats.empty()) cats = screen_.rs().rs_categories(nullptr);
    return rsp_cat_items(cats, q);
}

void RspForm::cat_pick(const Record& item) {
    auto* entry = dynamic_cast<ui::Entry*>(f.at("category"));
    entry->erase("0");
    entry->insert("0", text_of(member(item, "cat")));
}

Texts RspForm::chain() const {
    const Texts visible = rsp_visible(kind());
    Texts order;
    for (const std::string& key : rsp_fields())
        if (kind_among(visible, rsp_section_of(key)) && enabled(key)) order.push_back(key);
    return order;
}

}  // namespace varokan::restaurant
