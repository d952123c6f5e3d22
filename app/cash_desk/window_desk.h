// The main window's cash desk: the object the window holds and hands the screens as their
// `desk()`. It shows the receipt and shift-report windows, prints through the window's
// receipt printer, opens the cash drawer (cash_drawer.cpp), chooses the shift a refund
// pays from, and holds the fiscal desk (fiscal_desk.h) that its fiscal calls go to and
// the till host it hands the sale screen (till_host_window.cpp).
//
// The window's own parts that talk to the cash desk (the fiscal desk, the restaurant's
// printing) reach this object, so a derived desk put in its place (tests do) answers them
// all.
//
// Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/cash_desk/cash_desk.h"
#include "store/record.h"

namespace varokan::app {

class FiscalDesk;
class MainWindow;
class TillHost;

class WindowDesk : public CashDesk {
  public:
    explicit WindowDesk(MainWindow& window);
    // Lets a register job still under way write its journal record (the fiscal desk's end).
    ~WindowDesk() override;

    // ----- Receipts and printing (the window's receipt printer does the work) -----
    void _show_receipt(const Record& sale) override;
    ReceiptSources receipt_sources() override;
    std::string _receipt_logo_png() override;
    bool _print_receipt(const Record& sale, ui::Widget* parent = nullptr) override;
    // Plain text on the receipt printer as the document `name`; a document that reaches no
    // printer is shown through the window's print-failure box.
    bool _print_text(const std::string& text, const std::string& name,
                     ui::Widget* parent = nullptr) override;
    // Opens the cash drawer through the receipt printer (empty `receipt_printer`: the
    // default printer) when raw printing is available. `manual` is a drawer opened without a
    // sale: it is written to the audit. A failure is shown as a short notice; never throws.
    void _open_drawer(bool manual = false, ui::Widget* parent = nullptr) override;

    // ----- Shift reports and refunds -----
    void _show_shift_report(const Record& shift, const Record& summ, bool final) override;
    std::optional<Record> _refund_shift_id(const Record& sale) override;

    // ----- The fiscal register (handed on to the fiscal desk) -----
    bool _fiscal_on() override;
    void _fiscal_after_sale(const Record& sale) override;
    void _fiscal_refund(const std::string& refund_id, const Record& parent_sale,
                        const Record& items) override;
    bool _fiscal_unlock() override;
    void _set_sec_fiscal(ui::Widget* body) override;
    bool fiscal_lock_open() const override;
    void _service_fiscal_card(ui::Widget* container) override;

    // The fiscal register's side of the desk (app/cash_desk/fiscal_desk.h).
    FiscalDesk& fiscal() { return *fiscal_; }
    // What the sale screen asks of the window beyond its context: made on first use.
    TillHost& till_host();

    // Takes over the fiscal desk and the till host of the desk this one replaces, so that
    // the jobs under way and the sale screen's host live on.
    void take_over(WindowDesk& before);

  protected:
    MainWindow& window() const { return w_; }

  private:
    MainWindow& w_;
    std::unique_ptr<FiscalDesk> fiscal_;
    std::unique_ptr<TillHost> till_host_;
};

}  // namespace varokan::app
