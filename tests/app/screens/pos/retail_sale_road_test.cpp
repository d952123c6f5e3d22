// One retail sale the whole way through the real window, as the cashier rings it up: two
// goods scanned, the sale button pressed, the way of paying chosen with its key in the real
// payment dialog, the amount typed and Enter pressed; then the sale read back from the
// database with its parts, its customer and the stock it took.
#include "store/money.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/entry.h"
#include "ui/window.h"

namespace varokan::app::pos_test {
namespace {

using varokan::testing::run_sql;

class RetailSaleRoad : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        store().set_meta("pos_credit", "1");
        open_shift();
        open_pos();
        ASSERT_NE(page(), nullptr);
    }
    static std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    // The open payment window; null when none.
    ui::Toplevel* payment_window() {
        for (ui::Toplevel* w : all<ui::Toplevel>(window.get()))
            if (w->exists() && w->title() == "Satış") return w;
        return nullptr;
    }
    // The amount entry the dialog shows for the chosen method; null when it shows none.
    ui::Entry* shown_amount(ui::Toplevel* w) {
        for (ui::Entry* e : all<ui::Entry>(w))
            if (tk({"winfo", "ismapped", e->entry_path()}) == "1") return e;
        return nullptr;
    }
    // Presses the sale button; while the dialog is open the cashier presses `method_key`,
    // types `typed` into the amount entry (when not empty) and presses Enter. `picture`
    // names a screenshot of the dialog just before Enter ("" none).
    void pay(const std::string& method_key, const std::string& typed, const std::string& picture_name = "") {
        bool seen = false;
        ui::Tk::get().after(250, [&] {
            ui::Toplevel* w = payment_window();
            ASSERT_NE(w, nullptr);
            seen = true;
            press_key(w->path(), method_key);
            if (!typed.empty()) {
                ui::Entry* amount = shown_amount(w);
                ASSERT_NE(amount, nullptr);
                amount->insert("end", typed);
                tk({"event", "generate", amount->entry_path(), "<KeyRelease>", "-keysym", "0"});
                loop::settle();
            }
            if (!picture_name.empty()) picture(picture_name);
            press_key(w->path(), "Return");
        });
        ASSERT_NE(page()->checkout_btn, nullptr);
        page()->checkout_btn->invoke();
        loop::settle();
        EXPECT_TRUE(seen) << "the payment dialog opened";
        EXPECT_EQ(payment_window(), nullptr) << "the dialog closed after Enter";
    }
    Record last_sale() {
        return db().conn().query_one(
            "SELECT payment_method, total, cash_part, card_part, credit_part, customer_id, "
            "(SELECT COUNT(*) FROM sale_items WHERE sale_id = sales.id) AS lines FROM sales "
            "ORDER BY created_at DESC, rowid DESC LIMIT 1");
    }
    double stock_of(const std::string& pid) {
        return number_of(db().conn().query_one("SELECT stock FROM products WHERE id = ?", {pid})["stock"]);
    }
};

TEST_F(RetailSaleRoad, EachWayOfPayingIsRungUpPaidAndRecorded) {
    varokan::testing::insert_customer(db(), "c1", "Aysel Məmmədova", Record{{"bonus", 0.0}});
    struct Case {
        std::string what, key, typed, method;
        double cash, card, credit;
        bool on_credit;
    };
    // Süd 1 L 2.35 and Çay Azərçay 100 q 3.90: 6.25.
    const std::vector<Case> cases = {
        {"cash with change", "n", "10", "Nəğd", 6.25, 0.0, 0.0, false},
        {"card", "k", "", "Kart", 0.0, 6.25, 0.0, false},
        {"card to card", "t", "", "Kartdan karta", 0.0, 6.25, 0.0, false},
        {"mixed", "q", "4", "Qarışıq", 4.0, 2.25, 0.0, false},
        {"credit", "b", "2", "Nisyə", 2.0, 0.0, 4.25, true},
    };
    const double milk_before = stock_of(milk), tea_before = stock_of(tea);
    int sold = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scan("4760001000028");
        scan("4760001000035");
        ASSERT_EQ(till().cart().size(), 2u);
        if (c.on_credit) till().cart_customer = store().get_customer("c1");
        pay(c.key, c.typed, c.what == "cash with change" ? "sale_road_cash_dialog" : "");
        ++sold;
        const Record sale = last_sale();
        EXPECT_EQ(sale["payment_method"], c.method);
        EXPECT_EQ(money(sale["total"]), 6.25);
        EXPECT_EQ(money(sale["cash_part"]), c.cash);
        EXPECT_EQ(money(sale["card_part"]), c.card);
        EXPECT_EQ(money(sale["credit_part"]), c.credit);
        EXPECT_EQ(sale["customer_id"], c.on_credit ? Record("c1") : Record());
        EXPECT_EQ(number_of(sale["lines"]), 2);
        EXPECT_TRUE(till().cart().empty()) << "the till is ready for the next sale";
        EXPECT_DOUBLE_EQ(stock_of(milk), milk_before - sold);
        EXPECT_DOUBLE_EQ(stock_of(tea), tea_before - sold);
    }
    EXPECT_DOUBLE_EQ(store().customer_debt("c1"), 4.25);
    EXPECT_EQ(number_of(db().conn().query_one("SELECT COUNT(*) AS n FROM sales")["n"]), 5);
}

TEST_F(RetailSaleRoad, ShortCashKeepsTheDialogOpenAndRecordsNothingUntilItIsEnough) {
    scan("4760001000028");
    bool refused_seen = false;
    ui::Tk::get().after(250, [&] {
        ui::Toplevel* w = payment_window();
        ASSERT_NE(w, nullptr);
        ui::Entry* amount = shown_amount(w);
        ASSERT_NE(amount, nullptr);
        amount->insert("end", "2");
        press_key(w->path(), "Return");
        refused_seen = payment_window() != nullptr;
        EXPECT_EQ(number_of(db().conn().query_one("SELECT COUNT(*) AS n FROM sales")["n"]), 0);
        amount->erase("0");
        amount->insert("end", "5");
        press_key(w->path(), "Return");
    });
    page()->checkout_btn->invoke();
    loop::settle();
    EXPECT_TRUE(refused_seen) << "2.00 for 2.35 is refused and the dialog stays";
    const Record sale = last_sale();
    EXPECT_EQ(sale["payment_method"], "Nəğd");
    EXPECT_EQ(money(sale["cash_part"]), 2.35);
}

}  // namespace
}  // namespace varokan::app::pos_test
