/*
 * Lays out the window for a batch of new cards and passes what was entered to GiftCardActions,
 * which makes them. open() creates the dialog and lets it hold a shared pointer to itself, so no
 * caller has to keep it; the frame's callback lets go of that pointer. choose() opens or locks the
 * typed amount as the nominal changes. save() hands over the field texts together with the closing
 * step, then shows the refusal if one comes back.
 */
#include "app/screens/gift_cards/gift_create_dialog.h"

#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/suppliers/supplier_dialog_frame.h"
#include "store/data_store.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// The same text labels the last nominal button and is what choose() compares with. It also reaches
// create_cards() as the choice, so it cannot be changed on its own.
const char* const OTHER_AMOUNT = "Başqa";

Texts nominal_choices() {
    Texts out;
    for (int n : DataStore::GIFT_NOMINALS) out.push_back(std::to_string(n));
    out.emplace_back(OTHER_AMOUNT);
    return out;
}

}  // namespace

ui::Label* gift_dialog_caption(Look& look, ui::Widget* card, const std::string& text) {
    auto* l = card->make<ui::Label>(Record{{"text", text}, {"font", font_spec(12)}, {"text_color", look._muted()}});
    l->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({8, 2})}});
    return l;
}

std::shared_ptr<GiftCreateDialog> GiftCreateDialog::open(AppContext& ctx, GiftScreenHooks hooks) {
    // The constructor is private, so std::make_shared could not call it; the pointer is made with
    // new inside the class.
    std::shared_ptr<GiftCreateDialog> d(new GiftCreateDialog(ctx, std::move(hooks)));
    // The object owns itself from here on. Without this the dialog would die with the last outside
    // pointer, while its widgets still called into it.
    d->self_ = d;
    d->build();
    return d;
}

GiftCreateDialog::GiftCreateDialog(AppContext& ctx, GiftScreenHooks hooks)
    : ctx_(ctx), actions_(ctx, std::move(hooks)) {}

void GiftCreateDialog::build() {
    Look& look = ctx_.look();
    // Drops the dialog's hold on itself. If nobody else keeps a pointer the object is destroyed
    // here, so its members must not be used afterwards.
    const DialogFrame frame = open_dialog_frame(ctx_, "Hədiyyə kartı yarat", "440x440", [this] { self_.reset(); });
    win = frame.win;
    ui::Frame* card = frame.card;
    card->make<ui::Label>(Record{{"text", "＋  Yeni hədiyyə kartları"}, {"font", font_spec(18, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({18, 4})}});
    card->make<ui::Label>(Record{{"text", "Kod: M + nominal + 7 rəqəm (məs. M1002847193). Kartlar satılana qədər aktiv deyil."},
                                 {"font", font_spec(11)}, {"text_color", look._muted()},
                                 {"wraplength", 380}, {"justify", "left"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}});
    gift_dialog_caption(look, card, "Nominal (₼)");
    nominal = card->make<ui::SegmentedButton>(Record{{"values", nominal_choices()}, {"height", 34}},
                                              [this](const std::string& v) { choose(v); });
    nominal->set("100");
    nominal->pack(Record{{"fill", "x"}, {"padx", 20}});
    // Starts locked to match the preselected 100; choose() unlocks it.
    other = card->make<ui::Entry>(Record{{"placeholder_text", "başqa məbləğ (məs. 200)"}, {"height", 34},
                                         {"corner_radius", 10}, {"state", "disabled"}});
    other->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({6, 0})}});
    gift_dialog_caption(look, card, "Neçə kart");
    count = card->make<ui::Entry>(Record{{"height", 34}, {"corner_radius", 10}, {"justify", "center"}});
    count->insert("0", "10");
    count->pack(Record{{"fill", "x"}, {"padx", 20}});
    labels = card->make<ui::CheckBox>(Record{{"text", "Yaradandan sonra etiket çap edilsin"}, {"font", font_spec(12)},
                                             {"text_color", look._text()}});
    labels->select();
    labels->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({10, 0})}});
    err = card->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12)}, {"text_color", COLOR_RED},
                                       {"wraplength", 380}, {"justify", "left"}});
    err->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({6, 0})}});
    card->make<ui::Button>(Record{{"text", "✓  Yarat"}, {"height", 40}, {"corner_radius", 10},
                                  {"font", font_spec(14, true)}, {"fg_color", COLOR_EMERALD},
                                  {"hover_color", COLOR_EMERALD_HOVER}},
                           [this] { save(); })
        ->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({8, 16})}});
    count->bind("<Return>", [this](const ui::Event&) {
        save();
        return ui::Flow::Break;
    });
    win->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
    // Comes after the last widget is packed, so that the whole content counts towards the size.
    DialogKit::_fit_dialog(win, card, 440);
    ui::Toplevel* w = win;
    // The delayed grab captures the window pointer and not `this`, so it does not depend on the
    // dialog object.
    w->after(100, [w] { w->grab_set(); });
}

// Only the field's state changes. An amount typed earlier stays in it when another nominal is
// chosen, and save() passes it on beside the choice.
void GiftCreateDialog::choose(const std::string& value) {
    const bool typed = value == OTHER_AMOUNT;
    other->configure(Record{{"state", typed ? "normal" : "disabled"}});
    if (typed) other->focus();
}

void GiftCreateDialog::save() {
    // close() sets `win` to null, so a second click or Return after the window has gone does
    // nothing.
    if (!win) return;
    // The dialog closes before the list refresh and the labels: taken first.
    const std::string choice = nominal->get(), typed = other->get(), n = count->get();
    const bool with_labels = labels->get();
    // The closing step runs inside create_cards() and can release `self_`. This copy keeps the
    // dialog, and with it `actions_`, alive until the call has returned.
    std::shared_ptr<GiftCreateDialog> keep = self_;
    const std::string refusal = actions_.create_cards(choice, typed, n, with_labels, [this] { close(); });
    // The red label goes with the window, so it may be written to only while the window is still
    // there.
    if (!refusal.empty() && win) err->configure(Record{{"text", refusal}});
}

// `win` is cleared before the window is destroyed, so code that runs during the destruction
// already finds the dialog closed, and a second call does nothing.
void GiftCreateDialog::close() {
    ui::Toplevel* w = win;
    win = nullptr;
    if (w) w->destroy();
}

// The returned pointer can be ignored because the dialog keeps itself.
void _gift_create_dialog(AppContext& ctx, const GiftScreenHooks& hooks) { GiftCreateDialog::open(ctx, hooks); }

}  // namespace varokan::app
