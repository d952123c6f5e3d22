// The return without a receipt written down: the goods in the cart recorded as one sale
// with negative quantities and amounts in the user's shift, the stock back up, the money
// paid out in cash or by card, the discount the earlier purchase had, the seller and the
// seller's bonus taken back, the audit row, the drawer, the receipt and the emptied till;
// and the stops that write nothing. The payment dialog answers from the test; the last
// test takes the whole road through the real payment and seller dialogs.
#include "store/errors.h"
#include "store/money.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/option_menu.h"
#include "ui/segmented_button.h"
#include "ui/window.h"

namespace varokan::app::pos_test {
namespace {

using varokan::testing::stock_of;

// The tests fill a cart, run _return_cart and read the result back from the sales, their lines,
// the stock, the audit log and a fake desk that notes receipts and drawer openings. In the first
// fixture a scripted till replaces the payment dialog: answer() must be set before the return
// starts, and each request the till makes is kept for checking. Amounts are positive in the
// request and the answer, and negative once recorded. The second fixture leaves the real dialogs
// in place and works them from timers, because they hold the caller until they are closed.
const char* const AUDIT = "Qaytarma (çeksiz)";

// A store that records a sale and then loses the answer once, as a LAN link can.
class LostAnswerStore : public DataStore {
  public:
    using DataStore::DataStore;
    // The base class records the sale before the error is thrown, so the caller sees a failure
    // although the row, its lines and the stock are already written.
    Record add_sale(const Record& items, const Record& total, const std::string& method,
                    const Record& cashier, const Record& cashier_username, const Record& shift_id,
                    const Record& extra, const Record& sale_id, const Record& created_at,
                    bool offline) override {
        Record sale = DataStore::add_sale(items, total, method, cashier, cashier_username, shift_id,
                                          extra, sale_id, created_at, offline);
        if (lose_next) {
            // Cleared before the throw, so the next attempt gets its answer.
            lose_next = false;
            throw CallError("Serverlə əlaqə kəsildi");
        }
        return sale;
    }
    bool lose_next = false;
};

class ReturnRecording : public PosTest {
  protected:
    // The till factory has to be in place before the till is built, hence before the base set-up
    // and open_pos. The drawer is switched on here; a case that needs it off changes the setting
    // itself.
    void SetUp() override {
        pos_test_till = make_scripted_pay_till;
        PosTest::SetUp();
        window->fake_desk = &desk;
        window->settings["cash_drawer"] = "1";
        open_shift();
        open_pos();
    }
    // The factory outlives the fixture, so it is reset once the base has torn down; tests that
    // follow then get the ordinary till.
    void TearDown() override {
        PosTest::TearDown();
        pos_test_till = nullptr;
    }
    // The shirt at 12.00 and the cap at 8.00 make 20.00 together, the sum most cases below reckon
    // from.
    void add_goods() override {
        PosTest::add_goods();
        using varokan::testing::add_product_with;
        shirt = add_product_with(db(),
                                 Record{{"name", "Köynək"}, {"price", 12.0}, {"category", "Geyim"}},
                                 Record{{"stock", 5}, {"cost", 7.5}});
        cap =
            add_product_with(db(), Record{{"name", "Papaq"}, {"price", 8.0}, {"category", "Geyim"}},
                             Record{{"stock", 5}, {"cost", 4.0}});
    }
    // The cast to a reference throws if the till is not the scripted one, so a missed factory
    // shows at once.
    ScriptedPayTill& pay() { return dynamic_cast<ScriptedPayTill&>(till()); }
    // The dialog's answer: `paid`, with the discount rule `rule` chosen in it.
    void answer(PaymentResult paid, const Record& rule = nullptr) {
        paid.disc_rule = rule;
        pay().answer = [paid](const PaymentRequest&) { return paid; };
    }
    void shirt_and_cap() {
        ASSERT_TRUE(till()._add_to_cart(shirt));
        ASSERT_TRUE(till()._add_to_cart(cap));
    }
    size_t sales() { return store().query_sales().size(); }
    // The one sale written, as the database holds it.
    Record the_return() {
        // The query takes whichever row comes first, so it is meaningful with one sale in the
        // table; tables of cases call forget_returns before each round.
        EXPECT_EQ(sales(), 1u);
        return db().conn().query_one("SELECT * FROM sales LIMIT 1");
    }
    // Ordered by id, so the indexes follow the order in which the goods were put in the cart.
    Records lines_of(const Record& sale) {
        return db().conn().query(
            "SELECT product_id, price, quantity, discount, discount_rule, net, cost FROM "
            "sale_items "
            "WHERE sale_id = ? ORDER BY id",
            {sale["id"]});
    }
    Texts audit_texts() {
        Texts out;
        for (const Record& r : audit_rows(AUDIT)) out.push_back(r["details"].get<std::string>());
        return out;
    }
    static Record percent(double p) { return Record{{"type", "percent"}, {"value", p}}; }
    // The returns and audit rows of an earlier case gone, for the next case of a table.
    void forget_returns() {
        // The lines go before the sales they point to, so no line is ever left without its sale.
        for (const char* table : {"sale_items", "sales", "audit_log"})
            varokan::testing::run_sql(db(), std::string("DELETE FROM ") + table);
        desk.receipts_shown.clear();
    }

