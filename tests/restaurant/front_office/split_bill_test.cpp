// The split bill of the order screen: who may open it and over which bill, choosing the
// quantities by steps and by typing, the total of the chosen part, the store's refusals in
// the dialog, and the two ends of the separate bill's payment: paid (the rest stays on the
// table) or cancelled (the lines go back into the table's bill).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "restaurant/front_office/payment_dialog.h"
#include "restaurant/front_office/split_dialog.h"
#include "restaurant/restaurant_look.h"
#include "tests/restaurant/front_office/order_screen_fixture.h"
#include "ui/window_exists.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

// A cashier at the terminal with the front-office shift open, over bills of the first
// table that the order screen shows.
class SplitTest : public OrderScreenTest {
  protected:
    void SetUp() override {
        OrderScreenTest::SetUp();
        login(CASHIER_PIN);
        open_shift();
    }

    // The order screen of a bill on the first table holding `lines` (sent unless said).
    std::string shown_bill(Records lines) {
        for (Record& l : lines)
            if (!l.contains("sent")) l["sent"] = 1;
        const std::string oid = bill_with(tables[0], lines);
        open(oid);
        return oid;
    }
    void press_split() { press(*fo().layer(), "Böl"); }
    fo::SplitDialog& dlg() { return *fo().split_dialog(); }
    bool split_open() { return fo().split_dialog() && fo().split_dialog()->window(); }
    bool pay_open() { return fo().payment_dialog() && fo().payment_dialog()->window(); }

    // The id of the dialog's `n`-th row.
    std::string line(size_t n) { return text_of(dlg().live().at(n)["id"]); }
    std::string qty_text(size_t n) { return text_of(dlg().rows.at(line(n)).qty->cget("text")); }
    std::string qty_color(size_t n) {
        return text_of(dlg().rows.at(line(n)).qty->cget("text_color"));
    }
    std::string total_text() { return text_of(dlg().total_lbl->cget("text")); }
    std::string error_text() { return text_of(dlg().err->cget("text")); }
    void tap(ui::Button* b) {
        b->invoke();
        app::loop::settle();
    }
    // Taps `b` twice in a row; the second tap reaches the button only while it still stands
    // (a dialog closed by the first tap has taken it with it).
    void double_tap(ui::Button* b) {
        const std::string path = b->path();
        tap(b);
        if (ui::window_exists(path)) tap(b);
    }
    // Presses the row's keys in turn: '+', '-' or 'a' ("Hamısı").
    void keys(size_t n, const std::string& presses) {
        const fo::SplitDialog::Row& row = dlg().rows.at(line(n));
        for (char k : presses) tap(k == '+' ? row.plus : k == '-' ? row.minus : row.all);
    }

    Records open_bills() {
        return rows(
            "SELECT * FROM rs_orders WHERE table_id = ? AND status = 'open' "
            "ORDER BY opened_at, rowid",
            {tables[0]});
    }
    int64_t sales() { return scalar("SELECT COUNT(*) FROM sales").get<int64_t>(); }
};

// ----- Opening -----

TEST_F(SplitTest, TheBillMustHoldTwoPortionsOfLiveLines) {
    const auto portion = [](const char* name, double qty, int is_void = 0) {
        return Record{{"name", name}, {"qty", qty}, {"void", is_void}};
    };
    const std::vector<std::pair<Records, bool>> cases = {
        {Records{portion("Plov", 1)}, false},
        {Records{portion("Pendir", 0.4), portion("Pendir", 0.5)}, false},
        {Records{portion("Plov", 1), portion("Çay", 5, 1)}, false},
        {Records{portion("Plov", 2)}, true},
        {Records{portion("Plov", 1), portion("Çay", 1)}, true},
    };
    for (const auto& [lines, opens] : cases) {
        sql("DELETE FROM rs_order_items");
        sql("DELETE FROM rs_orders");
        dialogs().messages.clear();
        shown_bill(lines);
        press_split();
        EXPECT_EQ(split_open(), opens) << ::testing::PrintToString(lines);
        if (opens) {
            EXPECT_TRUE(dialogs().messages.empty());
            dlg().window()->destroy();
        } else {
            EXPECT_EQ(dialogs().messages,
                      (Texts{"info|Hesabı böl|Bölmək üçün hesabda ən az 2 məhsul olmalıdır."}));
        }
    }
}

