// A cash desk for screens built without the main window: it notes every call and answers
// what the test set.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/cash_desk/cash_desk.h"
#include "app/receipts/receipt_layout.h"
#include "store/record.h"

namespace varokan::testing {

class FakeDesk final : public app::CashDesk {
  public:
    // ----- What the test reads -----
    std::vector<Record> receipts_shown;
    std::vector<Record> receipts_printed;
    std::vector<std::pair<std::string, std::string>> texts_printed;  // name, text
    std::vector<bool> drawer_openings;  // manual or not
    struct Report {
        Record shift, summ;
        bool final = false;
    };
    std::vector<Report> reports;
    struct Refund {
        std::string id;
        Record parent, items;
    };
    std::vector<Refund> fiscal_refunds;
    std::vector<Record> fiscal_sales;  // the sales handed on after they were recorded

    // ----- What the test sets -----
    bool print_ok = true;
    bool fiscal_on = false;
    bool fiscal_unlocked = false;  // what the fiscal page's lock answers
    int fiscal_pages = 0;          // fiscal settings pages built
    std::optional<Record> refund_shift = Record();
    app::ReceiptSources sources;  // what the receipt layouts read: settings, customer...
    std::string logo_png;         // the receipt logo's PNG bytes

    void _show_receipt(const Record& sale) override { receipts_shown.push_back(sale); }
    app::ReceiptSources receipt_sources() override { return sources; }
    std::string _receipt_logo_png() override { return logo_png; }
    bool _print_receipt(const Record& sale, ui::Widget*) override {
        receipts_printed.push_back(sale);
        return print_ok;
    }
    bool _print_text(const std::string& text, const std::string& name, ui::Widget*) override {
        texts_printed.emplace_back(name, text);
        return print_ok;
    }
    void _open_drawer(bool manual, ui::Widget*) override { drawer_openings.push_back(manual); }
    void _show_shift_report(const Record& shift, const Record& summ, bool final) override {
        reports.push_back({shift, summ, final});
    }
    std::optional<Record> _refund_shift_id(const Record&) override { return refund_shift; }
    bool _fiscal_on() override { return fiscal_on; }
    // With fiscal sending off the receipt opens at once, as on the window.
    void _fiscal_after_sale(const Record& sale) override {
        fiscal_sales.push_back(sale);
        if (!fiscal_on) receipts_shown.push_back(sale);
    }
    void _fiscal_refund(const std::string& id, const Record& parent, const Record& items) override {
        fiscal_refunds.push_back({id, parent, items});
    }
    bool _fiscal_unlock() override { return fiscal_unlocked; }
    void _set_sec_fiscal(ui::Widget*) override { ++fiscal_pages; }
    bool fiscal_lock_open() const override { return fiscal_unlocked; }
    void _service_fiscal_card(ui::Widget*) override { ++fiscal_pages; }
};

}  // namespace varokan::testing
