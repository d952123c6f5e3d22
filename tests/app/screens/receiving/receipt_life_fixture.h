// The receiving window with what the tests of a receipt's draft, its confirmation, its
// edit and its sending to another store share: two suppliers, the form's fields filled as
// typed, the stored draft read back, and a receipt confirmed through the form.
#pragma once

#include <string>

#include "app/screens/receiving/receipt_drafts.h"
#include "store/json_text.h"
#include "store/money.h"
#include "tests/app/screens/receiving/receiving_fixture.h"

namespace varokan::app::receiving_test {

class ReceiptLifeTest : public ReceivingTest {
  protected:
    void SetUp() override {
        ReceivingTest::SetUp();
        azersun = text_of(store().add_supplier("Azərsun MMC", "0552223344")[0]);
    }
    testing::FakeDialogs& dialogs() { return dynamic_cast<testing::FakeDialogs&>(window->dialogs()); }
    const ReceiptFormWidgets& form() { return screen().form(); }
    void open_form() {
        open_receiving();
        start_new_receipt();
    }
    static void set_text(ui::Entry* e, const std::string& text) {
        e->remove_placeholder();
        e->erase("0", "end");
        e->insert("0", text);
    }
    void choose_supplier(const std::string& name) {
        set_text(form().supplier_e, name);
        screen().supplier()._recv_supplier_changed();
    }
    // The stored draft of `user` as text ("" none).
    std::string stored_draft(const std::string& user = "admin1") {
        return text_of(store().get_meta("recv_saved_" + user, ""));
    }
    Record draft(const std::string& user = "admin1") { return json_or(stored_draft(user), nullptr); }
    // The line of `product` with the figures typed.
    void set_line(std::size_t i, const std::string& qty, const std::string& cost, const std::string& gift = "") {
        ReceivingLine& ln = recv().recv_lines.at(i);
        ln.qty = qty;
        ln.cost = cost;
        ln.gift = gift;
        screen()._recv_redraw();
    }
    // A receipt confirmed through the form: milk and bread with the figures given.
    Record confirm_receipt(const std::string& milk_cost) {
        open_form();
        type_and_enter("4760001000011");
        type_and_enter("4760001000028");
        set_line(0, "3", milk_cost);
        set_line(1, "10", "0.45", "2");
        choose_supplier("Azərsun MMC");
        set_text(form().paid, "5");
        screen()._recv_confirm();
        loop::settle();
        return store().get_receipt(store().list_receipts()[0]["id"]);
    }
    // The receipt of milk and bread (with a free part) typed for the other store `shop`,
    // its supplier and paid amount filled in, not yet confirmed.
    void type_receipt_for(const std::string& shop) {
        open_form();
        screen().set_target(shop);
        type_and_enter("4760001000011");
        type_and_enter("4760001000028");
        set_line(0, "3", "12345.678");
        set_line(1, "10", "0.45", "2");
        choose_supplier("Azərsun MMC");
        set_text(form().paid, "100");
    }
    double product_field(const Record& p, const std::string& field) {
        for (const Record& q : *store().products())
            if (q["id"] == p["id"]) return number_of(q[field]);
        return -1;
    }

    std::string azersun;
};

}  // namespace varokan::app::receiving_test
