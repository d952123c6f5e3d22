// Coupon codes scanned into the till: a birthday present handed over and closed at once,
// a percent coupon as the cart discount within the cashier's limit, and the store's
// refusals on the message line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/look/colors.h"
#include "store/coupon_book.h"
#include "tests/app/screens/pos/pos_fixture.h"

namespace varokan::app::pos_test {
namespace {

// Makes coupons straight in the coupon book, scans their codes into an open till, and then reads
// the cart's discount, the message line and the coupon's used mark. A present is closed during the
// scan, once the cashier says yes. A percent coupon only becomes the cart's discount rule,
// carrying its code, and stays open in the book. A refused code leaves an error standing, which
// tests that scan several codes clear before going on.
class TillCoupons : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        open_shift();
        open_pos();
    }
    // A coupon of `kind` for Leyla Məmmədova, valid `days` days from today.
    std::string coupon(const std::string& kind, double pct, double days = 30,
                       const std::string& prefix = "AD") {
        // The code is the first of the values that create returns. A negative number of days makes
        // a coupon that has already run out.
        return text_of(CouponBook(db().conn())
                           .create(prefix, "c-1", "Leyla Məmmədova", pct, days, kind)[0]);
    }
    // Empty while the coupon is open.
    std::string used(const std::string& code) {
        return varokan::text_of(CouponBook(db().conn()).all()[code]["used"]);
    }
    std::string message() { return text_of(page()->scan_msg); }
    std::string message_color() { return page()->scan_msg->cget("text_color").get<std::string>(); }
    using PosTest::text_of;
    // Declaring this overload alone would hide the base's text_of for widgets, which message()
    // calls; the using line above keeps both in reach.
    static std::string text_of(const Record& v) { return varokan::text_of(v); }
};

TEST_F(TillCoupons, APresentIsClosedOnlyWhenTheCashierSaysItWasHandedOver) {
    const std::string code = coupon("gift", 0);
    // Refused first: the coupon stays open and the next scan asks again.
    dialogs->answers = {false, true};
    scan(code);
    EXPECT_EQ(used(code), "");
    EXPECT_TRUE(audit_rows("Ad günü hədiyyəsi verildi").empty());
    scan(code);
    // An ASSERT, since the second question is indexed next. Its being asked at all shows that the
    // first no left the coupon open.
    ASSERT_EQ(dialogs->questions.size(), 2u);
    EXPECT_EQ(dialogs->questions[1],
              "🎁 Ad günü hədiyyəsi|Leyla Məmmədova — ad günü hədiyyə kuponu (" + code +
                  ").\n\nHədiyyəni müştəriyə verin. Verildi?");
    // A present is closed with this fixed word, as no sale stands behind it.
    EXPECT_EQ(used(code), "hediyye");
    const Records rows = audit_rows("Ad günü hədiyyəsi verildi");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["details"], "Leyla Məmmədova • kupon " + code);
    EXPECT_EQ(message(), "🎁 Hədiyyə verildi — Leyla Məmmədova");
    EXPECT_EQ(message_color(), COLOR_EMERALD);
    EXPECT_TRUE(ui::path_within(focus_asked(), page()->search_entry->path()));
    // Handed over once: a third scan is the store's refusal.
    scan(code);
    EXPECT_EQ(message(), "✗ Kupon " + code + ": Bu kupon artıq istifadə olunub   (Enter — davam)");
}

TEST_F(TillCoupons, APresentLeavesTheCartAndItsDiscountAsTheyWere) {
    scan("4760001000011");
    scan("4760001000028");
    const Record manual = {{"type", "amount"}, {"value", 0.5}};
    till().cart().discount = discount_rule_of(manual);
    // A copy taken before the scan, so the cart can be compared as a whole: lines, discount and
    // all.
    const SaleCart cart = till().cart();
    scan(coupon("gift", 0));
    EXPECT_EQ(till().cart(), cart);
    EXPECT_EQ(to_record(till().cart().discount), manual);
}

TEST_F(TillCoupons, APercentCouponNeedsGoodsInTheCartFirst) {
    const std::string code = coupon("discount", 10);
    scan(code);
    EXPECT_EQ(message(), "Əvvəlcə malları səbətə vurun, sonra kuponu");
    EXPECT_EQ(message_color(), COLOR_AMBER);
    EXPECT_TRUE(!till().cart().discount);
    // The coupon is not spent by the early scan and can be scanned again once goods are in.
    EXPECT_EQ(used(code), "");
    EXPECT_TRUE(dialogs->questions.empty());
}

