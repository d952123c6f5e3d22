// The window's cash desk: the calls of services that live in screen modules, the receipt
// printer's and the fiscal desk's, each handed on.
#include "app/cash_desk/fiscal_desk.h"
#include "app/cash_desk/window_desk.h"
#include "app/main_window.h"
#include "app/screens/history/refund_shift.h"
#include "app/screens/pos/till_host.h"
#include "app/screens/receipt/receipt_window.h"
#include "app/screens/shift_report/shift_report_window.h"

namespace varokan::app {

WindowDesk::WindowDesk(MainWindow& window)
    : w_(window), fiscal_(std::make_unique<FiscalDesk>(window)) {}

// Defaulted here, where FiscalDesk is a complete type. Destroying the desk it still holds may wait
// a while for a register job under way.
WindowDesk::~WindowDesk() = default;

// Moves the running fiscal desk over, with its unfinished jobs, queued resend callbacks and opened
// lock; the desk made by this constructor is dropped. `before` is left without one, so no fiscal
// call may go through it afterwards. The moved FiscalDesk still refers to the MainWindow it was
// built with, which must therefore outlive it.
void WindowDesk::take_over(WindowDesk& before) {
    fiscal_ = std::move(before.fiscal_);
    till_host_ = std::move(before.till_host_);
}

void WindowDesk::_show_receipt(const Record& sale) { open_receipt_window(w_, sale); }

std::string WindowDesk::_receipt_logo_png() { return w_.receipt_printer()._receipt_logo_png(); }

// The parent widget is ignored, as the printer's plain text call takes none; `_print_receipt` does
// hand it on.
bool WindowDesk::_print_text(const std::string& text, const std::string& name, ui::Widget*) {
    return w_.receipt_printer()._print_text(text, name);
}

bool WindowDesk::_print_receipt(const Record& sale, ui::Widget* parent) {
    return w_.receipt_printer()._print_receipt(sale, parent);
}

ReceiptSources WindowDesk::receipt_sources() { return w_.receipt_printer().receipt_sources(); }

void WindowDesk::_show_shift_report(const Record& shift, const Record& summ, bool final) {
    open_shift_report(w_, shift, summ, final);
}

std::optional<Record> WindowDesk::_refund_shift_id(const Record& sale) {
    return choose_refund_shift(w_, sale);
}

// FiscalDesk's after-sale path asks this through the window's cash desk rather than itself, so an
// override here also decides whether a sale is sent.
bool WindowDesk::_fiscal_on() { return fiscal_->_fiscal_on(); }

// Control comes back to this desk for `_show_receipt`: within this call when sending is off,
// otherwise after the register's answer.
void WindowDesk::_fiscal_after_sale(const Record& sale) { fiscal_->_fiscal_after_sale(sale); }

void WindowDesk::_fiscal_refund(const std::string& refund_id, const Record& parent_sale,
                                const Record& items) {
    fiscal_->_fiscal_refund(refund_id, parent_sale, items);
}

bool WindowDesk::_fiscal_unlock() { return fiscal_->_fiscal_unlock(); }

void WindowDesk::_set_sec_fiscal(ui::Widget* body) { fiscal_->_set_sec_fiscal(body); }

bool WindowDesk::fiscal_lock_open() const { return fiscal_->fiscal_lock_open(); }

void WindowDesk::_service_fiscal_card(ui::Widget* container) {
    fiscal_->_service_fiscal_card(container);
}

}  // namespace varokan::app
