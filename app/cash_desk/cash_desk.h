// What the screens of the cash desk ask of each other through the window: the receipt
// window, the receipt printer and the cash drawer, the shift report window, the shift that
// pays a refund and the fiscal register's refund. The window's cash desk (window_desk.h)
// implements it; each service lives in its own module and the desk only hands the call on.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::ui {
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

struct ReceiptSources;

class CashDesk {
  public:
    virtual ~CashDesk() = default;

    // ----- Receipts -----
    // Opens the modal receipt window "Çek" for a stored sale (or a return receipt of the
    // same fields) and returns once it is built, without waiting for it to close.
    virtual void _show_receipt(const Record& sale) = 0;
    // What the receipt layouts read beyond the sale (app/receipts/receipt_layout.h): the shop
    // settings the window holds, the customer and bonus facts and the note hooks.
    virtual ReceiptSources receipt_sources() = 0;
    // The shop logo (PNG bytes) to show on a receipt: the window's kept logo when one is
    // stored and the receipt logo is switched on; else empty.
    virtual std::string _receipt_logo_png() = 0;
    // Prints the sale's receipt by this computer's print mode (styled with the logo, a
    // font, or the text-file fallback). Failures are shown over `parent`; true only when a
    // printer or the print service took the job.
    virtual bool _print_receipt(const Record& sale, ui::Widget* parent = nullptr) = 0;
    // Prints plain text on the receipt printer as the document `name` (see MainWindow).
    virtual bool _print_text(const std::string& text, const std::string& name,
                             ui::Widget* parent = nullptr) = 0;
    // Opens the cash drawer; `manual` (no sale) is audited. Never throws.
    virtual void _open_drawer(bool manual = false, ui::Widget* parent = nullptr) = 0;

    // ----- Shift reports -----
    // Opens the X (`final` false) or Z report window of `shift` with its summary `summ`,
    // and returns at once.
    virtual void _show_shift_report(const Record& shift, const Record& summ, bool final) = 0;

    // ----- Refunds -----
    // The shift a refund of `sale` pays from: a shift id; null when no shift is open and
    // the user agreed to go on (the store books into the sale's own shift); none when the
    // user declined, on which the caller stops.
    virtual std::optional<Record> _refund_shift_id(const Record& sale) = 0;
    // Fiscal sending is active on this computer.
    virtual bool _fiscal_on() = 0;
    // A sale just recorded: sent to the fiscal register in the background when sending is
    // active, its receipt window opened after the register's answer (at once otherwise);
    // returns at once. The sale stays recorded whatever the register answers.
    virtual void _fiscal_after_sale(const Record& sale) = 0;
    // Sends the refund `refund_id` of `parent_sale` with the refunded lines `items` to the
    // fiscal register in the background; returns at once. The refund stays recorded
    // whatever the register answers.
    virtual void _fiscal_refund(const std::string& refund_id, const Record& parent_sale,
                                const Record& items) = 0;

    // ----- The fiscal settings page -----
    // The page's lock: true when the fiscal settings may be shown now (the password was
    // accepted in this run, or is typed right now); a cancelled, wrong or locked-out try
    // gives false.
    virtual bool _fiscal_unlock() = 0;
    // Builds this computer's fiscal settings card into the settings page `body`.
    virtual void _set_sec_fiscal(ui::Widget* body) = 0;
    // The lock was opened in this run: the card may be shown without asking.
    virtual bool fiscal_lock_open() const = 0;
    // Builds the title and this computer's fiscal settings card into `container` with the
    // packer (the technician's page); the caller has opened the lock.
    virtual void _service_fiscal_card(ui::Widget* container) = 0;
};

}  // namespace varokan::app
