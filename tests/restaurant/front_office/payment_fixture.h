// The front office ready to take money: a cashier signed in by PIN, bills on the first
// table held by this terminal as the order screen holds them, and the payment dialog
// driven through its own widgets.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "restaurant/front_office/payment_dialog.h"
#include "tests/app/event_loop.h"
#include "tests/restaurant/front_office/fo_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"
#include "ui/window.h"

namespace varokan::restaurant {

class PaymentTest : public FoTest {
  protected:
    void SetUp() override {
        FoTest::SetUp();
        enter();
        login(CASHIER_PIN);
    }

    // A bill on table `table` (the first by default) holding `qty` of each product, held by
    // this terminal; `_fo_cur` is the bill as read back.
    std::string bill(const std::vector<std::pair<std::string, double>>& lines, int table = 0) {
        const std::string oid = open_bill(tables[table]);
        hold_order(oid);
        for (const auto& [pid, qty] : lines) add_line(oid, pid, qty);
        fo()._fo_cur = rs().rs_order(oid);
        return oid;
    }
    // A bill of one dish priced `price`.
    std::string bill_of(double price, int table = 0) {
        return bill({{add_dish("Dəst " + plain(price), price, "Dəstlər"), 1}}, table);
    }
    static std::string plain(double v) { return std::to_string(v); }

    // Opens the payment dialog of bill `oid` for the layer's staff member.
    fo::PaymentDialog& open_dialog(const std::string& oid, std::function<void()> on_cancel = {},
                                   std::function<void(const std::string&)> after_paid = {}) {
        fo()._fo_pay_dialog(rs().rs_order(oid), fo()._fo_staff, std::move(on_cancel),
                            std::move(after_paid));
        app::loop::settle();
        return dialog();
    }
    fo::PaymentDialog& dialog() { return *fo().payment_dialog(); }
    bool dialog_open() { return fo().payment_dialog() && fo().payment_dialog()->window(); }

    // Types `text` into `entry` in place of what it held, as the keys would, and lets the
    // change line follow.
    void type(ui::Entry* entry, const std::string& text) {
        entry->erase("0");
        entry->insert("0", text);
        dialog().upd();
    }
    // A key as the keyboard sends it: to `entry`, which has the focus first.
    void key(ui::Entry* entry, const std::string& event, const std::string& when = "now") {
        app::loop::give_focus(entry->entry_path());
        app::loop::settle();
        tk({"event", "generate", entry->entry_path(), event, "-when", when});
        app::loop::settle();
    }
    void choose(const std::string& method) {
        dialog().method_sel->set(method);
        dialog().mode();
        app::loop::settle();
    }
    std::string change_text() { return text_of(dialog().change->cget("text")); }
    std::string change_color() { return text_of(dialog().change->cget("text_color")); }
    std::string error_text() { return text_of(dialog().err->cget("text")); }

    Record order_row(const std::string& oid) {
        return one("SELECT * FROM rs_orders WHERE id = ?", {oid});
    }
    int64_t sales() { return scalar("SELECT COUNT(*) FROM sales").get<int64_t>(); }
};

}  // namespace varokan::restaurant