TEST_F(SplitTest, EveryLiveLineIsARowOfItsOwn) {
    shown_bill({{{"name", "Plov"}, {"qty", 1.0}},
                {{"name", "Çay"}, {"qty", 4.0}, {"void", 1}},
                {{"name", "Plov"}, {"qty", 2.0}, {"note", "acı"}},
                {{"name", "Ayran"}, {"qty", 0.5}}});
    press_split();
    ASSERT_TRUE(split_open());
    EXPECT_EQ(tk({"wm", "title", dlg().window()->path()}), "Hesabı böl");
    ASSERT_EQ(dlg().live().size(), 3u);
    const Texts labels = label_texts(*dlg().window());
    for (const char* text : {"Ayrı hesab", "Plov", "Plov  — acı", "Ayran", "Ayrı hesabın cəmi"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), text), labels.end()) << text;
    EXPECT_EQ(std::find(labels.begin(), labels.end(), "Çay"), labels.end());
    EXPECT_EQ(qty_text(0), "0 / 1");
    EXPECT_EQ(qty_text(1), "0 / 2");
    EXPECT_EQ(qty_text(2), "0 / 0.5");
    EXPECT_EQ(total_text(), "0.00 ₼");
    EXPECT_EQ(error_text(), "");
    // "Ləğv" closes it with nothing changed.
    press(*dlg().window(), "Ləğv");
    EXPECT_FALSE(split_open());
    EXPECT_EQ(open_bills().size(), 1u);
}

TEST_F(SplitTest, UnsentLinesAreOfferedForSendingFirst) {
    struct Case {
        std::optional<bool> choice;
        bool opens;
        int64_t unsent_after;
    };
    for (const Case& c :
         std::vector<Case>{{std::nullopt, false, 3}, {false, true, 3}, {true, true, 0}}) {
        sql("DELETE FROM rs_order_items");
        sql("DELETE FROM rs_orders");
        dialogs().questions.clear();
        shown_bill({{{"qty", 1.0}, {"sent", 0}},
                    {{"name", "Çay"}, {"qty", 1.0}, {"sent", 0}},
                    {{"name", "Ayran"}, {"qty", 1.0}, {"sent", 0}}});
        dialogs().choices = {c.choice};
        press_split();
        EXPECT_EQ(dialogs().questions,
                  (Texts{"Göndərilməyib|3 sətir mətbəxə göndərilməyib.\n\nƏvvəlcə göndərilsin?"}));
        EXPECT_EQ(split_open(), c.opens);
        EXPECT_EQ(unsent_lines(), c.unsent_after);
        if (c.opens) {
            // The dialog lists the bill as read after the answer.
            EXPECT_EQ(number_of(dlg().live().at(0)["sent"]) != 0, c.unsent_after == 0);
            dlg().window()->destroy();
        }
    }
}

TEST_F(SplitTest, OfflineNothingIsRead) {
    shown_bill({{{"qty", 2.0}}});
    window->offline = true;
    fo()._fo_cur = nullptr;  // nothing of the bill is looked at
    press_split();
    EXPECT_FALSE(fo().split_dialog());
    EXPECT_EQ(dialogs().messages,
              (Texts{"info|Oflayn rejim|Hesabı bölmək oflayn rejimdə bağlıdır — serverlə əlaqə "
                     "qayıdanda edin."}));
}

// ----- Choosing -----

