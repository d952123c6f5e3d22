#include "app/screens/receiving/receipt_header_texts.h"

#include <memory>
#include <utility>

#include "app/screens/receiving/receipt_form.h"
#include "app/screens/receiving/receiving_screen.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

std::string text_in(const ui::Entry* e) { return e && ui::window_exists(e->path()) ? e->get() : ""; }

void put(ui::Entry* e, const std::string& text) {
    if (!e || text.empty()) return;
    e->remove_placeholder();
    e->erase("0", "end");
    e->insert("0", text);
}

}  // namespace

HeaderTexts read_header(const ReceiptFormWidgets& form) {
    HeaderTexts t;
    if (!form.paid || !ui::window_exists(form.paid->path())) return t;
    t.supplier = text_in(form.supplier_e);
    t.paid = text_in(form.paid);
    t.note = text_in(form.note);
    t.kept = true;
    return t;
}

bool write_header(const HeaderTexts& texts, ReceiptFormWidgets& form) {
    if (!texts.kept) return false;
    put(form.paid, texts.paid);
    put(form.note, texts.note);
    if (!form.supplier_e || !trim(form.supplier_e->get()).empty() || trim(texts.supplier).empty()) return false;
    put(form.supplier_e, texts.supplier);
    return true;
}

}  // namespace varokan::app

// ----- The screen's side -----

namespace varokan::app {

void ReceivingScreen::keep_header() {
    // The form of an edit that has ended shows that receipt's header, not one being typed.
    if (_recv_editing && !state().edit.open()) return;
    // The list tab has no form: what the last form held stays kept.
    HeaderTexts now = read_header(form_);
    if (now.kept) state().typed_header = std::move(now);
}

void ReceivingScreen::restore_header() {
    const HeaderTexts kept = state().typed_header;
    if (write_header(kept, form_)) supplier_._recv_supplier_changed();
    if (kept.kept) _recv_recalc();
    // What the new form shows is kept from now on: a key typed into its header keeps it
    // again, so leaving the screen and coming back loses none of it.
    keep_header();
    for (ui::Entry* e : {form_.supplier_e, form_.paid, form_.note})
        if (e)
            e->bind(
                "<KeyRelease>",
                [this, life = std::weak_ptr<int>(life_)](const ui::Event&) {
                    if (!life.expired()) keep_header();
                    return ui::Flow::Go;
                },
                true);
}

void ReceivingScreen::_recv_forget_header() {
    for (ui::Entry* e : {form_.paid, form_.note})
        if (e && ui::window_exists(e->path())) e->erase("0", "end");
    state().typed_header = HeaderTexts{};
}

}  // namespace varokan::app
