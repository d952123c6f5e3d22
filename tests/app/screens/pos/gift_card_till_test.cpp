// Gift cards at the retail till: a card made and sold through the store, scanned into the
// search entry, told into an empty cart, applied to a sale as a payment part with the
// share it pays, refused with its reason, replaced by a second card, and paying part of a
// recorded sale with the rest asked of the payment dialog (checked in the database).
#include "store/clock.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/pos/pos_fixture.h"

namespace varokan::app::pos_test {
namespace {

using varokan::testing::run_sql;

class GiftTill : public PosTest {
  protected:
    void SetUp() override {
        pos_test_till = make_scripted_pay_till;
        PosTest::SetUp();
        open_shift();
        store().set_meta("gift_cards", "1");
        open_pos();
    }
    void TearDown() override {
        PosTest::TearDown();
        pos_test_till = nullptr;
    }
    ScriptedPayTill& pay() { return dynamic_cast<ScriptedPayTill&>(till()); }
    // A card of `nominal` made and sold through the store into the user's open shift.
    std::string sold_card(double nominal) {
        const std::string code = varokan::text_of(store().gift_create(nominal, 1, "Aysel Quliyeva")[0]);
        store().gift_sell(code, "Nəğd", "Aynur", "0501234567", nullptr,
                          window->access()._my_shift()["id"], "Aysel Quliyeva");
        return code;
    }
    std::string message() { return text_of(page()->scan_msg); }
    void ring(const std::string& pid, int times = 1) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(till()._add_to_cart(pid));
    }
};

TEST_F(GiftTill, IntoAnEmptyCartTheCardOnlyTellsWhatIsOnIt) {
    const std::string code = sold_card(50);
    scan(code);
    EXPECT_TRUE(till().till_state().cart_gift.is_null());
    const std::string expires = dmy_text(varokan::text_of(store().gift_get(code)["expires"]));
    EXPECT_EQ(message(), "🎁 " + code + " — kartda 50.00 ₼ • bitir: " + expires +
                             ". Malları vurun, sonra kartı oxudun.");
    run_sql(db(), "UPDATE gift_cards SET expires = '' WHERE code = ?", {code});
    scan(code);
    EXPECT_EQ(message(), "🎁 " + code + " — kartda 50.00 ₼ • daimi. Malları vurun, sonra kartı oxudun.");
    // After the goods the same card is applied.
    ring(milk);
    scan(code);
    EXPECT_EQ(till().till_state().cart_gift["code"], code);
}

TEST_F(GiftTill, TheFlashSaysWhatTheCardPaysAndWhatRemains) {
    const std::string code = sold_card(50);
    const struct {
        int teas, milks;
        std::string flash;
    } cases[] = {
        // 35.10 of tea: 50 pays it and 14.90 stays on the card.
        {9, 0, "🎁 Hədiyyə kartı tətbiq olundu: 35.10 ₼ kartdan • kartda qalacaq: 14.90 ₼"},
        // 58.60 of tea and milk: 50 from the card, 8.60 to pay in cash or by card.
        {9, 10, "🎁 Hədiyyə kartı tətbiq olundu: 50.00 ₼ kartdan, qalan 8.60 ₼ — nağd / kartla"},
    };
    for (const auto& c : cases) {
        till()._clear_cart();
        ring(tea, c.teas);
        if (c.milks) ring(milk, c.milks);
        scan(code);
        EXPECT_EQ(message(), c.flash);
        EXPECT_EQ(till().till_state().cart_gift["balance"], 50.0);
    }
    // Exactly the total: nothing left on the card.
    till()._clear_cart();
    run_sql(db(), "UPDATE gift_cards SET balance = 2.35 WHERE code = ?", {code});
    ring(milk);
    scan(code);
    EXPECT_EQ(message(), "🎁 Hədiyyə kartı tətbiq olundu: 2.35 ₼ kartdan • kartda qalacaq: 0.00 ₼");
}

TEST_F(GiftTill, ACardThatCannotPayIsRefusedWithItsReason) {
    ring(milk);
    const std::string today = iso_date(now());
    const struct {
        std::string code, status;
        double balance;
        std::string expires, reason;  // "" applied
    } cases[] = {
        {"M1000000001", "void", 40, "", "Bu kart ləğv edilib"},
        {"M1000000002", "used", 0, "", "Kartın məbləği tam istifadə olunub"},
        {"M1000000003", "sold", 40, "2020-01-31", "Kartın müddəti bitib (31.01.2020)"},
        {"M1000000004", "sold", 40, today, ""},  // its last day
    };
    for (const auto& c : cases) {
        varokan::testing::insert_gift_card(db(), c.code, 100, c.balance,
                                           {{"status", c.status}, {"expires", c.expires}});
        till()._clear_scan_error();
        till().till_state().cart_gift = nullptr;
        scan(c.code);
        EXPECT_EQ(till().scan()._scan_error_on, !c.reason.empty()) << c.code;
        if (!c.reason.empty()) {
            EXPECT_TRUE(till().till_state().cart_gift.is_null()) << c.code;
            EXPECT_EQ(message(), "🎁 " + c.code + ": " + c.reason + "   (Enter — davam)");
        } else {
            EXPECT_EQ(till().till_state().cart_gift["code"], c.code);
        }
    }
    till()._clear_scan_error();
    scan("M1000000003");  // the expired card's popup, as the cashier sees it
    EXPECT_TRUE(till().scan()._scan_error_on);
    picture("gift_card_refused");
    till()._clear_scan_error();
    // An unsold card is named; no sale window is given here.
    varokan::testing::insert_gift_card(db(), "M1000000005", 100, 0, {{"status", "new"}});
    till()._clear_scan_error();
    scan("M1000000005");
    EXPECT_EQ(message(), "🎁 M1000000005: Bu kart hələ satılmayıb");
    // With the gift-card module's sale window, that window opens instead.
    std::vector<std::string> opened;
    till()._gift_sell_dialog = [&](const Record& card) { opened.push_back(varokan::text_of(card["code"])); };
    scan("M1000000005");
    EXPECT_EQ(opened, (std::vector<std::string>{"M1000000005"}));
}

TEST_F(GiftTill, TheTypedCodePromptTakesSpacesAndNamesAnUnknownCode) {
    const std::string code = sold_card(50);
    ring(milk);
    dialogs->values = {code.substr(0, 3) + " " + code.substr(3), std::string("M99 1234567")};
    till()._gift_pos_dialog();
    EXPECT_EQ(till().till_state().cart_gift["code"], code);
    till()._gift_pos_dialog();
    EXPECT_TRUE(till().scan()._scan_error_on);
    // The search entry does not take a code with a space as a card.
    till()._clear_scan_error();
    till().till_state().cart_gift = nullptr;
    scan(code.substr(0, 3) + " " + code.substr(3));
    EXPECT_TRUE(till().till_state().cart_gift.is_null());
}

// A card sold through the store pays part of a sale: the scan applies it, the payment dialog
// is asked only for the rest, and the database holds the sale's gift part, the card's new
// balance and its redeem move in the shift.
TEST_F(GiftTill, AScannedCardPaysPartOfASaleAndTheRestIsAsked) {
    const std::string code = sold_card(50);
    const std::string a = sold_card(100);
    ring(milk, 20);  // 47.00
    ring(tea, 6);    // and 23.40
    scan(a);
    scan(code);  // the second card replaces the first
    EXPECT_EQ(till().till_state().cart_gift["code"], code);
    picture("gift_card_applied");
    pay().answer = [](const PaymentRequest&) { return payment_of("Nəğd", 20.4, 0.0); };
    till()._checkout();
    ASSERT_EQ(pay().requests.size(), 1u);
    EXPECT_DOUBLE_EQ(pay().requests[0].total, 20.4);

    const Records sales = store().query_sales();
    ASSERT_EQ(sales.size(), 1u);
    const Record sale = store().get_sale(sales[0]["id"]);
    EXPECT_DOUBLE_EQ(number_of(sale["gift_part"]), 50.0);
    EXPECT_DOUBLE_EQ(number_of(sale["cash_part"]), 20.4);
    const Record card = store().gift_get(code);
    EXPECT_EQ(card["status"], "used");
    EXPECT_DOUBLE_EQ(number_of(card["balance"]), 0.0);
    const Record redeem = db().conn().query_one(
        "SELECT * FROM gift_card_moves WHERE code = ? AND kind = 'redeem'", {code});
    EXPECT_DOUBLE_EQ(number_of(redeem["amount"]), 50.0);
    EXPECT_EQ(redeem["sale_id"], sales[0]["id"]);
    EXPECT_EQ(redeem["shift_id"], window->access()._my_shift()["id"]);
    EXPECT_DOUBLE_EQ(number_of(store().gift_get(a)["balance"]), 100.0);  // the replaced card
    EXPECT_TRUE(till().till_state().cart_gift.is_null());
    loop::wait(450);
    EXPECT_EQ(message(), "🎁 Hədiyyə kartından 50.00 ₼ ödənildi • kartda qalıb: 0.00 ₼");
    picture("gift_card_paid_part");
}

// Another till spent the card between the scan and the payment: the store refuses the sale
// with what is left, nothing is recorded and the card stays applied.
TEST_F(GiftTill, ACardSpentElsewhereMeanwhileStopsTheSale) {
    const std::string code = sold_card(50);
    ring(tea, 9);  // 35.10: the card would pay it all
    scan(code);
    run_sql(db(), "UPDATE gift_cards SET balance = 10 WHERE code = ?", {code});
    till()._checkout();
    EXPECT_TRUE(pay().requests.empty());
    EXPECT_TRUE(store().query_sales().empty());
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_EQ(dialogs->messages.back(),
              "error|Satış|Hədiyyə kartında kifayət qədər məbləğ yoxdur (qalıq 10.00 ₼)");
    EXPECT_DOUBLE_EQ(number_of(store().gift_get(code)["balance"]), 10.0);
    EXPECT_EQ(till().till_state().cart_gift["code"], code);
}

}  // namespace
}  // namespace varokan::app::pos_test