TEST_F(SplitTest, StepsStayBetweenNothingAndTheWholeLine) {
    shown_bill({{{"qty", 2.0}}, {{"qty", 2.5}}, {{"qty", 0.3}}, {{"qty", 1.0}}});
    press_split();
    const std::vector<std::tuple<size_t, std::string, std::string>> cases = {
        {0, "-", "0 / 2"},     {0, "+", "1 / 2"},   {0, "+", "2 / 2"},     {0, "+", "2 / 2"},
        {1, "+", "1 / 2.5"},   {1, "+", "2 / 2.5"}, {1, "+", "2.5 / 2.5"}, {1, "-", "1.5 / 2.5"},
        {1, "-", "0.5 / 2.5"}, {1, "-", "0 / 2.5"}, {2, "+", "0.3 / 0.3"}, {2, "-", "0 / 0.3"},
        {3, "a", "1 / 1"},     {3, "a", "1 / 1"},   {1, "a", "2.5 / 2.5"}, {0, "-", "1 / 2"},
    };
    for (const auto& [row, presses, text] : cases) {
        keys(row, presses);
        EXPECT_EQ(qty_text(row), text) << row << presses;
    }
    EXPECT_EQ(qty_color(0), ACCENT);
    keys(0, "-");
    EXPECT_EQ(qty_color(0), window->_muted());
}

TEST_F(SplitTest, TheTotalCarriesTheBillsDiscountAndService) {
    const std::string oid = shown_bill({{{"price", 5.0}, {"qty", 3.0}}, {{"price", 2.0}}});
    sql("UPDATE rs_orders SET discount_pct = 10, service_pct = 5 WHERE id = ?", {oid});
    open(oid);
    press_split();
    EXPECT_EQ(total_text(), "0.00 ₼");
    keys(0, "++");
    EXPECT_EQ(total_text(), "9.45 ₼");  // 10.00 − 1.00 + 0.45
    keys(1, "a");
    EXPECT_EQ(total_text(), "11.34 ₼");  // 12.00 − 1.20 + 0.54
}

TEST_F(SplitTest, TypedQuantitiesAreReadWithEitherPoint) {
    shown_bill({{{"name", "Plov"}, {"qty", 2.5}}, {{"name", "Çay"}}});
    press_split();
    const std::string plov = line(0);
    const std::vector<std::tuple<std::string, bool, std::string, std::string>> cases = {
        {"1,5", true, "1.5 / 2.5", ""},
        {"abc", false, "1.5 / 2.5", "Ayrılan say rəqəm olmalıdır: Plov"},
        {"2.5", true, "2.5 / 2.5", ""},
        {"nan", false, "2.5 / 2.5", "Ayrılan say rəqəm olmalıdır: Plov"},
        {"1,2,3", false, "2.5 / 2.5", "Ayrılan say rəqəm olmalıdır: Plov"},
        {"-1", false, "2.5 / 2.5", "Ayrılan say mənfi ola bilməz: Plov"},
        {"3", false, "2.5 / 2.5", "Plov: hesabda 2.5 var"},
        {"1e300", false, "2.5 / 2.5", "Plov: hesabda 2.5 var"},
        {" 0,25 ", true, "0.25 / 2.5", ""},
        {"", true, "0 / 2.5", ""},
    };
    for (const auto& [typed, taken, text, error] : cases) {
        EXPECT_EQ(dlg().type(plov, typed), taken) << typed;
        EXPECT_EQ(qty_text(0), text) << typed;
        EXPECT_EQ(error_text(), error) << typed;
    }
    // Touching the quantity asks for it.
    answer_questions({"1,5"});
    tk({"event", "generate", dlg().rows.at(plov).qty->path(), "<Button-1>"});
    ASSERT_TRUE(run_until([&] { return qty_text(0) == "1.5 / 2.5"; }));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Miqdar");
    EXPECT_TRUE(split_open());
}

// ----- Splitting -----

