/*
 * Shows one category's two percents, turns the typed text into numbers and has the store accept or
 * refuse them. `save` is the only way to the store: it reads both entries, and what can't be read
 * takes the same path as a refusal by the store, a warning with the dialog left open. Only after a
 * successful store does `after_store` write the journal, renew the till's rules, close the dialog
 * and call `saved`. Closing ends the object, so what is needed afterwards is copied out first.
 */
#include "app/screens/product_groups/category_rule_dialog.h"

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/form_keys.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/product_groups/dialog_open.h"
#include "app/screens/product_groups/till_rules.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/pricing.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

constexpr int WIDTH = 520;
constexpr int HEIGHT = 330;
constexpr const char* WARNING_TITLE = "Kateqoriya";
constexpr const char* NOT_A_NUMBER = "Faizi rəqəmlə yazın.";
constexpr const char* EXPLANATION =
    "Boş və ya 0 — söndürülür. Endirim kassada avtomatik vurulur (kassirin limitinə daxil deyil;\n"
    "ümumi aksiya da varsa — hansı böyükdürsə). «Endirimdə / bonusda iştirak etmir» mallara tətbiq "
    "olunmur.";

}  // namespace

// ----- The window-free rules -----

std::optional<double> read_percent(const std::string& text) {
    // The signs are dropped wherever they stand: "12,5 %" goes on as "12,5 " and reads as 12.5,
    // while "%" alone leaves nothing and reads as 0, which is not an error.
    std::string kept;
    for (char c : text)
        if (c != '%') kept += c;
    return _num(kept, 0.0);
}

std::string rule_entry_text(const Record& rule, const std::string& key) {
    const Record& v = member(rule, key);
    // A missing percent and a stored 0 both give an empty entry, and an empty entry reads back as
    // 0, so saving an untouched dialog keeps the meaning of the rule.
    if (!v.is_number() || v.get<double>() == 0) return "";
    return num_txt(v);
}

std::string rule_refusal_text(const std::string& error) {
    // The search is case-sensitive. `NOT_A_NUMBER` itself contains "Faiz", so the error thrown in
    // `save` passes through unchanged.
    const bool names_percent = error.find('%') != std::string::npos || error.find("Faiz") != std::string::npos;
    return names_percent ? error : NOT_A_NUMBER;
}

// ----- The dialog -----

CategoryRuleDialog::CategoryRuleDialog(ui::Widget* owner, AppContext& ctx, std::string category,
                                       std::function<void()> saved)
    : ui::Toplevel(owner, Record{{"fg_color", ctx.look()._bg()}}),
      cat(std::move(category)),
      ctx_(ctx),
      saved_(std::move(saved)) {
    title(TITLE);
    transient(*owner->window());
    resizable(false, false);
    // The member `cat` is used because the parameter has been moved from. `build` only reads the
    // rule during the call and keeps no reference to it, so the rule may be a temporary.
    build(member(ctx_.shop_store()->cat_rules(), cat));
    // A successful `save` ends the dialog, so nothing after it in this handler may touch `this`.
    bind("<Return>", [this](const ui::Event&) {
        save();
        return ui::Flow::Break;
    });
    bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    protocol_close([this] { close(); });
    DialogKit::_center_dialog(this, WIDTH, HEIGHT);
    // The focus is set in the step after the grab, which `grab_later` runs even when the grab
    // fails, so typing can start in the discount entry either way.
    grab_later(this, GRAB_MS, [this] { disc->focus(); });
}