    varokan::testing::FakeDesk desk;
    std::string shirt, cap;
};

TEST_F(ReturnRecording, ACashReturnIsANegativeSaleOfTheShiftAndTheGoodsGoBackToStock) {
    ASSERT_TRUE(till()._add_to_cart(milk));
    ASSERT_TRUE(till()._add_to_cart(tea));
    ASSERT_TRUE(till()._add_to_cart(tea));
    // Read just before the return, so the differences below are what the return alone did.
    const double milk_before = stock_of(db(), milk), tea_before = stock_of(db(), tea);
    answer(payment_of("Nəğd", 10.15, 0.0));
    till()._return_cart();

    ASSERT_EQ(pay().requests.size(), 1u);
    EXPECT_DOUBLE_EQ(pay().requests[0].total, 10.15);  // 2.35 + 2 × 3.90
    const Record r = the_return();
    EXPECT_EQ(r["status"], "completed");
    EXPECT_EQ(r["payment_method"], "Nəğd");
    // The request above asked for a positive 10.15; the sign turns when the sale is written.
    EXPECT_DOUBLE_EQ(number_of(r["total"]), -10.15);
    EXPECT_DOUBLE_EQ(number_of(r["subtotal"]), -10.15);
    EXPECT_DOUBLE_EQ(number_of(r["discount"]), 0.0);
    EXPECT_DOUBLE_EQ(number_of(r["cash_part"]), -10.15);
    EXPECT_DOUBLE_EQ(number_of(r["card_part"]), 0.0);
    EXPECT_EQ(r["shift_id"], window->access()._my_shift()["id"]);
    EXPECT_EQ(r["cashier"], "Aysel Quliyeva");
    EXPECT_EQ(r["cashier_username"], "admin1");
    EXPECT_EQ(varokan::text_of(r["seller"]), "");
    EXPECT_DOUBLE_EQ(number_of(r["cashier_bonus"]), 0.0);
    EXPECT_TRUE(r["customer_id"].is_null());
    EXPECT_TRUE(r["cart_discount_rule"].is_null());
    const Records lines = lines_of(r);
    // Three pieces make two lines, as the second tea joined the first.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(number_of(lines[1]["price"]), 3.9) << "the unit price stays positive";
    EXPECT_DOUBLE_EQ(number_of(lines[1]["quantity"]), -2.0);
    // The minus sits on the quantity, so -2 × 3.90 gives -7.80 with an ordinary price.
    EXPECT_DOUBLE_EQ(number_of(lines[1]["net"]), -7.8);
    EXPECT_DOUBLE_EQ(stock_of(db(), milk), milk_before + 1);
    EXPECT_DOUBLE_EQ(stock_of(db(), tea), tea_before + 2);
    EXPECT_DOUBLE_EQ(number_of(store().shift_summary(window->access()._my_shift())["cash"]), -10.15)
        << "the money left this shift's drawer";

    // The audit text counts lines, not pieces: 2 for one milk and two teas.
    EXPECT_EQ(audit_texts(), Texts{"2 mal, 10.15 ₼ • Nəğd"});
    EXPECT_TRUE(till().cart().empty());
    ASSERT_EQ(desk.receipts_shown.size(), 1u);
    EXPECT_EQ(desk.receipts_shown[0]["id"], r["id"]);
    EXPECT_DOUBLE_EQ(number_of(desk.receipts_shown[0]["total"]), -10.15);
    // The braces make a list of one element, so this also checks that the drawer opened exactly
    // once.
    EXPECT_EQ(desk.drawer_openings, std::vector<bool>{false});
}

TEST_F(ReturnRecording, TheDiscountChosenInTheDialogIsSpreadOverTheLines) {
    shirt_and_cap();
    answer(payment_of("Nəğd", 18.0, 0.0), percent(10));
    till()._return_cart();
    // The request carries a function by which the dialog turns a chosen rule into the sum to pay
    // back; it is tried here with a rule and without one.
    ASSERT_TRUE(pay().requests.at(0).return_disc);
    EXPECT_DOUBLE_EQ(pay().requests[0].return_disc(percent(10)), 18.0);
    EXPECT_DOUBLE_EQ(pay().requests[0].return_disc(nullptr), 20.0);

    const Record r = the_return();
    EXPECT_DOUBLE_EQ(number_of(r["total"]), -18.0);
    EXPECT_DOUBLE_EQ(number_of(r["subtotal"]), -20.0);
    // A rule chosen in the dialog is booked as a discount on the whole cart, so the line discount
    // below stays zero.
    EXPECT_DOUBLE_EQ(number_of(r["cart_discount"]), -2.0);
    EXPECT_DOUBLE_EQ(number_of(r["discount"]), -2.0);
    EXPECT_DOUBLE_EQ(number_of(r["line_discount"]), 0.0);
    const Records lines = lines_of(r);
    ASSERT_EQ(lines.size(), 2u);
    // Each line bears its share: 12.00 less 10% is 10.80 and 8.00 less 10% is 7.20, together the
    // 18.00 paid out.
    EXPECT_DOUBLE_EQ(number_of(lines[0]["net"]), -10.8);
    EXPECT_DOUBLE_EQ(number_of(lines[1]["net"]), -7.2);
    EXPECT_EQ(audit_texts(), Texts{"2 mal, 18.00 ₼ • Nəğd • endirim 2.00 ₼"});
}

// The shirt at half price and the cap make 6.00 + 8.00 = 14.00. Were the dialog's 20% applied as
// well, the total would be 11.20.
TEST_F(ReturnRecording, TheCartsOwnDiscountsStandAndTheDialogsChoiceIsIgnored) {
    shirt_and_cap();
    till().cart().lines[0].disc = discount_rule_of(percent(50));  // the shirt at 6.00
    answer(payment_of("Nəğd", 14.0, 0.0), percent(20));
    till()._return_cart();
    // An empty function tells the dialog that there is no discount to choose, as the cart brings
    // its own.
    EXPECT_FALSE(pay().requests.at(0).return_disc);
    EXPECT_DOUBLE_EQ(pay().requests[0].total, 14.0);
    const Record r = the_return();
    EXPECT_DOUBLE_EQ(number_of(r["total"]), -14.0);
    EXPECT_DOUBLE_EQ(number_of(r["line_discount"]), -6.0);
    EXPECT_DOUBLE_EQ(number_of(r["cart_discount"]), 0.0);
    const Records lines = lines_of(r);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(number_of(lines[0]["discount"]), -6.0);
    // The rule is stored as JSON text, so it is parsed before the comparison and spacing or key
    // order cannot matter.
    EXPECT_EQ(Record::parse(varokan::text_of(lines[0]["discount_rule"])), percent(50))
        << "the line keeps its rule";
    EXPECT_EQ(audit_texts(), Texts{"2 mal, 14.00 ₼ • Nəğd • endirim 6.00 ₼"});
}

TEST_F(ReturnRecording, ACardReturnPaysNothingFromTheDrawerAndCashOpensItOnlyWhenSetUp) {
    struct Case {
        std::string what;
        PaymentResult paid;
        std::string cash_drawer;
        // Expected parts with their recorded sign; the side not used is zero.
        double cash, card;
        bool drawer;
    };
    const std::vector<Case> cases = {
        {"card", payment_of("Kart", 0.0, 20.0), "1", 0.0, -20.0, false},
        {"cash, drawer set up", payment_of("Nəğd", 20.0, 0.0), "1", -20.0, 0.0, true},
        {"cash, no drawer", payment_of("Nəğd", 20.0, 0.0), "0", -20.0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the_return would find several sales, and the shift summary would add up the
        // earlier cases.
        forget_returns();
        window->settings["cash_drawer"] = c.cash_drawer;
        // forget_returns does not touch the openings, so one from the case before would be counted
        // here.
        desk.drawer_openings.clear();
        shirt_and_cap();
        answer(c.paid);
        till()._return_cart();
        const Record r = the_return();
        EXPECT_EQ(r["payment_method"], payment_method_text(c.paid.method));
        EXPECT_DOUBLE_EQ(number_of(r["cash_part"]), c.cash);
        EXPECT_DOUBLE_EQ(number_of(r["card_part"]), c.card);
        EXPECT_EQ(desk.drawer_openings.size(), c.drawer ? 1u : 0u);
        const Record summary = store().shift_summary(window->access()._my_shift());
        EXPECT_DOUBLE_EQ(number_of(summary["cash"]), c.cash);
        EXPECT_DOUBLE_EQ(number_of(summary["card"]), c.card);
    }
}

TEST_F(ReturnRecording, TheSellerIsNamedAndTheirBonusOnTheGoodsTakenBack) {
    store().save_sellers(Record::array({"Leyla Həsənova", "Murad"}));
    struct Case {
        std::string what;
        double pct;
        double bonus;
        std::string audit;
    };
    const std::vector<Case> cases = {
        {"3% of 12.00", 3.0, -0.36,
         "1 mal, 12.00 ₼ • Nəğd • satıcı Murad, bonusdan −0.36 ₼"},
        {"no bonus", 0.0, 0.0, "1 mal, 12.00 ₼ • Nəğd • satıcı Murad"},
    };
    // The fixture opened the page before the sellers were saved, so it is opened again to start
    // with them.
    open_pos();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forget_returns();
        store().save_bonus_settings(nullptr, nullptr, c.pct);
        // A seller chosen beforehand spares the return its seller question, which is why no answer
        // to that dialog is scheduled here.
        till()._pos_seller_choose("Murad");
        ASSERT_TRUE(till()._add_to_cart(shirt));
        answer(payment_of("Nəğd", 12.0, 0.0));
        till()._return_cart();
        const Record r = the_return();
        EXPECT_EQ(r["seller"], "Murad");
        // 3% of 12.00 is 0.36, written as a negative bonus; at 0% the audit text drops the bonus
        // part and keeps the name.
        EXPECT_DOUBLE_EQ(number_of(r["cashier_bonus"]), c.bonus);
        EXPECT_EQ(audit_texts(), Texts{c.audit});
    }
}

// Two returns are tried on the same cart: the first stops at the payment, the second pays and
// stops at the seller. Both must leave the cart, its discount, customer and bonus as they were.
TEST_F(ReturnRecording, NothingIsWrittenWhenAPaymentOrTheSellerIsCancelled) {
    store().save_sellers(Record::array({"Leyla Həsənova", "Murad"}));
    varokan::testing::insert_customer(db(), "c1", "Aysel Məmmədova", Record{{"bonus", 5.0}});
    open_pos();
    shirt_and_cap();
    till().cart().discount = discount_rule_of(percent(10));
    till().cart_customer = store().get_customer("c1");
    till().cart_bonus = 1.0;
    const double stock_before = stock_of(db(), shirt);

    // An empty optional is the dialog closed without paying.
    pay().answer = [](const PaymentRequest&) { return std::optional<PaymentResult>(); };
    till()._return_cart();
    // 20.00 less the cart's 10% is 18.00; the amount has to fit, or the return would be refused
    // for that instead of by the seller dialog.
    answer(payment_of("Nəğd", 18.0, 0.0));
    // Scheduled ahead, because the seller dialog keeps _return_cart from returning until the
    // Escape arrives.
    ui::Tk::get().after(250, [this] {
        if (till()._ret_seller_dlg.win) press_key(till()._ret_seller_dlg.win->path(), "Escape");
    });
    till()._return_cart();

    // Both tries reached the payment, so the second was not cut short by anything left over from
    // the first.
    EXPECT_EQ(pay().requests.size(), 2u);
    EXPECT_EQ(sales(), 0u);
    EXPECT_TRUE(audit_rows(AUDIT).empty());
    EXPECT_DOUBLE_EQ(stock_of(db(), shirt), stock_before);
    EXPECT_EQ(till().cart().size(), 2u);
    EXPECT_EQ(to_record(till().cart().discount), percent(10));
    EXPECT_EQ(till().cart_customer["id"], "c1");
    EXPECT_DOUBLE_EQ(till().cart_bonus, 1.0);
    EXPECT_TRUE(desk.receipts_shown.empty());
    EXPECT_TRUE(desk.drawer_openings.empty());
}

TEST_F(ReturnRecording, ACustomerOnTheCartIsNeitherWrittenNorKeptAndNoBonusMoves) {
    varokan::testing::insert_customer(db(), "c1", "Aysel Məmmədova", Record{{"bonus", 5.0}});
    shirt_and_cap();
    till().cart_customer = store().get_customer("c1");
    till().cart_bonus = 3.0;
    answer(payment_of("Nəğd", 20.0, 0.0));
    till()._return_cart();
    ASSERT_EQ(pay().requests.size(), 1u);
    // Had the 3.00 of bonus been taken as payment, the request would be for 17.00.
    EXPECT_DOUBLE_EQ(pay().requests[0].total, 20.0) << "a bonus payment set on the cart is ignored";
    const Record r = the_return();
    EXPECT_TRUE(r["customer_id"].is_null());
    EXPECT_DOUBLE_EQ(number_of(r["bonus_used"]), 0.0);
    EXPECT_DOUBLE_EQ(number_of(r["bonus_earned"]), 0.0);
    // The balance of 5.00 neither grows nor shrinks, although the cart named the customer and a
    // bonus sum.
    EXPECT_DOUBLE_EQ(varokan::testing::bonus_of(db(), "c1"), 5.0);
    // The customer, the bonus and the discount must be gone too, or the next sale would inherit
    // them.
    EXPECT_TRUE(till().cart_customer.is_null());
    EXPECT_DOUBLE_EQ(till().cart_bonus, 0.0);
    EXPECT_TRUE(!till().cart().discount);
}

TEST_F(ReturnRecording, WeighedGoodsComeBackByTheirExactQuantityAndCostsFollowTheProduct) {
    const std::string cheese = varokan::testing::add_product_with(
        db(), Record{{"name", "Pendir"}, {"price", 10.0}, {"unit", "kq"}},
        Record{{"stock", 3}, {"cost", 6.0}});
    ASSERT_TRUE(till()._add_to_cart(cheese, Record(1.25)));
    ASSERT_TRUE(till()._add_to_cart(shirt));
    // The two lines take the two roads to a cost: the shirt's record has none, so the stored 7.50
    // is used, while the cheese's 6.50 wins over the stored 6.00.
    till().cart().lines[1].product.record.erase("cost");  // a record that carries no cost
    till().cart().lines[0].product.record["cost"] = 6.5;  // the cart's record names its own
    // 1.25 × 10.00 + 12.00 = 24.50.
    answer(payment_of("Nəğd", 24.5, 0.0));
    till()._return_cart();
    const Records lines = lines_of(the_return());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_DOUBLE_EQ(number_of(lines[0]["quantity"]), -1.25);
    EXPECT_DOUBLE_EQ(number_of(lines[0]["cost"]), 6.5);
    EXPECT_DOUBLE_EQ(number_of(lines[1]["cost"]), 7.5) << "the product's stored cost";
    // The stock of 3 grows by 1.25 with no rounding to whole pieces.
    EXPECT_DOUBLE_EQ(stock_of(db(), cheese), 4.25);
}

TEST_F(ReturnRecording, AStoreRefusalIsOneWarningAndTheCartStays) {
    const std::string gold = varokan::testing::add_product_with(
        db(), Record{{"name", "Qızıl külçə"}, {"price", 6e8}}, Record{{"stock", 5}});
    ASSERT_TRUE(
        till()._add_to_cart(gold, Record(2.0)));  // 1.2 billion: more than one sale may hold
    // The answer equals the cart's total, so the refusal comes from the store's limit and not from
    // the check of the amount paid back.
    answer(payment_of("Nəğd", 1.2e9, 0.0));
    till()._return_cart();
    EXPECT_EQ(
        dialogs->messages,
        Texts{"warning|Qaytarma|Məbləğ düzgün deyil: ən çoxu 1000000000 ₼ ola bilər"});
    EXPECT_EQ(sales(), 0u);
    EXPECT_TRUE(audit_rows(AUDIT).empty());
    EXPECT_EQ(till().cart().size(), 1u);
    EXPECT_TRUE(desk.receipts_shown.empty());
}

// The cart is worth 20.00 and no discount rule comes with the answer, so 15.00 cannot be
// explained. The return stops before the store is asked to write.
TEST_F(ReturnRecording, AnAnswerThatPaysBackAnotherAmountIsRefused) {
    shirt_and_cap();
    answer(payment_of("Nəğd", 15.0, 0.0));
    till()._return_cart();
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0],
              "warning|Qaytarma|Qaytarılan məbləğ (15.00 ₼) qaytarılacaq məbləğə (20.00 ₼) "
              "uyğun deyil");
    EXPECT_EQ(sales(), 0u);
    EXPECT_EQ(till().cart().size(), 2u);
}