TEST_F(TillCoupons, APercentCouponBecomesTheCartDiscountAndNamesItsKind) {
    scan("4760001000035");
    struct Case {
        std::string kind, prefix;
        double pct;
        std::string shown;
    };
    // An empty kind is treated as a birthday discount, with the same wording as the second case.
    // Percents are shown without needless decimals: 10% and 5%, but 7.5%.
    const std::vector<Case> cases = {
        {"winback", "GD", 10, "🎁 Geri dönüş endirimi 10% — Leyla Məmmədova"},
        {"discount", "AD", 7.5, "🎁 Ad günü endirimi 7.5% — Leyla Məmmədova"},
        {"", "AD", 5, "🎁 Ad günü endirimi 5% — Leyla Məmmədova"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::string code = coupon(c.kind, c.pct, 30, c.prefix);
        std::string typed = code;
        // Adding 32 turns an ASCII capital into its small letter, so GD becomes gd; the rest of
        // the code is left alone. The discount must still carry the code as the book has it, in
        // capitals.
        typed[0] = char(typed[0] + 32), typed[1] = char(typed[1] + 32);  // small letters
        scan(typed);
        // The second coupon's rule replaces the first: only it closes with the sale.
        EXPECT_EQ(to_record(till().cart().discount),
                  (Record{{"type", "percent"}, {"value", c.pct}, {"coupon", code}}));
        EXPECT_EQ(message(), c.shown);
        EXPECT_EQ(message_color(), COLOR_EMERALD);
        // Emptied after the scan, so the next code does not run on from this one.
        EXPECT_EQ(page()->search_var->get(), "");
        EXPECT_EQ(used(code), "");  // open until the sale is recorded
    }
}

TEST_F(TillCoupons, OverTheCashiersLimitTheManualDiscountComesBack) {
    sign_in_cashier();  // a cashier may give 10 %
    scan("4760001000011");
    const Record manual = {{"type", "percent"}, {"value", 5}};
    till().cart().discount = discount_rule_of(manual);
    const std::string code = coupon("winback", 15, 30, "GD");
    scan(code);
    // The coupon's 15% is over the 10% limit, so the rule in the cart is again the manual 5%, with
    // no trace of the coupon.
    EXPECT_EQ(to_record(till().cart().discount), manual);
    EXPECT_TRUE(till().scan()._scan_error_on);
    EXPECT_EQ(message(),
              "✗ Sizin endirim limitiniz ara cəmin 10%-dir.\nBu endirim 15.0% edir. Admindən "
              "kömək istəyin.   (Enter — davam)");
    EXPECT_EQ(used(code), "");
    // Within the limit the coupon replaces the manual discount.
    till()._clear_scan_error();
    // Exactly at the limit: 10% is allowed, only more than that is refused.
    const std::string within = coupon("discount", 10);
    scan(within);
    EXPECT_EQ(till().cart().discount->record["coupon"], within);
}

TEST_F(TillCoupons, TheStoresRefusalStaysOnTheMessageLine) {
    scan("4760001000011");
    const std::string used_code = coupon("discount", 10);
    // Closes the coupon in the book with a sale id, without going through the till.
    CouponBook(db().conn()).use(used_code, "s-1");
    const std::string expired = coupon("discount", 10, -1);
    // Read back from the book, so the expected text has the very date and format the store keeps.
    const std::string until = text_of(CouponBook(db().conn()).all()[expired]["until"]);
    struct Case {
        std::string code, why;
    };
    const std::vector<Case> cases = {
        {"AD000000", "Belə kupon yoxdur"},
        {used_code, "Bu kupon artıq istifadə olunub"},
        {expired, "Kuponun müddəti " + until + " tarixində bitib"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Clears the error of the case before, so the flag and the message checked below come from
        // this scan.
        till()._clear_scan_error();
        scan(c.code);
        EXPECT_TRUE(till().scan()._scan_error_on);
        EXPECT_EQ(message(), "✗ Kupon " + c.code + ": " + c.why + "   (Enter — davam)");
        EXPECT_EQ(message_color(), COLOR_RED);
        EXPECT_EQ(page()->_scan_popup, nullptr);  // the line alone, with its sound
        // A refused code puts no rule into the cart, even though there are goods in it to
        // discount.
        EXPECT_TRUE(!till().cart().discount);
        EXPECT_EQ(page()->search_var->get(), "");
    }
}

}  // namespace
}  // namespace varokan::app::pos_test
