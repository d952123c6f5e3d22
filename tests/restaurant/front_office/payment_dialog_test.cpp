// The payment dialog: what it shows of the bill, the change line as the amounts are typed,
// the quick amounts, the method layouts and closing without payment.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "restaurant/restaurant_look.h"
#include "store/editions.h"
#include "tests/restaurant/front_office/payment_fixture.h"

namespace varokan::restaurant {
namespace {

using PaymentDialogTest = PaymentTest;

// Checks the payment dialog by reading labels, buttons and the change line back from its window.
// Each test makes a bill, opens the dialog on it and works the widgets. The fixture's type() and
// choose() call the dialog's upd() and mode() themselves, so a test of the dialog's own bindings
// has to send an event or press a button instead. has() matches a whole label, so a part too many
// in a line fails as surely as a missing one.
bool has(const Texts& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(PaymentDialogTest, ShowsTheTableTheTotalAndOnlyTheBreakdownPartsThere) {
    const std::string plain = bill({{plov, 1}, {kabab, 1}}, 0);
    fo::PaymentDialog& d = open_dialog(plain);
    Texts labels = label_texts(*d.window());
    const Record o = rs().rs_order(plain);
    EXPECT_TRUE(has(labels, "Masa 1  ·  hesab №" + text_of(o["number"])));
    EXPECT_TRUE(has(labels, fmt_money(20.5)));
    EXPECT_TRUE(has(labels, "ara cəm " + fmt_money(20.5)));
    EXPECT_EQ(tk({"wm", "title", d.window()->path()}), "Ödəniş");
    d.cancel();

    const std::string dressed = bill({{kabab, 2}, {cay, 3}}, 1);
    // The percentages go into the row after bill() has read it; open_dialog reads the order again,
    // so the dialog sees them. 12.5 also checks that the fraction of a percent is shown.
    sql("UPDATE rs_orders SET discount_pct = 10, service_pct = 12.5 WHERE id = ?", {dressed});
    const Record b = rs().rs_order(dressed);
    labels = label_texts(*open_dialog(dressed).window());
    EXPECT_TRUE(has(labels, fmt_money(b["total"])));
    EXPECT_TRUE(has(labels, "ara cəm " + fmt_money(b["subtotal"]) + "  ·  endirim −" +
                                fmt_money(b["discount"]) + "  ·  xidmət 12.5% " +
                                fmt_money(b["service"])))
        << ::testing::PrintToString(labels);
}

TEST_F(PaymentDialogTest, TheChangeLineFollowsTheCashTyped) {
    fo::PaymentDialog& d = open_dialog(bill_of(24.5));
    ASSERT_EQ(d.total(), 24.5);
    // The change is the cash typed less 24.5, with a comma taken as the decimal point: 20,5 is 4.0
    // short and 50 gives 25.5 back. A negative number still counts, so -3 is 27.5 short. Blank
    // text, words, nan and the eleven-digit number leave the line empty in SAGE.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"", "", SAGE},
        {"   ", "", SAGE},
        {"20,5", "çatmır " + fmt_money(4.0), BRICK},
        {"24.5", "qalıq " + fmt_money(0.0), SAGE},
        {"50", "qalıq " + fmt_money(25.5), SAGE},
        {"-3", "çatmır " + fmt_money(27.5), BRICK},
        {"abc", "", SAGE},
        {"nan", "", SAGE},
        {"99999999999", "", SAGE},
    };
    for (const auto& [typed, text, color] : cases) {
        type(d.given, typed);
        EXPECT_EQ(change_text(), text) << typed;
        EXPECT_EQ(change_color(), color) << typed;
    }
    // A key released in the entry refreshes the line by itself.
    d.given->erase("0");
    d.given->insert("0", "30");
    // The entry was filled without type(), so upd() has not been called and only this event can
    // bring the line to 30 − 24.5 = 5.5.
    key(d.given, "<KeyRelease>");
    EXPECT_EQ(change_text(), "qalıq " + fmt_money(5.5));
}

TEST_F(PaymentDialogTest, MixedShowsTheCashStillToTakeAndCardShowsNothing) {
    fo::PaymentDialog& d = open_dialog(bill_of(30));
    type(d.given, "40");
    choose("Qarışıq");
    // The mixed line is the total less the card share and ignores the 40 typed as cash: 30 − 10 =
    // 20. A share of 45 stops at 0 rather than going negative, and text that is no number counts
    // as no share, leaving 30.
    EXPECT_EQ(change_text(), "nağd " + fmt_money(30.0));
    type(d.card_e, "10");
    EXPECT_EQ(change_text(), "nağd " + fmt_money(20.0));
    type(d.card_e, "45");
    EXPECT_EQ(change_text(), "nağd " + fmt_money(0.0));
    type(d.card_e, "xyz");
    EXPECT_EQ(change_text(), "nağd " + fmt_money(30.0));
    EXPECT_FALSE(d.given->mapped());
    choose("Kart");
    EXPECT_EQ(change_text(), "");
    EXPECT_FALSE(d.card_e->mapped());
    EXPECT_TRUE(has(label_texts(*d.window()), "Terminaldan ödənişi aldıqdan sonra təsdiqləyin"));
    // Back to cash: what was typed is still there, and so is its change.
    choose("Nağd");
    EXPECT_EQ(d.given->get(), "40");
    EXPECT_EQ(change_text(), "qalıq " + fmt_money(10.0));
    EXPECT_TRUE(d.given->mapped());
}

TEST_F(PaymentDialogTest, QuickAmountsFillTheCashEntry) {
    fo::PaymentDialog& d = open_dialog(bill_of(24.5));
    EXPECT_EQ(button_texts(*d.quick), (Texts{"Dəqiq", "25", "30", "40", "50", "100"}));
    // The 7 makes the button replace what is there; appending would give 724.5.
    type(d.given, "7");
    press(*d.quick, "Dəqiq");
    EXPECT_EQ(d.given->get(), "24.5");
    EXPECT_EQ(change_text(), "qalıq " + fmt_money(0.0));
    press(*d.quick, "50");
    EXPECT_EQ(d.given->get(), "50");
    EXPECT_EQ(change_text(), "qalıq " + fmt_money(25.5));
    // Relaying out the cash method builds the row anew, not a second one.
    choose("Kart");
    choose("Nağd");
    EXPECT_EQ(button_texts(*d.quick).size(), 6u);

    d.cancel();
    // Every cent of a large total goes into the entry.
    fo::PaymentDialog& big = open_dialog(bill_of(12345.67, 1));
    press(*big.quick, "Dəqiq");
    EXPECT_EQ(big.given->get(), "12345.67");
    EXPECT_EQ(text_of(big.change->cget("text")), "qalıq " + fmt_money(0.0));
}

TEST_F(PaymentDialogTest, EveryWayOfClosingRunsOnCancelOnce) {
    const std::string oid = bill_of(10);
    const std::vector<std::string> ways = {"Escape", "close", "Ləğv"};
    for (const std::string& way : ways) {
        int cancelled = 0;
        fo::PaymentDialog& d = open_dialog(oid, [&] { ++cancelled; });
        ui::Toplevel* win = d.window();
        // Escape goes to the cash entry as a key event; for the close request the script Tk holds
        // for the window is fetched and run. Each way leaves the bill open, so the next pass can
        // use it again.
        if (way == "Escape")
            tk({"event", "generate", d.given->entry_path(), "<Escape>"});
        else if (way == "close")
            ui::Tk::get().eval_script(tk({"wm", "protocol", win->path(), "WM_DELETE_WINDOW"}));
        else
            press(*win, "Ləğv");
        app::loop::settle();
        EXPECT_FALSE(dialog_open()) << way;
        d.cancel();  // a second close changes nothing
        EXPECT_EQ(cancelled, 1) << way;
        EXPECT_EQ(order_row(oid)["status"], "open") << way;
    }
    EXPECT_EQ(sales(), 0);
}

}  // namespace
}  // namespace varokan::restaurant