TEST_F(ReturnRecording, AReturnTriedAgainAfterALostAnswerIsRecordedOnce) {
    const std::string path = db().db_path();
    // The first store is released before another is opened on the same file; the shift and the
    // goods live in that file and so carry over.
    window->replace_store(nullptr);
    auto lan = std::make_unique<LostAnswerStore>("market", path);
    // Kept for setting the flag later, since ownership passes to the window on the next line but
    // one.
    LostAnswerStore* lost = lan.get();
    window->replace_store(std::move(lan));
    open_pos();
    shirt_and_cap();
    const double before = stock_of(db(), shirt);
    lost->lose_next = true;
    answer(payment_of("Nəğd", 20.0, 0.0));
    // The connection error passes through _return_cart to the caller, and by then the sale has
    // been stored.
    EXPECT_THROW(till()._return_cart(), CallError);
    EXPECT_EQ(till().cart().size(), 2u) << "the till cannot tell whether it was recorded";
    // Pressed again with the same cart and answer; this must find the sale already written and
    // finish it, not add a second.
    till()._return_cart();
    EXPECT_EQ(sales(), 1u);
    // Up by one, not two: the repeat moves no stock either.
    EXPECT_DOUBLE_EQ(stock_of(db(), shirt), before + 1);
    EXPECT_TRUE(till().cart().empty());
    // The first try broke off before its receipt, so the one shown belongs to the repeat.
    EXPECT_EQ(desk.receipts_shown.size(), 1u);
}