void CategoryRuleDialog::build(const Record& cur) {
    Look& look = ctx_.look();
    auto* card = make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    header = card->make<ui::Label>(Record{{"text", "📁  " + cat},
                                          {"font", font_spec(18, true)},
                                          {"text_color", COLOR_AMBER},
                                          {"anchor", "w"}});
    header->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({16, 4})}});
    // The card's and the label's side padding take 2 * 12 + 2 * 18 = 60 of the 520 width; wrapping
    // at 520 - 70 = 450 keeps the lines inside the remaining 460.
    card->make<ui::Label>(Record{{"text", EXPLANATION},
                                 {"font", font_spec(12)},
                                 {"text_color", look._muted()},
                                 {"wraplength", WIDTH - 70},
                                 {"justify", "left"},
                                 {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 18}});
    disc = percent_row(card, "Endirim (%)", rule_entry_text(cur, "disc"));
    bonus = percent_row(card, "Alıcı bonusu (%) — ümumi bonus faizinin yerinə", rule_entry_text(cur, "bonus"));
    save_button = card->make<ui::Button>(Record{{"text", "✓  Yadda saxla"},
                                                {"height", 42},
                                                {"corner_radius", 12},
                                                {"font", font_spec(14, true)},
                                                {"fg_color", COLOR_EMERALD},
                                                {"hover_color", COLOR_EMERALD_HOVER}},
                                         [this] { save(); });
    save_button->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", 18}});
}

// Builds one line with the label at the left and the entry at the right, and returns the entry so
// that `save` can read it later. The card keeps the row; the dialog keeps only the pointer.
ui::Entry* CategoryRuleDialog::percent_row(ui::Widget* card, const std::string& label, const std::string& text) {
    Look& look = ctx_.look();
    auto* row = card->make<ui::Frame>(transparent());
    row->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({12, 0})}});
    row->make<ui::Label>(Record{{"text", label}, {"font", font_spec(13)}, {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    auto* entry = row->make<ui::Entry>(Record{{"width", 90}, {"height", 36}, {"justify", "right"}});
    entry->pack(Record{{"side", "right"}});
    if (!text.empty()) entry->insert("0", text);
    return entry;
}

void CategoryRuleDialog::save() {
    const std::optional<double> d = read_percent(disc->get());
    const std::optional<double> b = read_percent(bonus->get());
    try {
        // Both percents must be readable before either is stored, so one bad entry never leaves
        // half a rule. The throw shares the warning below with the store's own refusals.
        if (!d || !b) throw ValidationError(NOT_A_NUMBER);
        // Only a `ValidationError` is caught. Another failure leaves this method before
        // `after_store`, so no journal row is written and the dialog stays open.
        ctx_.shop_store()->set_cat_rule(cat, *d, *b);
    } catch (const ValidationError& e) {
        ctx_.dialogs().warning(WARNING_TITLE, rule_refusal_text(e.what()));
        return;
    }
    after_store(*d, *b);
}

void CategoryRuleDialog::after_store(double disc_pct, double bonus_pct) {
    // The journal shows the percents as the store keeps them (two decimals), not as typed.
    ctx_.shop_store()->audit("Kateqoriya endirim/bonus", cat + ": endirim " + num_txt(round2(disc_pct)) +
                                                             "%, bonus " + num_txt(round2(bonus_pct)) + "%");
    renew_till_rules(ctx_);
    // Copied because `close` ends the object and `saved_` with it; from there on only locals may
    // be used.
    const std::function<void()> saved = saved_;
    close();  // the object ends here
    if (saved) saved();
}

void CategoryRuleDialog::close() { release_and_destroy(); }

// ----- Opening -----

CategoryRuleDialog* open_category_rule_dialog(ui::Widget& owner) { return child_dialog<CategoryRuleDialog>(owner); }

CategoryRuleDialog* open_category_rule(AppContext& ctx, ui::Widget& owner, const std::string& cat,
                                       std::function<void()> saved) {
    // `child_dialog` returns the first match among the owner's children, so a second dialog left
    // open beside this one could not be told apart from it.
    if (CategoryRuleDialog* open = open_category_rule_dialog(owner)) open->close();
    return owner.make<CategoryRuleDialog>(ctx, cat, std::move(saved));
}

}  // namespace varokan::app