TEST_F(SplitTest, RefusalsAreShownInTheDialogWithTheChoiceKept) {
    struct Case {
        const char* name;
        std::string keys0, keys1;
        std::function<void(const std::string& oid)> meanwhile;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"nothing chosen", "", "", nullptr, "Ayrı hesaba heç nə seçilməyib"},
        {"everything chosen", "a", "a", nullptr,
         "Hamısı seçilib — bölmək lazım deyil, hesabı tam ödəyin"},
        {"bill paid elsewhere", "+", "",
         [this](const std::string& oid) {
             sql("UPDATE rs_orders SET status = 'paid' WHERE id = ?", {oid});
         },
         "Bu hesab artıq bağlanıb"},
        {"line voided elsewhere", "+", "",
         [this](const std::string& oid) {
             sql("UPDATE rs_order_items SET void = 1 WHERE order_id = ? AND name = 'Plov'", {oid});
         },
         "Sətir tapılmadı"},
        {"line lowered elsewhere", "++", "",
         [this](const std::string& oid) {
             sql("UPDATE rs_order_items SET qty = 1 WHERE order_id = ? AND name = 'Plov'", {oid});
         },
         "Plov: hesabda 1 var"},
    };
    for (const Case& c : cases) {
        sql("DELETE FROM rs_order_items");
        sql("DELETE FROM rs_orders");
        const std::string oid = shown_bill({{{"name", "Plov"}, {"qty", 2.0}}, {{"name", "Çay"}}});
        press_split();
        keys(0, c.keys0);
        keys(1, c.keys1);
        const std::string before = qty_text(0);
        if (c.meanwhile) c.meanwhile(oid);
        tap(dlg().pay_btn);
        EXPECT_TRUE(split_open()) << c.name;
        EXPECT_FALSE(pay_open()) << c.name;
        EXPECT_EQ(error_text(), c.error) << c.name;
        EXPECT_EQ(text_of(dlg().err->cget("text_color")), BRICK);
        EXPECT_EQ(qty_text(0), before) << c.name;
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM rs_orders").get<int64_t>(), 1) << c.name;
        dlg().window()->destroy();
    }
}

TEST_F(SplitTest, APaidSplitLeavesTheRestOnTheTable) {
    const std::string oid = shown_bill({{{"name", "Plov"}, {"price", 8.5}, {"qty", 2.0}},
                                        {{"name", "Çay"}, {"price", 2.0}, {"qty", 3.0}}});
    press_split();
    keys(0, "+");
    keys(1, "a");
    EXPECT_EQ(total_text(), "14.50 ₼");
    tap(dlg().pay_btn);
    EXPECT_FALSE(split_open());
    ASSERT_TRUE(pay_open());
    fo::PaymentDialog& pay = *fo().payment_dialog();
    EXPECT_EQ(pay.total(), 14.5);
    ASSERT_EQ(open_bills().size(), 2u);
    EXPECT_EQ(fo()._fo_oid, oid);  // the table's bill stays on screen beneath

    tap(pay.ok_btn);
    EXPECT_EQ(sales(), 1);
    EXPECT_EQ(fo()._fo_view, "order");
    EXPECT_EQ(fo()._fo_oid, oid);
    EXPECT_EQ(row_texts(), (Texts{"Plov|1|8.50 ₼|"}));
    EXPECT_EQ(open_bills().size(), 1u);

    // The rest is paid as a bill of its own: two sales, together the whole bill.
    press(*fo().layer(), "Ödəniş");
    ASSERT_TRUE(pay_open());
    tap(fo().payment_dialog()->ok_btn);
    EXPECT_EQ(sales(), 2);
    EXPECT_EQ(scalar("SELECT SUM(total) FROM sales").get<double>(), 23.0);
    EXPECT_TRUE(open_bills().empty());
    EXPECT_EQ(fo()._fo_view, "floor");
}

TEST_F(SplitTest, ACancelledSplitPutsTheLinesBack) {
    const std::string oid = shown_bill({{{"name", "Plov"}, {"price", 8.5}, {"qty", 3.0}},
                                        {{"name", "Çay"}, {"price", 2.0}},
                                        {{"name", "Çay"}, {"price", 2.0}}});
    const int64_t sessions = count_sessions();
    press_split();
    keys(0, "+");  // a part of a line
    keys(2, "a");  // a whole line matching another one of the bill
    tap(dlg().pay_btn);
    ASSERT_TRUE(pay_open());
    fo().payment_dialog()->cancel();
    app::loop::settle();
    EXPECT_EQ(sales(), 0);
    ASSERT_EQ(open_bills().size(), 1u);
    EXPECT_EQ(text_of(open_bills()[0]["id"]), oid);
    EXPECT_EQ(fo()._fo_view, "order");
    EXPECT_EQ(row_texts(), (Texts{"Plov|3|25.50 ₼|", "Çay|2|4.00 ₼|"}));
    EXPECT_EQ(count_sessions(), sessions);
}