// ----- The whole road through the real dialogs -----

class ReturnRoad : public PosTest {
  protected:
    // No till factory is set, so the payment and seller dialogs are the real ones. The sellers are
    // saved before the page opens.
    void SetUp() override {
        PosTest::SetUp();
        window->fake_desk = &desk;
        store().save_sellers(Record::array({"Leyla Həsənova", "Murad"}));
        open_shift();
        open_pos();
    }
    // A click in the middle of segment `value` of `seg`.
    void click(ui::SegmentedButton* seg, const std::string& value) {
        const auto& values = seg->values();
        const int i =
            static_cast<int>(std::find(values.begin(), values.end(), value) - values.begin());
        // A value that is not there gives an index equal to the size; the check leaves before a
        // span is asked for it.
        ASSERT_LT(i, static_cast<int>(values.size())) << value;
        const auto [from, to] = seg->segment_span(i);
        // Press and release are both sent, at the middle of the segment's span, as a real mouse
        // would.
        for (const char* ev : {"<ButtonPress-1>", "<ButtonRelease-1>"})
            ui::Tk::get().call(
                {"event", "generate", seg->path(), ev, "-x", (from + to) / 2, "-y", 10});
        loop::settle();
    }
    // Windows already closed can still be among the children, so exists() is asked before the
    // title is read.
    ui::Toplevel* window_titled(const std::string& title) {
        for (ui::Toplevel* w : all<ui::Toplevel>(window.get()))
            if (w->exists() && w->title() == title) return w;
        return nullptr;
    }
    varokan::testing::FakeDesk desk;
};

