/*
 * Builds a dialog that edits one bonus rule and writes it to a group of products.
 * _seller_bonus_ask loads the stored rules, prefills the widgets and ties the button and Return to
 * save_rule, which checks the value, stores it product by product, writes one audit row, closes
 * the window and then runs the caller's callback. The handlers share one RuleDialog through a
 * shared_ptr, so that state lives as long as one of them holds it.
 */
#include "app/screens/sellers/seller_bonus_rule.h"

#include <memory>

#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/form_keys.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/product_groups/dialog_open.h"
#include "app/screens/pos/font_spec.h"
#include "store/audit_rules.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int RULE_WIDTH = 470, RULE_HEIGHT = 300, RULE_WRAP = 420;
constexpr int RULE_GRAB_MS = 120;
const char* const RULE_TITLE = "Satıcı bonusu";
const char* const PCT_TEXT = "％  Faiz";
const char* const AMT_TEXT = "₼  Hər ədədə məbləğ";
const char* const WRONG_VALUE = "Səhv dəyər";

// The widget pointers own nothing and are good only while the window exists. ctx holds references,
// so the store, look and dialogs must outlive the dialog.
struct RuleDialog {
    SellerRuleContext ctx;
    Records products;
    std::function<void()> on_done;
    std::string heading;
    ui::Toplevel* win = nullptr;
    ui::SegmentedButton* kind = nullptr;
    ui::Entry* value = nullptr;
};

// The typed value: blanks trimmed, "," read as ".", "%" left out; empty is 0; none when
// it is no number.
std::optional<double> typed_value(const std::string& text) {
    std::string t = trim(text);
    std::string kept;
    for (char ch : t)
        if (ch != '%') kept += ch;
    // The second trim drops the blank that stood before a removed sign: "2.5 %" becomes "2.5 " and
    // then "2.5".
    return _num(trim(kept), 0.0);
}

void save_rule(const std::shared_ptr<RuleDialog>& d) {
    Dialogs& over = d->ctx.dialogs.over(d->win);
    const std::optional<double> v = typed_value(d->value->get());
    if (!v) {
        over.warning(RULE_TITLE, "Rəqəm yazın.");
        return;
    }
    // The segment's label doubles as its key, so AMT_TEXT must be the very text given to the
    // segmented button; any other answer, even an empty one, means percent.
    const std::string kind = d->kind->get() == AMT_TEXT ? "amt" : "pct";
    try {
        // A value the store refuses leads to the handler below, which leaves the window open and
        // returns before the audit row is written.
        for (const Record& p : d->products) d->ctx.store.set_seller_bonus_item(text_of(member(p, "id")), kind, *v);
    } catch (const ValidationError& e) {
        // The store's own WRONG_VALUE text is passed on to the user; other refusals become the
        // plain request for a number.
        over.warning(RULE_TITLE, std::string(e.what()) == WRONG_VALUE ? WRONG_VALUE : "Rəqəm yazın.");
        return;
    }
    d->ctx.store.audit("Satıcı bonusu (mal)",
                       d->heading + ": " + (*v > 0 ? _seller_bonus_txt(Record{{kind, *v}}) : "silindi"));
    // Destroying the window can free the handler that holds d, so the callback is copied out first
    // and d is not used afterwards.
    std::function<void()> done = d->on_done;
    d->win->destroy();
    if (done) done();
}

}  // namespace

std::string _seller_bonus_txt(const Record& r) {
    if (!r.is_object() || r.empty()) return "";
    // The amount wins when a record holds both kinds.
    if (r.contains("amt")) return fmt_money(number_of(r["amt"])) + " / ədəd";
    return _fmt(number_of(member(r, "pct"))) + "%";
}

ui::Toplevel* _seller_bonus_ask(const SellerRuleContext& ctx, ui::Window& owner, const Records& products,
                                std::function<void()> on_done) {
    auto d = std::make_shared<RuleDialog>(RuleDialog{ctx, products, std::move(on_done)});
    const Record rules = ctx.store.seller_bonus_items();
    const std::string first_id = products.empty() ? "" : text_of(member(products[0], "id"));
    // Rules are keyed by product id. With several products the first one's rule fills the form,
    // and saving then writes that one rule to the whole group.
    const Record current = rules.is_object() ? rules.value(first_id, Record::object()) : Record::object();
    d->heading = products.size() == 1 ? text_of(member(products[0], "name"))
                                      : std::to_string(products.size()) + " mal";
    Look& look = ctx.look;
    auto* win = owner.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    d->win = win;
    win->title(RULE_TITLE);
    win->transient(owner);
    win->resizable(false, false);
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    card->make<ui::Label>(Record{{"text", "\U0001F9D1\u200D\U0001F4BC  " + d->heading},
                                 {"font", font_spec(17, true)},
                                 {"text_color", look._text()},
                                 {"wraplength", RULE_WRAP},
                                 {"justify", "left"},
                                 {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({16, 2})}});
    card->make<ui::Label>(
            Record{{"text", "Bu mallar satılanda satıcıya ümumi faizin yerinə bu bonus yazılır. 0 — silinir."},
                   {"font", font_spec(12)},
                   {"text_color", look._muted()},
                   {"wraplength", RULE_WRAP},
                   {"justify", "left"},
                   {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 20}});
    d->kind = card->make<ui::SegmentedButton>(
        Record{{"values", std::vector<std::string>{PCT_TEXT, AMT_TEXT}}, {"height", 36}, {"font", font_spec(13, true)}});
    // The presence of the key picks the kind, so a product without a rule opens as percent.
    const bool amount_rule = current.contains("amt");
    d->kind->set(amount_rule ? AMT_TEXT : PCT_TEXT);
    d->kind->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({14, 6})}});
    d->value = card->make<ui::Entry>(
        Record{{"height", 44}, {"corner_radius", 10}, {"justify", "right"}, {"font", font_spec(20, true)}});
    const double now = number_of(member(current, amount_rule ? "amt" : "pct"), 0.0);
    // Without a rule the field stays empty, and empty text reads back as 0 in typed_value, so
    // saving it untouched has the same effect as typing 0.
    if (now != 0) d->value->insert("0", _fmt(now));
    d->value->pack(Record{{"fill", "x"}, {"padx", 20}});
    card->make<ui::Button>(Record{{"text", "✓  Yadda saxla"},
                                  {"height", 42},
                                  {"corner_radius", 12},
                                  {"font", font_spec(14, true)},
                                  {"fg_color", COLOR_EMERALD},
                                  {"hover_color", COLOR_EMERALD_HOVER}},
                           [d] { save_rule(d); })
        ->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({16, 18})}});
    win->bind("<Return>", [d](const ui::Event&) {
        save_rule(d);
        return ui::Flow::Break;
    });
    win->bind("<Escape>", [win](const ui::Event&) {
        win->destroy();
        return ui::Flow::Break;
    });
    DialogKit::_center_dialog(win, RULE_WIDTH, RULE_HEIGHT);
    ui::Entry* value = d->value;
    grab_later(win, RULE_GRAB_MS, [value] { value->focus(); });
    return win;
}

}  // namespace varokan::app
