// Confirming a payment: the bill paid in the store (one sale under the front-office shift,
// the bill closed with its cash and card parts), the floor with the closing note, and the
// refusals that leave the dialog open with nothing recorded.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "restaurant/front_office/floor_screen.h"
#include "restaurant/front_office/payment_amounts.h"
#include "store/editions.h"
#include "tests/restaurant/front_office/payment_fixture.h"
#include "tests/app/event_loop.h"

namespace varokan::restaurant {
namespace {

// Pays bills through the payment dialog and then reads the result back from the database and the
// screen. A test makes a bill, opens the dialog on it, chooses a method, types an amount and
// confirms. A success must leave matching figures in rs_orders and sales and close the dialog; a
// refusal must leave it open with a message and no sale. The shift opened in SetUp comes first
// because payments depend on it, and its id is kept to check that both records carry it.
class PaymentConfirmTest : public PaymentTest {
  protected:
    void SetUp() override {
        PaymentTest::SetUp();
        shift = text_of(open_shift()["id"]);
    }
    std::string flash() {
        ui::Widget* note = fo().floor_screen().flash_label();
        return note ? text_of(note->cget("text")) : "<no floor>";
    }
    // The bill and its sale as stored after a payment.
    void expect_paid(const std::string& oid, const std::string& method, double cash, double card) {
        const Record b = order_row(oid);
        EXPECT_EQ(b["status"], "paid");
        EXPECT_EQ(b["payment"], method);
        EXPECT_EQ(b["cash_part"], cash);
        EXPECT_EQ(b["card_part"], card);
        EXPECT_EQ(b["shift_id"], shift);
        // The sale is found through the bill's own sale_id, which also proves that the two records
        // are linked.
        const Record s = one("SELECT * FROM sales WHERE id = ?", {b["sale_id"]});
        // A failed ASSERT leaves only this helper; the calling test carries on with its next step.
        ASSERT_FALSE(s.is_null());
        EXPECT_EQ(s["payment_method"], method);
        EXPECT_EQ(s["total"], b["total"]);
        EXPECT_EQ(s["cash_part"], cash);
        EXPECT_EQ(s["card_part"], card);
        EXPECT_EQ(s["shift_id"], shift);
        EXPECT_EQ(s["cashier"], "Rəşad Həsənov");
    }
    std::string shift;
};

TEST_F(PaymentConfirmTest, CashPaysTheBillAndTheFloorShowsTheChange) {
    // An empty field counts as the exact sum, so no change is shown, just as for 47.85. With 50
    // the change is 50 - 47.85 = 2.15, and 50,10 typed with a comma gives 2.25.
    const std::vector<std::tuple<std::string, std::string>> cases = {
        {"", "✓ Masa 1 bağlandı — " + fmt_money(47.85)},
        {"47.85", "✓ Masa 1 bağlandı — " + fmt_money(47.85)},
        {"50", "✓ Masa 1 bağlandı — " + fmt_money(47.85) + "  ·  qalıq " + fmt_money(2.15)},
        {"50,10", "✓ Masa 1 bağlandı — " + fmt_money(47.85) + "  ·  qalıq " + fmt_money(2.25)},
    };
    const std::string dish = add_dish("Qonaq dəsti", 47.85, "Dəstlər");
    for (const auto& [typed, message] : cases) {
        // Each pass needs a bill of its own, as the one before it is already paid.
        const std::string oid = bill({{dish, 1}});
        fo::PaymentDialog& d = open_dialog(oid, [] { ADD_FAILURE() << "cancelled"; });
        type(d.given, typed);
        press(*d.window(), "Ödənişi təsdiqlə");
        EXPECT_FALSE(dialog_open()) << typed;
        expect_paid(oid, "Nağd", 47.85, 0.0);
        EXPECT_EQ(fo()._fo_view, "floor") << typed;
        EXPECT_EQ(flash(), message) << typed;
    }
    // One sale for each of the four cases.
    EXPECT_EQ(sales(), 4);
}

TEST_F(PaymentConfirmTest, CardAndMixedSplitTheTotal) {
    const std::string by_card = bill_of(30);
    fo::PaymentDialog& d = open_dialog(by_card);
    type(d.given, "5");  // ignored by a card payment
    choose("Kart");
    d.confirm();
    expect_paid(by_card, "Kart", 0.0, 30.0);

    const std::string mixed = bill_of(30);
    fo::PaymentDialog& m = open_dialog(mixed);
    choose("Qarışıq");
    // The typed amount is the card's part and the rest is taken as cash: 30 - 10 = 20.
    type(m.card_e, "10");
    // Enter in the field confirms just as a call to confirm() does.
    key(m.card_e, "<Return>");
    EXPECT_FALSE(dialog_open());
    expect_paid(mixed, "Qarışıq", 20.0, 10.0);
}

TEST_F(PaymentConfirmTest, RefusalsLeaveTheDialogOpenWithNothingRecorded) {
    const std::string card_range = "Qarışıq ödənişdə kart payı 0 ilə cəm arasında olmalıdır";
    // Cash that cannot be read gets the same message as too little cash; only an amount over the
    // limit has its own. For a mixed payment both ends are shut out: 0 and the full 24.5 are
    // refused, since either would leave one part empty.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"Nağd", "20", "Alınan məbləğ cəmdən az ola bilməz"},
        {"Nağd", "-50", "Alınan məbləğ cəmdən az ola bilməz"},
        {"Nağd", "abc", "Alınan məbləğ cəmdən az ola bilməz"},
        {"Nağd", "nan", "Alınan məbləğ cəmdən az ola bilməz"},
        {"Nağd", "1e9", "Alınan məbləğ cəmdən az ola bilməz"},
        {"Nağd", "99999999999", "Məbləğ düzgün deyil: ən çoxu 1000000000 ₼ ola bilər"},
        {"Qarışıq", "", card_range},
        {"Qarışıq", "0", card_range},
        {"Qarışıq", "24,5", card_range},
        {"Qarışıq", "-5", card_range},
        {"Qarışıq", "inf", card_range},
        {"Qarışıq", "on", card_range},
    };
    const std::string oid = bill_of(24.5);
    // Counts calls of the cancel callback, which must not run for a refusal nor for the payment at
    // the end.
    int cancelled = 0;
    fo::PaymentDialog& d = open_dialog(oid, [&] { ++cancelled; });
    for (const auto& [method, typed, message] : cases) {
        choose(method);
        type(method == "Nağd" ? d.given : d.card_e, typed);
        d.confirm();
        ASSERT_TRUE(dialog_open()) << typed;
        EXPECT_EQ(error_text(), message) << method << " " << typed;
        // The typed text stays in the field after a refusal, so it can be corrected.
        EXPECT_EQ((method == "Nağd" ? d.given : d.card_e)->get(), typed);
    }
    EXPECT_EQ(order_row(oid)["status"], "open");
    EXPECT_EQ(sales(), 0);
    // A later good confirmation pays whatever the line shows.
    choose("Nağd");
    type(d.given, "25");
    d.confirm();
    EXPECT_FALSE(dialog_open());
    EXPECT_EQ(order_row(oid)["status"], "paid");
    EXPECT_EQ(cancelled, 0);
}

TEST_F(PaymentConfirmTest, TheStoresRefusalIsShownInTheErrorLine) {
    const std::string oid = bill_of(10);
    fo::PaymentDialog& d = open_dialog(oid);
    // Paid on another computer while the dialog was open.
    sql("UPDATE rs_orders SET status = 'paid' WHERE id = ?", {oid});
    // The dialog was opened on an open bill, so this refusal has to come from the state in the
    // store at the moment of confirming.
    d.confirm();
    ASSERT_TRUE(dialog_open());
    EXPECT_EQ(error_text(), "Bu hesab artıq bağlanıb");
    EXPECT_EQ(sales(), 0);

    // The bill is opened again first, otherwise the refusal for a paid bill would still be the one
    // shown instead of the one for the missing shift.
    sql("UPDATE rs_orders SET status = 'open' WHERE id = ?", {oid});
    sql("UPDATE shifts SET status = 'closed'");
    d.confirm();
    ASSERT_TRUE(dialog_open());
    EXPECT_EQ(error_text(), "Kassa növbəsi açılmayıb");
    EXPECT_EQ(sales(), 0);
}

TEST_F(PaymentConfirmTest, ADoubleTapPaysOnce) {
    const std::string oid = bill_of(12);
    int notes = 0;
    fo::PaymentDialog& d = open_dialog(oid, {}, [&](const std::string&) { ++notes; });
    // Two taps and an Enter queued before the window thread gets to any of them.
    app::loop::give_focus(d.given->entry_path());
    app::loop::settle();
    // With "-when tail" Tk puts the key at the end of its event queue, so it is handled only once
    // events are processed, after both direct calls below.
    tk({"event", "generate", d.given->entry_path(), "<Return>", "-when", "tail"});
    d.confirm();
    d.confirm();
    // Lets the queued Enter and anything else still waiting run before the sales are counted.
    app::loop::settle();
    EXPECT_EQ(sales(), 1);
    EXPECT_EQ(notes, 1);
    // The store takes the same sale id once too, whoever sends it again.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM rs_orders WHERE status = 'paid'"), 1);
}

TEST_F(PaymentConfirmTest, AfterPaidTakesTheNoteInPlaceOfTheFloor) {
    // The view is set to something other than the floor, so that an unwanted switch to the floor
    // would show in the check at the end.
    fo()._fo_view = "order";
    const std::string oid = bill_of(47.85);
    std::vector<std::string> notes;
    fo::PaymentDialog& d = open_dialog(
        oid, [] { ADD_FAILURE() << "cancelled"; },
        [&](const std::string& note) { notes.push_back(note); });
    type(d.given, "50");
    // With the receipt switched off the rest goes the same way.
    d.print_sw->toggle();
    d.confirm();
    // Comparing the whole list proves that the callback ran exactly once, with the same text the
    // floor would have shown.
    EXPECT_EQ(notes, (std::vector<std::string>{"✓ Masa 1 bağlandı — " + fmt_money(47.85) +
                                               "  ·  qalıq " + fmt_money(2.15)}));
    EXPECT_EQ(fo()._fo_view, "order");
    EXPECT_EQ(order_row(oid)["status"], "paid");
}

}  // namespace
}  // namespace varokan::restaurant
