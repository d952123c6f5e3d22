// Checkout on the retail till, with a payment dialog that answers from the test: the sale
// recorded in the database for every way of paying, the bonus and the customer chosen in
// the dialog, deposits and gift cards paying first, the refusals before the dialog, a
// second press while one checkout runs, and the pay keys, captions and method buttons.
#include <deque>

#include "app/look/colors.h"
#include "store/clock.h"
#include "store/errors.h"
#include "store/pricing.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

using varokan::testing::count_rows;
using varokan::testing::run_sql;

// Gives each test an open shift and an opened sale page, with a till whose payment dialog is
// replaced by a function of the test. The requests the dialog would have been given are kept in
// pay().requests.
class Checkout : public PosTest {
  protected:
    void SetUp() override {
        // Set before the base SetUp, so that the till created from then on is the scripted one;
        // pay() depends on that.
        pos_test_till = make_scripted_pay_till;
        PosTest::SetUp();
        open_shift();
        open_pos();
    }
    void TearDown() override {
        PosTest::TearDown();
        // Cleared last, once the base has taken everything down, so that the scripted till does
        // not carry over to tests of other fixtures.
        pos_test_till = nullptr;
    }
    // The cast is to a reference, so a till of another kind throws std::bad_cast instead of giving
    // a null pointer.
    ScriptedPayTill& pay() { return dynamic_cast<ScriptedPayTill&>(till()); }
    // Süd 2.35 and Çay 3.90: 6.25.
    void milk_and_tea() {
        // Adds to whatever the cart holds. A test that loops must have sold or cleared the earlier
        // goods first, or the sum is no longer 6.25.
        ASSERT_TRUE(till()._add_to_cart(milk));
        ASSERT_TRUE(till()._add_to_cart(tea));
    }
    // The limit is written straight to the table and only when one is given. The record is read
    // back afterwards, so it carries the limit, but it is a snapshot: later changes in the
    // database do not show in it.
    Record customer(const std::string& id, double bonus, const Record& limit = nullptr) {
        varokan::testing::insert_customer(db(), id, "Aysel Məmmədova", Record{{"bonus", bonus}});
        if (!limit.is_null()) run_sql(db(), "UPDATE customers SET credit_limit = ? WHERE id = ?", {limit, id});
        return store().get_customer(id);
    }
    // The one sale recorded, read back from the store.
    Record the_sale() {
        // The list gives the id and get_sale then reads the sale with its items. No sale at all
        // fails the check and returns a null record, so the caller's checks fail too instead of
        // indexing an empty list.
        const Records sales = store().query_sales();
        EXPECT_EQ(sales.size(), 1u);
        return sales.empty() ? Record() : store().get_sale(sales[0]["id"]);
    }
    // The answer of the dialog: `paid` whatever it was asked.
    void answer(const PaymentResult& paid) {
        // `paid` is captured by copy, because the answer is called long after this method has
        // returned.
        pay().answer = [paid](const PaymentRequest&) { return paid; };
    }
    // One piece, reserved until far in the future so that it counts as active, with the deposit
    // taken in cash in the present shift. It needs an open shift, whose id is stored with the
    // reservation.
    std::string reserve(const std::string& pid, double deposit) {
        return store().reserve_create(pid, 1, "Aynur", "", deposit, "Nəğd", "2099-01-01", "", nullptr,
                                      window->access()._my_shift()["id"], "Aysel Quliyeva", "admin1");
    }
    // The cart line of `pid` takes reservation `rid`, as the reserved-goods warning does.
    void take_reservation(const std::string& pid, const std::string& rid) {
        // Marks lines that are already in the cart, so the goods must be added before this is
        // called; with no line of `pid` nothing happens.
        for (CartLine& line : till().cart().lines)
            if (line.product.id == pid) line.rest["res"] = Record::array({rid});
    }
};

