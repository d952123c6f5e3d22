// A sale that carries a coupon closes it in the sale's own transaction: one coupon, one
// sale, whichever till or held sale tries it second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/coupon_book.h"
#include "store/errors.h"
#include "store/json_text.h"
#include "store/meta_table.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class SaleCoupon : public BreadAndWaterTest {
  protected:
    // A coupon of 10 % kept under `code` (the fixture's today is 2025-03-01).
    void keep(const std::string& code, const std::string& until = "2025-03-10",
              const std::string& used = "") {
        Record map = CouponBook(store->conn()).all();
        map[code] = {{"cid", "c1"},        {"name", "Leyla"},  {"pct", 10.0},
                     {"kind", "discount"}, {"created", "2025-02-20"}, {"until", until},
                     {"used", used}};
        write_meta(store->conn(), "bday_coupons", json_line(map));
    }
    std::string used_by(const std::string& code) {
        return text_of(CouponBook(store->conn()).all()[code]["used"]);
    }
    Record sell(const std::string& coupon, bool offline = false, const Record& id = nullptr) {
        const Record items = Record::array(
            {{{"product_id", bread}, {"name", "Çörək"}, {"price", 0.7}, {"quantity", 2}}});
        return store->add_sale(items, 1.26, "Nəğd", "Kassir Bir", "kassir1", nullptr,
                               {{"coupon", coupon}, {"subtotal", 1.4}}, id, nullptr, offline);
    }
};

TEST_F(SaleCoupon, TheSaleClosesItsCouponAndASecondSaleWithItIsRefusedWhole) {
    keep("AD123456");
    // Two tills (or two held sales) both took the coupon while it was open.
    ASSERT_TRUE(store->find_coupon("AD123456")[0].is_object());
    const Record first = sell("AD123456");
    EXPECT_EQ(used_by("AD123456"), text_of(first["id"]));

    EXPECT_EQ(refusal([&] { sell("AD123456"); }), "Kupon AD123456: Bu kupon artıq istifadə olunub");
    EXPECT_EQ(count("sales"), 1);
    EXPECT_EQ(count("sale_items"), 1);
    EXPECT_EQ(stock_of(*store, bread), 8);
    EXPECT_EQ(used_by("AD123456"), text_of(first["id"]));
}

TEST_F(SaleCoupon, AnUnusableCouponRefusesTheSaleBeforeAnythingStays) {
    keep("AD000001", "2025-02-28");
    keep("GD000002", "2025-03-10", "hediyye");
    struct Case {
        std::string code, message;
    };
    const std::vector<Case> cases = {
        {"AD999999", "Kupon AD999999: Belə kupon yoxdur"},
        {"AD000001", "Kupon AD000001: Kuponun müddəti 2025-02-28 tarixində bitib"},
        {"GD000002", "Kupon GD000002: Bu kupon artıq istifadə olunub"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(refusal([&] { sell(c.code); }), c.message);
        EXPECT_EQ(count("sales"), 0);
        EXPECT_EQ(count("sale_items"), 0);
        EXPECT_EQ(stock_of(*store, bread), 10);
    }
    EXPECT_EQ(used_by("AD000001"), "");
    EXPECT_EQ(used_by("GD000002"), "hediyye");
}

TEST_F(SaleCoupon, TheCodeIsReadAsTheTillShowsItAndASaleWithoutOneTouchesNoCoupon) {
    keep("GD654321");
    const std::string before = text_of(store->get_meta("bday_coupons", ""));
    sell("");
    store->add_sale(Record::array({{{"product_id", bread}, {"name", "Çörək"}, {"price", 0.7},
                                    {"quantity", 1}}}),
                    0.7, "Nəğd");
    EXPECT_EQ(text_of(store->get_meta("bday_coupons", "")), before);

    const Record sale = sell("  gd654321 ");
    EXPECT_EQ(used_by("GD654321"), text_of(sale["id"]));
}

TEST_F(SaleCoupon, AReplayedSaleIsAnsweredWithoutUsingTheCouponAgain) {
    keep("AD111111");
    const Record first = sell("AD111111", false, "s-1");
    EXPECT_EQ(sell("AD111111", false, "s-1"), first);
    EXPECT_EQ(count("sales"), 1);
    EXPECT_EQ(used_by("AD111111"), "s-1");
}

// The customer of an offline sale already had the discount: the sale stands, the coupon
// closes when it still can, and a coupon used meanwhile elsewhere is put on record.
TEST_F(SaleCoupon, AnOfflineSaleStandsAndASecondUseGoesOnRecord) {
    keep("AD222222", "2025-02-27");  // valid on the day of the offline sale, past now
    sell("AD222222", true, "off-1");
    EXPECT_EQ(used_by("AD222222"), "off-1");

    keep("AD333333");
    sell("AD333333", false, "on-1");
    const Record late = sell("AD333333", true, "off-2");
    EXPECT_EQ(late["id"], "off-2");
    EXPECT_EQ(used_by("AD333333"), "on-1");
    sell("AD444444", true, "off-3");
    EXPECT_EQ(count("sales"), 4);
    EXPECT_EQ(audit_details("Oflayn satışın kuponu bağlanmadı"),
              (Texts{"kupon AD333333 • satış off-2 • artıq satış on-1 ilə istifadə olunub",
                     "kupon AD444444 • satış off-3 • belə kupon yoxdur"}));
}

// The coupon's own write is the sale's last step: when it fails, the sale goes with it.
TEST_F(SaleCoupon, AFailedCouponWriteLeavesNoSaleAndTheCouponOpen) {
    keep("AD555555");
    store->conn().exec(
        "CREATE TEMP TRIGGER fail BEFORE INSERT ON meta WHEN NEW.key = 'bday_coupons' "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_THROW(sell("AD555555"), DbError);
    store->conn().exec("DROP TRIGGER fail");
    EXPECT_EQ(used_by("AD555555"), "");
    EXPECT_EQ(count("sales"), 0);
    EXPECT_EQ(count("sale_items"), 0);
    EXPECT_EQ(stock_of(*store, bread), 10);
}

}  // namespace
