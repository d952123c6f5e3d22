/*
 * Runs the dialog that books a new expense or corrects a stored one. open() makes the object and
 * build() fills the window; the buttons and fields then call back into save(), new_category() and
 * refresh_parties(). save() reads the amount, write() turns the fields into one store call, and
 * after_save() closes the form before the screens refresh. The form owns itself through self_
 * while its window is open, and the widget pointers that close() nulls tell the callbacks when it
 * has gone. Whether edit_ is an object decides between correcting and booking throughout.
 */
#include "app/screens/expenses/expense_form.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/form_keys.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/documents/docs_journal.h"
#include "app/screens/expenses/expense_rows.h"
#include "app/screens/expenses/expenses_screen.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/suppliers/supplier_dialog_frame.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/payment_methods.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/option_records.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

// Besides being a choice of its own, this text is the default for a new expense, the fallback for
// a stored one without a method, and the method sent for a payment from the safe.
const std::string& CASH = payment_method_text(PaymentMethod::Cash);

// The store's categories; an edited expense's own category first when the list lacks it.
Texts category_list(StoreInterface& store, const Record& edit) {
    Texts names;
    for (const Record& name : store.expense_categories()) names.push_back(text_of(name));
    const std::string own = text_of(member(edit, "category"));
    if (edit.is_object() && std::find(names.begin(), names.end(), own) == names.end())
        names.insert(names.begin(), own);
    return names;
}

// The payment choice the form opens with.
std::string first_choice(bool from_safe, const Record& edit) {
    if (edit.is_object()) {
        // Tested before the method, because write() books a payment from the safe with CASH as its
        // method: going by the method alone would show such an expense as plain cash.
        if (truth_of(member(edit, "from_safe"))) return ExpenseForm::FROM_SAFE;
        const std::string m = text_of(member(edit, "method"));
        return m.empty() ? CASH : m;
    }
    return from_safe ? ExpenseForm::FROM_SAFE : CASH;
}

}  // namespace

const Texts& ExpenseForm::CHOICES() {
    // write() recognises the safe by comparing the chosen text with FROM_SAFE, so the entry here
    // has to be that same constant.
    static const Texts choices = {CASH, payment_method_text(PaymentMethod::Card),
                                  payment_method_text(PaymentMethod::Transfer), FROM_SAFE};
    return choices;
}

std::shared_ptr<ExpenseForm> ExpenseForm::open(AppContext& ctx, bool from_safe, const Record& edit,
                                               std::function<void()> refresh_safe) {
    if (!ctx.shop_store()) return nullptr;
    // Anything but an object becomes a null record, so is_object() on edit_ is the single test for
    // an edit from here on.
    std::shared_ptr<ExpenseForm> form(new ExpenseForm(ctx, edit.is_object() ? edit : Record(), std::move(refresh_safe)));
    // Set before build(), so the form already owns itself when the window, whose end callback
    // drops self_, is made.
    form->self_ = form;
    last_ = form;
    form->build(from_safe);
    return form;
}

ExpenseForm::ExpenseForm(AppContext& ctx, Record edit, std::function<void()> refresh_safe)
    : ctx_(ctx), edit_(std::move(edit)), refresh_safe_(std::move(refresh_safe)), cid_(uid()) {}

void ExpenseForm::build(bool from_safe) {
    const bool editing = edit_.is_object();
    // The callback covers a window that ends without close(): dropping self_ lets the form go with
    // it. After close() it finds self_ already empty.
    const DialogFrame frame =
        open_dialog_frame(ctx_, editing ? "Xərci düzəlt" : "Yeni xərc", "460x580", [this] { self_.reset(); });
    win = frame.win;
    // Packed first at the bottom: the buttons stay in sight when the content does not fit.
    save_btn = add_button_row(ctx_.look(), frame.card, ButtonRow{"✓  Yadda saxla", 42, 20, 16, 5},
                              [this] { close(); }, [this] { save(); });
    frame.card
        ->make<ui::Label>(Record{{"text", editing ? "✏️  Xərci düzəlt" : "💸  Yeni xərc"},
                                 {"font", font_spec(18, true)},
                                 {"text_color", ctx_.look()._text()}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({18, 8})}});
    build_category(frame.card);
    build_fields(frame.card, from_safe);
    // Comes last because amount_e exists only once build_fields() has run.
    show_dialog_frame(frame, WIDTH, amount_e);
}