TEST_F(SplitTest, AMergeBackRefusedLeavesTheSeparateBillOpen) {
    const std::string oid = shown_bill({{{"name", "Plov"}, {"qty", 2.0}}});
    press_split();
    keys(0, "+");
    tap(dlg().pay_btn);
    ASSERT_TRUE(pay_open());
    sql("UPDATE rs_orders SET status = 'paid' WHERE id = ?", {oid});
    fo().payment_dialog()->cancel();
    app::loop::settle();
    // Nothing is lost: the chosen portion waits on the table as a bill of its own.
    const Records open = open_bills();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_NE(text_of(open[0]["id"]), oid);
    EXPECT_EQ(scalar("SELECT SUM(qty) FROM rs_order_items WHERE order_id = ?", {open[0]["id"]})
                  .get<double>(),
              1.0);
}

// ----- Who takes the money, and taking it once -----

TEST_F(SplitTest, AWaiterWithoutThePayRightNeedsACashiersPin) {
    login(WAITER_PIN);
    rule("rs_waiter_pay", false);
    shown_bill({{{"qty", 2.0}}});
    press_split();
    keys(0, "+");
    // No PIN given: the dialog stays, nothing is split.
    answer_questions({std::nullopt});
    tap(dlg().pay_btn);
    ASSERT_TRUE(run_until([&] { return asked.size() == 1; }));
    app::loop::settle();
    EXPECT_TRUE(split_open());
    EXPECT_EQ(open_bills().size(), 1u);
    EXPECT_EQ(asked[0].title, "Ödəniş");

    // The cashier's PIN: the split is the cashier's, and a second tap meanwhile is nothing.
    answer_questions({CASHIER_PIN});
    ui::Tk::get().after(60, [this] {
        if (split_open()) dlg().go();
    });
    tap(dlg().pay_btn);
    ASSERT_TRUE(run_until([&] { return pay_open(); }));
    EXPECT_EQ(open_bills().size(), 2u);
    EXPECT_EQ(asked.size(), 1u);
    double_tap(fo().payment_dialog()->ok_btn);
    EXPECT_EQ(sales(), 1);
    EXPECT_EQ(open_bills().size(), 1u);
    EXPECT_EQ(text_of(one("SELECT closed_by FROM rs_orders WHERE status = 'paid'")["closed_by"]),
              "Rəşad Həsənov");
}

TEST_F(SplitTest, DoubleTapsSplitAndPayOnce) {
    shown_bill({{{"qty", 3.0}}});
    press_split();
    keys(0, "+");
    fo::SplitDialog& d = dlg();
    d.go();
    d.go();
    app::loop::settle();
    EXPECT_EQ(open_bills().size(), 2u);
    ASSERT_TRUE(pay_open());
    fo::PaymentDialog& pay = *fo().payment_dialog();
    pay.confirm();
    pay.confirm();
    app::loop::settle();
    EXPECT_EQ(sales(), 1);
    EXPECT_EQ(row_texts(), (Texts{"Plov|2|10.00 ₼|"}));
}

TEST_F(SplitTest, WithoutAShiftOpenedTheDialogStays) {
    sql("DELETE FROM shifts");
    shown_bill({{{"qty", 2.0}}});
    press_split();
    keys(0, "+");
    answer_questions({std::nullopt});  // the opening cash is not given
    tap(dlg().pay_btn);
    ASSERT_TRUE(run_until([&] { return asked.size() == 1; }));
    app::loop::settle();
    EXPECT_EQ(asked[0].title, "Növbəni aç");
    EXPECT_TRUE(split_open());
    EXPECT_EQ(open_bills().size(), 1u);
}

}  // namespace
}  // namespace varokan::restaurant
