// The window of the reservation window tests: the retail window of the sale screen tests
// with the user's shift open, a cash desk that notes the drawer (the shop keeps one), and
// typing into the themed entries. A test whose road goes through checkout asks for a till
// that pays at once.
#pragma once

#include <string>

#include "store/clock.h"
#include "tests/app/fake_desk.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/entry.h"

namespace varokan::app::pos_test {

class ReservationWindowTest : public PosTest {
  protected:
    // The till's payment dialog answered at once (the scripted till).
    virtual bool scripted_pay() const { return false; }
    void SetUp() override {
        if (scripted_pay()) pos_test_till = make_scripted_pay_till;
        PosTest::SetUp();
        open_shift();
        window->fake_desk = &desk;
        desk.sources.settings = Record{{"cash_drawer", "1"}};
    }
    void TearDown() override {
        window->fake_desk = nullptr;
        PosTest::TearDown();
        pos_test_till = nullptr;
    }
    static void type(ui::Entry* e, const std::string& text) {
        e->erase("0", "end");
        e->remove_placeholder();
        e->insert("0", text);
    }
    static std::string day(int offset) { return iso_text(add_days(local_today(), offset)); }
    Record product(const std::string& pid) { return *db().product_by_id(pid); }
    varokan::testing::FakeDesk desk;
};

}  // namespace varokan::app::pos_test