TEST_F(Checkout, EachWayOfPayingIsRecordedWithItsParts) {
    struct Case {
        std::string what;
        PaymentResult paid;
        bool with_customer;
        double cash, card, credit;
    };
    // The amounts given to payment_of are the cash part and the card part, in that order; given,
    // change, credit and bonus are set on the result afterwards.
    PaymentResult cash = payment_of("Nəğd", 6.25, 0.0);
    // The customer hands over 10.00 and gets 3.75 back; the sale must record the 6.25 that stays
    // in the till, not the 10.00.
    cash.given = 10.0;
    cash.change = 3.75;
    PaymentResult credit = payment_of("Nisyə", 2.0, 0.0);
    // 2.00 in cash and 4.25 on credit make up the 6.25 due.
    credit.credit = 4.25;
    const std::vector<Case> cases = {
        {"cash with change", cash, false, 6.25, 0.0, 0.0},
        {"card", payment_of("Kart", 0.0, 6.25), false, 0.0, 6.25, 0.0},
        {"card to card", payment_of("Kartdan karta", 0.0, 6.25), false, 0.0, 6.25, 0.0},
        {"mixed", payment_of("Qarışıq", 4.0, 2.25), false, 4.0, 2.25, 0.0},
        {"credit", credit, true, 2.0, 0.0, 4.25},
    };
    const Record aysel = customer("c1", 0.0, 100.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The sales of the pass before are removed, because the_sale expects to find exactly one.
        run_sql(db(), "DELETE FROM sale_items");
        run_sql(db(), "DELETE FROM sales");
        milk_and_tea();
        // A customer is set for the credit case alone; the other sales must be stored with a null
        // customer_id.
        if (c.with_customer) till().cart_customer = aysel;
        answer(c.paid);
        till()._checkout();
        const Record sale = the_sale();
        EXPECT_EQ(sale["payment_method"], payment_method_text(c.paid.method));
        EXPECT_DOUBLE_EQ(number_of(sale["total"]), 6.25);
        EXPECT_DOUBLE_EQ(number_of(sale["cash_part"]), c.cash);
        EXPECT_DOUBLE_EQ(number_of(sale["card_part"]), c.card);
        EXPECT_DOUBLE_EQ(number_of(sale["credit_part"]), c.credit);
        EXPECT_EQ(sale["customer_id"], c.with_customer ? Record("c1") : Record());
        EXPECT_EQ(sale["items"].size(), 2u);
        // A recorded sale empties the cart, which is why the next pass can add the same goods
        // without clearing it.
        EXPECT_TRUE(till().cart().empty());
        EXPECT_EQ(till().checkout().payment_var, payment_method_text(c.paid.method));
    }
    // The credit case comes last, so its sale is not deleted by a later pass, and 6.25 less the
    // 2.00 paid in cash is the whole debt.
    EXPECT_DOUBLE_EQ(store().customer_debt("c1"), 4.25);
}

TEST_F(Checkout, TheDialogIsGivenTheDueAndTheBonusItChoseIsRecorded) {
    // With the credit setting on, the request carries the credit context checked below.
    store().set_meta("pos_credit", "1");
    milk_and_tea();
    const Record aysel = customer("c1", 10.0, 50.0);
    till().cart_customer = aysel;
    // The answer works as the dialog does: it asks the request what is due after a bonus of 2.00
    // and pays just that by card. The most allowed is 6.25, as the balance of 10.00 is above the
    // total.
    pay().answer = [](const PaymentRequest& r) -> std::optional<PaymentResult> {
        // The bonus row's figures: the whole total may go on bonus, the rest is due.
        EXPECT_DOUBLE_EQ(r.bonus->max_fn(Record{{"id", "c1"}, {"bonus", 10.0}}), 6.25);
        EXPECT_DOUBLE_EQ(r.bonus->recalc(2.0), 4.25);
        PaymentResult paid = payment_of("Kart", 0.0, r.bonus->recalc(2.0));
        paid.bonus = 2.0;
        return paid;
    };
    till().checkout()._checkout_with(std::string("Kart"));
    ASSERT_EQ(pay().requests.size(), 1u);
    const PaymentRequest& r = pay().requests[0];
    EXPECT_DOUBLE_EQ(r.total, 6.25);
    EXPECT_EQ(r.initial, std::optional<std::string>("Kart"));
    ASSERT_TRUE(r.credit);
    EXPECT_EQ(r.credit->cust["id"], "c1");
    EXPECT_EQ(r.credit->limit, std::optional<double>(50.0));
    ASSERT_TRUE(r.bonus);
    // No bonus was on the cart before the dialog, so the 2.00 can only have come from the result.
    EXPECT_DOUBLE_EQ(r.bonus->cur, 0.0);
    const Record sale = the_sale();
    // The total of the sale is stored after the bonus: 6.25 - 2.00 = 4.25, with the bonus kept in
    // its own field.
    EXPECT_DOUBLE_EQ(number_of(sale["total"]), 4.25);
    EXPECT_DOUBLE_EQ(number_of(sale["bonus_used"]), 2.0);
    EXPECT_DOUBLE_EQ(number_of(sale["card_part"]), 4.25);
    EXPECT_EQ(sale["customer_id"], "c1");
    // 10.00 less the 2.00 used leaves 8.00; the sale may earn new bonus, so the amount stored with
    // it is added instead of being fixed here.
    EXPECT_DOUBLE_EQ(number_of(store().get_customer("c1")["bonus"]),
                     8.0 + number_of(sale["bonus_earned"]));
}

