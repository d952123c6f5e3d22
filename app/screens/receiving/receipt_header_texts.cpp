#include "app/screens/receiving/receipt_header_texts.h"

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
    // The list tab has no form: what the last form held stays kept.
    HeaderTexts now = read_header(form_);
    if (now.kept) typed_header_ = std::move(now);
}

void ReceivingScreen::restore_header() {
    const HeaderTexts kept = std::exchange(typed_header_, HeaderTexts{});
    if (write_header(kept, form_)) supplier_._recv_supplier_changed();
    if (kept.kept) _recv_recalc();
}

void ReceivingScreen::_recv_forget_header() {
    for (ui::Entry* e : {form_.paid, form_.note})
        if (e && ui::window_exists(e->path())) e->erase("0", "end");
    typed_header_ = HeaderTexts{};
}

}  // namespace varokan::app