TEST_F(ReturnRoad, F9TheDiscountTheCardAndTheSellerChosenAsTheCashierDoes) {
    scan("4760001000028");  // Süd 1 L 2.35
    scan("4760001000035");  // Çay 3.90
    const double milk_before = stock_of(db(), milk);
    bool paid = false, seller_asked = false;
    // Scheduled before F9 is pressed, because the payment dialog holds the key's handler until it
    // is closed.
    ui::Tk::get().after(300, [&] {
        ui::Toplevel* w = window_titled("Qaytarma");
        ASSERT_NE(w, nullptr);
        paid = true;
        // The discount switch is recognised by its starting value, as the dialog may hold other
        // segmented buttons.
        for (ui::SegmentedButton* s : all<ui::SegmentedButton>(w))
            if (s->get() == "Endirimsiz") click(s, "20%");
        loop::wait(150);
        loop::screenshot("return_road_payment", w->path());
        press_key(w->path(), "k");
        // The seller's answer is set up before Return is pressed below, since that key leads on to
        // a second dialog which also waits. The order cannot be turned round.
        ui::Tk::get().after(300, [&] {
            ui::Toplevel* s = window_titled("Qaytarma — satıcı");
            ASSERT_NE(s, nullptr);
            seller_asked = true;
            till()._ret_seller_dlg.menu->set("Leyla Həsənova");
            loop::wait(150);
            loop::screenshot("return_road_seller", s->path());
            press_key(s->path(), "Return");
        });
        press_key(w->path(), "Return");
    });
    press_key(window->path(), "F9");
    loop::settle();
    // The checks inside the timers do not run at all if a timer never fires, so the flags prove
    // that both dialogs were met.
    EXPECT_TRUE(paid);
    EXPECT_TRUE(seller_asked);

    const Record r = db().conn().query_one("SELECT * FROM sales LIMIT 1");
    EXPECT_EQ(r["payment_method"], "Kart");
    EXPECT_DOUBLE_EQ(number_of(r["total"]), -5.0);  // 6.25 less 20%
    EXPECT_DOUBLE_EQ(number_of(r["card_part"]), -5.0);
    // 20% of 6.25 is 1.25, recorded with a minus like the other amounts, which leaves the 5.00
    // paid back by card.
    EXPECT_DOUBLE_EQ(number_of(r["cart_discount"]), -1.25);
    EXPECT_EQ(r["seller"], "Leyla Həsənova");
    EXPECT_DOUBLE_EQ(stock_of(db(), milk), milk_before + 1);
    EXPECT_TRUE(till().cart().empty());
    EXPECT_EQ(desk.receipts_shown.size(), 1u);
    EXPECT_TRUE(desk.drawer_openings.empty());
    EXPECT_EQ(audit_rows(AUDIT).size(), 1u);
}

}  // namespace
}  // namespace varokan::app::pos_test