TEST_F(Checkout, ACustomerPickedInTheDialogBecomesTheSalesCustomer) {
    milk_and_tea();
    const Record aysel = customer("c1", 0.0);
    // The customer is put on the till while the checkout is already waiting for the dialog, so the
    // checkout has to read it after the answer. Taken before the dialog, the customer would be
    // missing and the debt would belong to nobody.
    pay().answer = [&](const PaymentRequest& r) -> std::optional<PaymentResult> {
        till().cart_customer = aysel;
        PaymentResult paid = payment_of("Nisyə", 0.0, 0.0);
        paid.credit = r.total;
        return paid;
    };
    till()._checkout();
    EXPECT_EQ(the_sale()["customer_id"], "c1");
    EXPECT_DOUBLE_EQ(store().customer_debt("c1"), 6.25);
}

TEST_F(Checkout, RefusalsAndCancelRecordNothingAndKeepTheCart) {
    // `arrange` runs once the goods are in the cart. `dialogs_opened` tells a refusal before the
    // dialog (0) from one after it (1), and `message` is compared as a prefix, so a case may leave
    // out the end of the text.
    struct Case {
        std::string what;
        std::function<void()> arrange;
        size_t dialogs_opened;
        std::string message;  // "" none
    };
    const std::vector<Case> cases = {
        {"cancelled", [&] { pay().answer = [](const PaymentRequest&) { return std::nullopt; }; }, 1, ""},
        {"paid amount not the due", [&] { answer(payment_of("Nəğd", 5.0, 0.0)); }, 1,
         "error|Satış|Ödəniş məbləği (5.00 ₼) ödəniləcək məbləğə (6.25 ₼) uyğun deyil"},
        {"discount above the cashier's limit",
         [&] {
             // The sign-in outlasts this case, and the new user gets a shift of their own, so that
             // the refusal is about the discount and not about a missing shift.
             sign_in_cashier();
             store().open_shift("kassir1", "Leyla Məmmədova", 0.0);
             till().cart().discount = discount_rule_of(Record{{"type", "percent"}, {"value", 50}});
         },
         0, "warning|Endirim limiti|"},
        {"shift closed", [&] { run_sql(db(), "UPDATE shifts SET status = 'closed'"); }, 0,
         "warning|Növbə bağlıdır|Satış üçün əvvəlcə növbəni açın."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        milk_and_tea();
        // A copy taken before `arrange`. The cart's discount is not part of the lines, so the case
        // that sets one can still be compared.
        const Cart before = till().cart().lines;
        pay().requests.clear();
        dialogs->messages.clear();
        c.arrange();
        till()._checkout();
        EXPECT_EQ(count_rows(db(), "sales"), 0);
        EXPECT_EQ(pay().requests.size(), c.dialogs_opened);
        EXPECT_EQ(till().cart().lines, before);
        if (c.message.empty()) {
            EXPECT_TRUE(dialogs->messages.empty());
        } else {
            ASSERT_EQ(dialogs->messages.size(), 1u);
            // rfind with position 0 looks for the text at the very start only, so this is a prefix
            // check.
            EXPECT_EQ(dialogs->messages[0].rfind(c.message, 0), 0u) << dialogs->messages[0];
        }
        // A refused checkout keeps the goods, so they are removed by hand along with the discount;
        // otherwise the next pass would start with both.
        till().cart().lines.clear();
        till().cart().discount.reset();
    }
}

TEST_F(Checkout, ASecondPressWhileOneRunsRecordsNothingMore) {
    milk_and_tea();
    // The inner calls run while the outer checkout is still on the stack. If they were let through
    // they would ask this same answer again and never come to an end, so they have to return
    // before the dialog.
    pay().answer = [&](const PaymentRequest& r) -> std::optional<PaymentResult> {
        // The pay key and a method button pressed again while the dialog waits.
        till()._checkout();
        till().checkout()._checkout_with(std::string("Kart"));
        return payment_of("Nəğd", r.total, 0.0);
    };
    till()._checkout();
    EXPECT_EQ(pay().requests.size(), 1u);
    EXPECT_EQ(count_rows(db(), "sales"), 1);
    // The next sale checks out again.
    milk_and_tea();
    // The guard must be lifted once the first sale is through. The same answer is used, so the
    // extra presses are tried and refused here too.
    till()._checkout();
    EXPECT_EQ(count_rows(db(), "sales"), 2);
}


// The text kept in the search after a pick belongs to that sale: typed again after the
// sale it is a new search, so the space bar as pay key types its blank instead of paying.
TEST_F(Checkout, ASaleForgetsTheKeptSearchSoTheSameTextTypedAgainIsASearch) {
    window->settings["pos_pay_key"] = "Space";
    page()->search_var->set("süd");
    // The pick leaves the typed text in the search and remembers it in _pos_kept_q, the state that
    // the sale has to clear.
    till()._pos_pick(milk);
    ASSERT_EQ(till().scan()._pos_kept_q, "süd");
    till()._checkout();
    ASSERT_EQ(count_rows(db(), "sales"), 1);
    EXPECT_EQ(till().scan()._pos_kept_q, "");
    EXPECT_EQ(page()->search_var->get(), "");

    // The cart needs goods again: with an empty cart the space bar could not pay, and the check
    // for a second checkout would prove nothing.
    ASSERT_TRUE(till()._add_to_cart(tea));
    page()->search_var->set("süd");
    const std::string entry = page()->search_entry->entry_path();
    loop::give_focus(entry);
    // The cursor goes to the end, so that the blank lands after the text and the search reads "süd
    // ".
    page()->search_entry->icursor("end");
    tk({"event", "generate", entry, "<KeyPress>", "-keysym", "space"});
    loop::settle();
    EXPECT_EQ(pay().requests.size(), 1u) << "no second checkout";
    EXPECT_EQ(count_rows(db(), "sales"), 1);
    EXPECT_EQ(page()->search_var->get(), "süd ");
}
TEST_F(Checkout, TheSameSaleTriedAgainKeepsItsIdSoTheStoreAnswersTheStoredOne) {
    // Both records have the same total and differ in their items, so the id has to follow the
    // goods and not just the sum.
    const Record one = Record{{"items", Record::array({1})}, {"total", 6.25}};
    const Record two = Record{{"items", Record::array({2})}, {"total", 6.25}};
    const std::string first = till().checkout()._checkout_sale_id(one);
    EXPECT_EQ(till().checkout()._checkout_sale_id(one), first);
    EXPECT_NE(till().checkout()._checkout_sale_id(two), first);
    // A refused try and its repeat go under one id; the recorded sale ends it.
    milk_and_tea();
    // Without a customer the store refuses credit, a simple way to make a checkout fail after the
    // sale has been given its id.
    till().cart_customer = nullptr;
    pay().answer = [](const PaymentRequest& r) -> std::optional<PaymentResult> {
        PaymentResult paid = payment_of("Nisyə", 0.0, 0.0);
        paid.credit = r.total;
        return paid;
    };
    till()._checkout();  // credit without a customer: the store refuses
    const std::string tried = till().checkout()._co_pending_id;
    ASSERT_FALSE(tried.empty());
    till()._checkout();
    // The goods are unchanged, so the second try reuses the id. If the first try had been stored
    // after all, the repeat would meet that sale instead of adding another.
    EXPECT_EQ(till().checkout()._co_pending_id, tried);
    // Only the way of paying changes here, and the id stays: the payment does not make it another
    // sale.
    answer(payment_of("Nəğd", 6.25, 0.0));
    till()._checkout();
    EXPECT_EQ(the_sale()["id"], tried) << "the sale tried before was paid in cash now";
    // With the sale recorded the id is let go, so the next sale cannot be taken for a repeat of
    // this one.
    EXPECT_TRUE(till().checkout()._co_pending_id.empty());
    // Other goods are another sale.
    milk_and_tea();
    pay().answer = [](const PaymentRequest& r) -> std::optional<PaymentResult> {
        PaymentResult paid = payment_of("Nisyə", 0.0, 0.0);
        paid.credit = r.total;
        return paid;
    };
    till()._checkout();
    const std::string again = till().checkout()._co_pending_id;
    // One more product changes the items, so the id kept from the refused try no longer fits and a
    // new one is given.
    ASSERT_TRUE(till()._add_to_cart(plov));
    till()._checkout();
    EXPECT_NE(till().checkout()._co_pending_id, again);
}

TEST_F(Checkout, DepositsPayFirstAndAnExcessIsToldAfterTheSale) {
    // `dialog` says whether anything is left to ask payment for, `prepaid` is the part of the
    // deposit that paid, and `returned` is the part owed back to the customer.
    struct Case {
        std::string what;
        double deposit;
        bool dialog;
        double due, prepaid, returned;
        std::string notice;  // "" none
    };
    // A deposit of 2.00 leaves 6.25 - 2.00 = 4.25 for the dialog. One of 10.00 covers the whole
    // 6.25, so no dialog opens, and 10.00 - 6.25 = 3.75 goes back in cash. The reservation is for
    // milk alone, yet its deposit pays for the whole cart.
    const std::vector<Case> cases = {
        {"part of the price", 2.0, true, 4.25, 2.0, 0.0, ""},
        {"more than the price", 10.0, false, 0.0, 6.25, 3.75,
         "info|Bron|Beh malın qiymətindən çoxdur.\n\nMüştəriyə 3.75 ₼ nağd qaytarın."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run_sql(db(), "DELETE FROM sale_items");
        run_sql(db(), "DELETE FROM sales");
        pay().requests.clear();
        dialogs->messages.clear();
        const std::string rid = reserve(milk, c.deposit);
        // Asked for again after the reservation is stored and before the checkout, which needs to
        // find the deposit by the reservation's id.
        till()._res_map(true);
        milk_and_tea();
        take_reservation(milk, rid);
        till()._checkout();
        // A due of zero skips the payment dialog altogether.
        ASSERT_EQ(pay().requests.size(), c.dialog ? 1u : 0u);
        if (c.dialog) {
            EXPECT_DOUBLE_EQ(pay().requests[0].total, c.due);
        }
        const Record sale = the_sale();
        EXPECT_DOUBLE_EQ(number_of(sale["prepaid_part"]), c.prepaid);
        // The scripted till pays in cash when the test sets no answer, so the cash part equals
        // what was due after the deposit.
        EXPECT_DOUBLE_EQ(number_of(sale["cash_part"]), c.due);
        const Record r = db().conn().query_one("SELECT * FROM reservations WHERE id = ?", {rid});
        EXPECT_EQ(r["status"], "sold");
        EXPECT_DOUBLE_EQ(number_of(r["returned"]), c.returned);
        // The notice comes a moment after the sale. The wait is made in both cases, so that a
        // notice that should not come would be caught as well.
        loop::wait(350);
        EXPECT_EQ(dialogs->messages, c.notice.empty() ? Texts{} : Texts{c.notice});
    }
}

TEST_F(Checkout, ABonusCanNeverTurnADepositIntoCash) {
    const std::string rid = reserve(milk, 2.0);
    till()._res_map(true);
    milk_and_tea();
    take_reservation(milk, rid);
    till().cart_customer = customer("c1", 100.0);
    // The balance of 100.00 could pay all of 6.25. Then the 2.00 deposit would have nothing left
    // to pay, would count as excess and be returned in cash. So the row must stop at 6.25 - 2.00 =
    // 4.25.
    pay().answer = [](const PaymentRequest& r) -> std::optional<PaymentResult> {
        // The cashier takes all the bonus the row offers.
        const double most = r.bonus->max_fn(Record{{"id", "c1"}, {"bonus", 100.0}});
        EXPECT_DOUBLE_EQ(most, 4.25) << "the total less the deposit";
        // recalc(4.25) gives 0, so the sale is paid by bonus and deposit alone and no cash is
        // recorded.
        PaymentResult paid = payment_of("Nəğd", r.bonus->recalc(most), 0.0);
        paid.bonus = most;
        return paid;
    };
    till()._checkout();
    const Record sale = the_sale();
    EXPECT_DOUBLE_EQ(number_of(sale["bonus_used"]), 4.25);
    EXPECT_DOUBLE_EQ(number_of(sale["prepaid_part"]), 2.0);
    EXPECT_DOUBLE_EQ(number_of(sale["cash_part"]), 0.0);
    // Long enough for the delayed notice about an excess deposit to appear if there were one.
    loop::wait(350);
    EXPECT_TRUE(dialogs->messages.empty()) << "no deposit to hand back";
}

TEST_F(Checkout, AGiftCardPaysAndItsBalanceIsShownAfterTheSale) {
    run_sql(db(), "INSERT INTO gift_cards(code, nominal, balance, status, created_at) "
                  "VALUES ('GC-1', 50, 50, 'sold', '2025-01-01T10:00:00')");
    milk_and_tea();
    // The card is put on the cart as the store returns it, before the checkout, so its balance
    // counts in the due: 50.00 covers 6.25 and nothing is left to ask.
    till()._cart_gift_take(store().gift_get("GC-1"));
    till()._checkout();
    EXPECT_TRUE(pay().requests.empty()) << "the card pays it all";
    const Record sale = the_sale();
    EXPECT_DOUBLE_EQ(number_of(sale["gift_part"]), 6.25);
    // 50.00 - 6.25 = 43.75: the store lowers the balance as it records the sale.
    EXPECT_DOUBLE_EQ(number_of(store().gift_get("GC-1")["balance"]), 43.75);
    // The card leaves the cart with the sale, so the next customer's goods are not charged to it.
    EXPECT_TRUE(till().till_state().cart_gift.is_null());
    // The message is scheduled, not shown at once, so the timer is checked first and the text
    // after the wait.
    EXPECT_EQ(window->times_scheduled("_gift_paid_flash"), 1);
    loop::wait(450);
    EXPECT_EQ(text_of(page()->scan_msg), "🎁 Hədiyyə kartından 6.25 ₼ ödənildi • kartda qalıb: 43.75 ₼");
}

TEST_F(Checkout, ACouponsCodeGoesWithTheSale) {
    milk_and_tea();
    // The coupon travels inside the discount rule. The checkout must send it both as a field of
    // its own and within the rule; no sale is recorded in this test, only the data for one is
    // built.
    till().cart().discount = discount_rule_of(Record{{"type", "percent"}, {"value", 5}, {"coupon", "AD-123"}});
    const CheckoutSums sums = till().checkout()._checkout_sums(0.0);
    const Record extra = till().checkout()._checkout_extra(sums, payment_of("Nəğd", sums.due, 0.0));
    EXPECT_EQ(extra["coupon"], "AD-123");
    EXPECT_EQ(extra["cart_discount_rule"]["coupon"], "AD-123");
}

// ----- pay keys, captions and method buttons -----

TEST_F(Checkout, PayKeysAndCaptions) {
    struct Case {
        Record stored;
        std::string key, label;
    };
    // An unset or empty key falls back to F5, and so does F9, which is not accepted as a pay key.
    // The label differs from the key where the key's name would mean little to a cashier, as with
    // "Num +".
    const std::vector<Case> cases = {
        {nullptr, "F5", "F5"},   {"", "F5", "F5"},         {"F9", "F5", "F5"},
        {"F4", "F4", "F4"},      {"F12", "F12", "F12"},    {"KP_Add", "KP_Add", "Num +"},
        {"Space", "Space", "Boşluq"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        window->settings["pos_pay_key"] = c.stored;
        EXPECT_EQ(till().checkout()._pay_key(), c.key);
        EXPECT_EQ(till().checkout()._pay_key_label(), c.label);
    }
    window->settings["pos_pay_key"] = "KP_Add";
    // The caption is written when the page is built, so the views are invalidated for the button
    // to show the new key.
    window->_invalidate_views();
    open_pos();
    EXPECT_EQ(text_of(page()->checkout_btn), "✔  SATIŞ   (Num +)");
}

TEST_F(Checkout, TheGiftKeyNeverTakesASalePastTheRegister) {
    store().set_meta("pos_gift_key", "F12");
    // The till keeps the gift key it has read; the reset makes it read the setting just stored.
    till()._gift_key_v.reset();
    window->settings["pos_pay_key"] = "F4";
    milk_and_tea();
    // F12 could itself be a pay key, but the key in force is F4. Go lets the press travel on to
    // other handlers, while Break below ends it, because that press was used to pay.
    EXPECT_EQ(till()._pay_key_hit("F12"), ui::Flow::Go);
    EXPECT_TRUE(pay().requests.empty());
    EXPECT_EQ(count_rows(db(), "sales"), 0);
    EXPECT_EQ(till()._pay_key_hit("F4"), ui::Flow::Break);
    EXPECT_EQ(pay().requests.size(), 1u);
}

TEST_F(Checkout, TheMethodListOffersCreditLastWhenCreditIsOn) {
    for (const char* on : {"0", "1"}) {
        store().set_meta("pos_credit", on);
        std::vector<std::string> methods;
        // Method and title are joined because they differ: the method is the value stored with the
        // sale, "Nəğd", and the title is the caption, "Nağd".
        for (const auto& m : till().checkout()._pos_pay_methods()) methods.push_back(m.method + "/" + m.title);
        std::vector<std::string> want = {"Nəğd/Nağd", "Kart/Kart", "Kartdan karta/KA"};
        if (std::string(on) == "1") want.push_back("Nisyə/Nisyə");
        EXPECT_EQ(methods, want);
    }
}

TEST_F(Checkout, TheChosenMethodsButtonIsMarked) {
    // The method buttons exist in some layouts only, so one that has them is set. There are three,
    // as credit is off.
    set_layout("dock");
    window->_invalidate_views();
    open_pos();
    ASSERT_EQ(page()->pay_buttons.size(), 3u);
    // Choosing a method this way marks it and nothing more; pressing the button, as done at the
    // end, also starts the checkout.
    till().checkout()._set_payment("Kart");
    EXPECT_EQ(till().checkout().payment_var, "Kart");
    // The loop goes over all three buttons, so it also catches a second one left marked.
    for (const auto& [method, b] : page()->pay_buttons) {
        SCOPED_TRACE(method);
        const bool chosen = method == "Kart";
        EXPECT_EQ(b->cget("fg_color"), chosen ? COLOR_EMERALD : window->look()._bg());
        EXPECT_EQ(b->cget("text_color"), chosen ? std::string("#ffffff") : window->look()._muted());
        EXPECT_EQ(b->cget("hover_color"), chosen ? COLOR_EMERALD_HOVER : window->look()._border());
    }
    // A method button checks out with its method.
    milk_and_tea();
    // The method reaches the dialog as its starting choice; the scripted answer still decides how
    // the sale is paid.
    page()->pay_buttons["Kartdan karta"]->invoke();
    ASSERT_EQ(pay().requests.size(), 1u);
    EXPECT_EQ(pay().requests[0].initial, std::optional<std::string>("Kartdan karta"));
    EXPECT_EQ(till().checkout().payment_var, "Kartdan karta");
}

class CheckoutPictures : public Checkout {
  protected:
    // Done here and not at the end of a test, so that the light mode comes back even when an
    // assertion ends the test early.
    void TearDown() override {
        ui::set_appearance_mode("light");
        Checkout::TearDown();
    }
};

// The payment-method buttons with "Kart" marked, in the layouts that have them.
TEST_F(CheckoutPictures, MarkedMethodButtons) {
    for (const char* mode : {"light", "dark"}) {
        for (const char* layout : {"dock", "col", "big"}) {
            ui::set_appearance_mode(mode);
            set_layout(layout);
            window->_invalidate_views();
            open_pos();
            // The cart outlives the rebuilt page, so it is emptied to have the same two lines in
            // each picture.
            till().cart().lines.clear();
            milk_and_tea();
            // Marked after open_pos, because the buttons were made anew with the page.
            till().checkout()._set_payment("Kart");
            loop::wait(150);
            picture(std::string("checkout_marked_") + layout + "_" + mode);
        }
    }
}

// ----- credit context, bonus lines and the cart's bonus prompt -----

TEST_F(Checkout, TheCreditContextFollowsTheCustomerAndTheCreditSetting) {
    // The limit of 80 is the old value: `held` is read with it and the table is then changed to
    // 120 behind its back.
    customer("c1", 0.0, 80.0);
    store().set_meta("pos_credit", "0");
    EXPECT_FALSE(till().checkout()._credit_ctx(store().get_customer("c1")));
    store().set_meta("pos_credit", "1");
    // No customer yet is not the same as no credit: the context is there with a null customer, so
    // that one can still be picked in the dialog.
    const std::optional<CreditContext> none = till().checkout()._credit_ctx(nullptr);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->cust.is_null());
    EXPECT_FALSE(none->offline);
    // The customer is read afresh: a limit set since the cart took the customer counts.
    const Record held = store().get_customer("c1");
    run_sql(db(), "UPDATE customers SET credit_limit = 120 WHERE id = 'c1'");
    const std::optional<CreditContext> ctx = till().checkout()._credit_ctx(held);
    ASSERT_TRUE(ctx);
    EXPECT_EQ(ctx->cust["id"], "c1");
    EXPECT_DOUBLE_EQ(ctx->debt, 0.0);
    EXPECT_EQ(ctx->limit, std::optional<double>(120.0));
    // A customer the store no longer has: no debt to measure the credit against.
    EXPECT_FALSE(till().checkout()._credit_ctx(Record{{"id", "yox"}, {"debt", 5.0}}));
}

// A store whose answers about credit fail when a test says so.
class CreditFailingStore : public DataStore {
  public:
    using DataStore::DataStore;
    // The flag is looked at on each call, so a test can make one store fail and answer in turn.
    // With the flags down it behaves as a plain DataStore.
    bool pos_credit_on() override {
        if (fail_setting) throw CallError("Server cavab vermir");
        return DataStore::pos_credit_on();
    }
    Record get_customer(const Record& cid) override {
        if (fail_customer) throw CallError("Server cavab vermir");
        return DataStore::get_customer(cid);
    }
    bool fail_setting = false;
    bool fail_customer = false;
};

TEST_F(Checkout, CreditIsNotOfferedWhenTheStoreCannotAnswerForIt) {
    const Record aysel = customer("c1", 0.0, 80.0);
    store().set_meta("pos_credit", "1");
    // Copied before the store is replaced, since the database object it comes from goes with the
    // old store.
    const std::string path = db().db_path();
    // The old store is let go first, so that two stores are not open on one file. The new one
    // opens the same file and finds the customer and the setting written above.
    window->replace_store(nullptr);
    auto owned = std::make_unique<CreditFailingStore>("market", path);
    // Taken before the pointer is moved. The move hands over ownership and leaves the object where
    // it is, so the reference stays good as long as the window keeps this store.
    CreditFailingStore& failing = *owned;
    window->replace_store(std::move(owned));
    window->_invalidate_views();
    open_pos();
    struct Case {
        std::string what;
        bool setting_fails, customer_fails;
        Record cust;
    };
    const std::vector<Case> cases = {
        {"the credit setting unread", true, false, aysel},
        {"the credit setting unread, no customer yet", true, false, nullptr},
        {"the customer's debt and limit unread", false, true, aysel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        failing.fail_setting = c.setting_fails;
        failing.fail_customer = c.customer_fails;
        // The store's error must not leave _credit_ctx: it is turned into "no credit", and the
        // sale can go on with the other methods.
        EXPECT_FALSE(till().checkout()._credit_ctx(c.cust));
        // In the last case the setting itself can be read, so the method may stay in the list;
        // only the context for this customer is missing.
        if (!c.setting_fails) continue;
        EXPECT_FALSE(till().checkout()._pos_credit());
        for (const auto& m : till().checkout()._pos_pay_methods()) EXPECT_NE(m.method, "Nisyə");
    }
    // Both flags go down again to show that a failed answer is not remembered.
    failing.fail_setting = failing.fail_customer = false;
    const std::optional<CreditContext> answered = till().checkout()._credit_ctx(aysel);
    ASSERT_TRUE(answered) << "the same store answering offers credit again";
    EXPECT_EQ(answered->limit, std::optional<double>(80.0));
}

TEST_F(Checkout, BonusLinesReadTheFlagAndCategoryOfEachProduct) {
    till().cart().lines = cart_of(Record::array(
        {Record{{"product", Record{{"id", "a"}, {"price", 2.0}, {"name", "A"}, {"category", "Süd"},
                                   {"bonus_eligible", 0}}},
                {"quantity", 2}},
         Record{{"product", Record{{"id", "b"}, {"price", 1.5}, {"name", "B"}}}, {"quantity", 1}}}));
    // The items are built from the same lines, with no cart discount and no bonus, so the nets are
    // plain price times quantity: 2.00 x 2 = 4.00 and 1.50 x 1.
    const auto [items, totals] = build_sale_items(to_record(till().cart().lines), nullptr, 0.0);
    const Records lines = till().checkout()._bonus_lines(items);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (Record{{"pid", "a"}, {"net", 4.0}, {"qty", 2.0}, {"cat", "Süd"}, {"elig", 0}}));
    // A product without a flag counts as eligible (1) and one without a category gets an empty
    // text, so every line has the same fields.
    EXPECT_EQ(lines[1], (Record{{"pid", "b"}, {"net", 1.5}, {"qty", 1.0}, {"cat", ""}, {"elig", 1}}));
}

TEST_F(Checkout, TheCartsBonusPromptPutsABonusOnAndTakesItOff) {
    // `typed` without a value means the prompt was cancelled, while an empty text means it was
    // confirmed blank, which takes the most allowed.
    struct Case {
        std::string what;
        double balance, bonus_before;
        std::optional<std::string> typed;
        double bonus_after;
        bool asked;
        std::string warning;  // "" none
    };
    // With 50.00 of balance the most is the total, 6.25; with 3.00 it is the balance, so a typed 9
    // becomes 3.00. Blanks around the number are dropped and a comma is read as the decimal point.
    // Only text that is no number brings a warning; zero and cancel leave the cart as it was,
    // silently.
    const std::vector<Case> cases = {
        {"empty takes the most", 50.0, 0.0, "", 6.25, true, ""},
        {"decimal comma", 50.0, 0.0, " 2,5 ", 2.5, true, ""},
        {"above the most is cut", 3.0, 0.0, "9", 3.0, true, ""},
        {"letters", 50.0, 0.0, "abc", 0.0, true, "warning|Bonus|Məbləği rəqəmlə yazın."},
        {"zero", 50.0, 0.0, "0", 0.0, true, ""},
        {"cancelled", 50.0, 0.0, std::nullopt, 0.0, true, ""},
        {"a bonus on the cart is taken off", 50.0, 2.0, "", 0.0, false, ""},
        {"nothing to use: nothing asked", 0.0, 0.0, "", 0.0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The customer is created with the same id in each pass, so the one before has to go
        // first.
        run_sql(db(), "DELETE FROM customers");
        till().cart().lines.clear();
        milk_and_tea();
        till().cart_customer = customer("c1", c.balance);
        till().cart_bonus = c.bonus_before;
        dialogs->prompts.clear();
        dialogs->messages.clear();
        // Where no prompt is expected this answer stays unused. For the bonus of 2.00 already on
        // the cart an empty answer would give 6.25, so ending at 0 shows that the bonus was taken
        // off without asking.
        dialogs->values = {c.typed};
        till().checkout()._toggle_bonus_payment();
        EXPECT_DOUBLE_EQ(till().cart_bonus, c.bonus_after);
        EXPECT_EQ(dialogs->prompts.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(dialogs->messages, c.warning.empty() ? Texts{} : Texts{c.warning});
    }
}

}  // namespace
}  // namespace varokan::app::pos_test