ui::Widget* ExpenseForm::field_label(ui::Widget* card, const char* text, int above) {
    auto* label = card->make<ui::Label>(
        Record{{"text", text}, {"font", font_spec(12)}, {"text_color", ctx_.look()._muted()}});
    label->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({above, 2})}});
    return label;
}

void ExpenseForm::build_category(ui::Widget* card) {
    Look& look = ctx_.look();
    field_label(card, "Kateqoriya", 0);
    auto* row = card->make<ui::Frame>(TRANSPARENT);
    row->pack(Record{{"fill", "x"}, {"padx", 20}});
    const Texts names = category_list(*ctx_.shop_store(), edit_);
    // Packed before the menu, which expands: the button gets its fixed place on the right first
    // and the menu takes the width that is left.
    row->make<ui::Button>(Record{{"text", "＋"}, {"width", 38}, {"height", 38}, {"corner_radius", 10},
                                 {"font", font_spec(16, true)}, {"fg_color", COLOR_BLUE}},
                          [this] { new_category(); })
        ->pack(Record{{"side", "right"}, {"padx", Record::array({8, 0})}});
    category = row->make<ui::OptionMenu>(Record{{"values", names}, {"height", 38}, {"corner_radius", 10}},
                                         [this](const std::string&) { refresh_parties(); });
    category->set(edit_.is_object() ? text_of(member(edit_, "category")) : (names.empty() ? "" : names.front()));
    category->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    field_label(card, "Alt bölmə — kimə / nəyə (məs. işçi Tofiq)", 10);
    party = card->make<ui::ComboBox>(Record{{"values", Texts{""}}, {"height", 38}, {"corner_radius", 10},
                                            {"fg_color", look._bg()}, {"border_color", look._border()},
                                            {"text_color", look._text()}});
    party->pack(Record{{"fill", "x"}, {"padx", 20}});
    party->set("");
    // Needs the category already set and the party box already made, since it reads the one and
    // fills the other. The edited expense's party is written in afterwards.
    refresh_parties();
    if (edit_.is_object()) party->set(text_of(member(edit_, "party")));
}

void ExpenseForm::build_fields(ui::Widget* card, bool from_safe) {
    Look& look = ctx_.look();
    const Record entry_look{{"corner_radius", 10},
                            {"fg_color", look._bg()},
                            {"border_color", look._border()},
                            {"text_color", look._text()}};
    field_label(card, "Məbləğ (₼) *", 10);
    amount_e = add_amount_field(look, card, [this] { save(); });
    // save() parses this text back into a number, so it is written as a bare decimal and not as
    // formatted money.
    if (edit_.is_object()) amount_e->insert("0", expense_amount_text(member(edit_, "amount")));
    field_label(card, "Ödəniş növü", 10);
    method = card->make<ui::SegmentedButton>(Record{{"values", CHOICES()}, {"height", 34}, {"font", font_spec(11)}});
    method->set(first_choice(from_safe, edit_));
    // An expense paid from the safe stays paid from it: its method is not for changing.
    if (truth_of(member(edit_, "from_safe"))) method->configure(Record{{"state", "disabled"}});
    method->pack(Record{{"fill", "x"}, {"padx", 20}});
    field_label(card, "Qeyd", 10);
    Record note_kw = entry_look;
    note_kw.update(Record{{"height", 38}});
    note_e = card->make<ui::Entry>(note_kw);
    note_e->pack(Record{{"fill", "x"}, {"padx", 20}});
    if (edit_.is_object()) note_e->insert("0", text_of(member(edit_, "note")));
    err = add_message_line(card);
}

void ExpenseForm::refresh_parties() {
    StoreInterface* store = ctx_.shop_store();
    // This is also the category menu's callback; once close() has nulled the pointers there is
    // nothing left to fill.
    if (!store || !party || !category) return;
    Texts parties;
    for (const Record& p : store->expense_parties(category->get())) parties.push_back(text_of(p));
    // With no parties under the category the box gets one blank entry, the same list it was built
    // with, and not an empty list.
    if (parties.empty()) parties.push_back("");
    party->configure(Record{{"values", parties}});
}

void ExpenseForm::new_category() {
    StoreInterface* store = ctx_.shop_store();
    if (!store || !win) return;
    const std::optional<std::string> name = ctx_.dialogs().ask_value("Yeni kateqoriya", "Kateqoriyanın adı:");
    // A cancelled or blank answer adds nothing. `win` is tested a second time because close() may
    // have run while the question was up, leaving `category` and `err` null.
    if (!name || name->empty() || !win) return;
    Record added;
    try {
        added = store->add_expense_category(*name);
    } catch (const ValidationError& e) {
        err->configure(Record{{"text", e.what()}});
        return;
    } catch (const PermissionError& e) {
        err->configure(Record{{"text", e.what()}});
        return;
    }
    // Read afresh from the store, so the new name appears where the store lists it; passing edit_
    // keeps the edited expense's own category on offer.
    category->configure(Record{{"values", category_list(*store, edit_)}});
    // Selects the name the store returned, not the one typed, so the choice matches the stored
    // entry.
    category->set(text_of(added));
    refresh_parties();
}

// A ValidationError or PermissionError becomes the red line and false, leaving the form open as
// typed. Other exceptions pass through to save().
bool ExpenseForm::write(double amount) {
    StoreInterface& store = *ctx_.shop_store();
    const bool safe = method->get() == FROM_SAFE;
    // The safe is not a payment method to the store: it goes as CASH, and for a new expense the
    // separate `safe` flag says where the money came from.
    const std::string how = safe ? CASH : method->get();
    const Record& user = ctx_.signed_in_user();
    try {
        if (edit_.is_object()) {
            store.update_expense(member(edit_, "id"), category->get(), amount, how, note_e->get(), party->get(),
                                 member(user, "full_name"));
        } else {
            store.add_expense(category->get(), amount, how, note_e->get(), member(user, "full_name"),
                              member(user, "username"), nullptr, party->get(), nullptr, safe, cid_);
        }
    } catch (const ValidationError& e) {
        err->configure(Record{{"text", e.what()}});
        return false;
    } catch (const PermissionError& e) {
        err->configure(Record{{"text", e.what()}});
        return false;
    }
    return true;
}

void ExpenseForm::save() {
    if (!win || !ctx_.shop_store() || !save_btn) return;
    // Not a number, or nothing typed, goes to the store as 0, which it refuses.
    const double amount = _num(amount_e->get(), 0.0).value_or(0.0);
    // The button waits while the store works: a second press books nothing more.
    save_btn->configure(Record{{"state", "disabled"}});
    bool booked = false;
    try {
        booked = write(amount);
    } catch (...) {
        // Without this an unexpected error would leave the form open with a dead save button. The
        // pointer is tested because the form may have closed during the call.
        if (save_btn) save_btn->configure(Record{{"state", "normal"}});
        throw;
    }
    if (!booked) {
        save_btn->configure(Record{{"state", "normal"}});
        return;
    }
    // Passed as a value, since after_save() can no longer rely on edit_ once it has closed the
    // form.
    after_save(edit_.is_object());
}

void ExpenseForm::after_save(bool edited) {
    // Both are taken onto the stack first, because the refreshes below run after close(), when the
    // members may be gone.
    AppContext& ctx = ctx_;
    const std::function<void()> refresh_safe = refresh_safe_;
    close();  // may end this object
    if (edited) {
        // The expense is saved; a failed redraw of a list must not say otherwise.
        try {
            _expenses_refresh(ctx);
        } catch (...) {
        }
        // A try of its own, so that the journal is refreshed even when the expenses list failed.
        try {
            _docs_refresh(ctx);
        } catch (...) {
        }
        return;
    }
    // The callback is optional, and calling an empty std::function would throw; without one the
    // expenses screen refreshes instead.
    if (ctx.view_now() == "safe" && refresh_safe)
        refresh_safe();
    else
        _expenses_refresh(ctx);
}

void ExpenseForm::close() {
    ui::Toplevel* w = win;
    // All pointers are nulled before the window is destroyed, so a callback fired during the
    // teardown returns at its guard instead of using a dying widget. A second close() finds no
    // window and destroys nothing.
    win = nullptr;
    category = nullptr;
    party = nullptr;
    amount_e = nullptr;
    method = nullptr;
    note_e = nullptr;
    err = nullptr;
    save_btn = nullptr;
    // Holds the object until this function returns: destroying the window may otherwise drop the
    // last reference while close() is still running.
    std::shared_ptr<ExpenseForm> keep = std::move(self_);
    if (w) w->release_and_destroy();
}

void _expense_form(AppContext& ctx, bool from_safe, const Record& edit, std::function<void()> refresh_safe) {
    // The returned pointer can be ignored, as the form keeps itself alive.
    ExpenseForm::open(ctx, from_safe, edit, std::move(refresh_safe));
}

}  // namespace varokan::app
