// The store's own test of a sale's manual discount against the role limit of the user
// acting on the store: whatever the caller names as cashier or claims as automatic, a sale
// over the limit is refused before anything is written; sales already handed over (offline
// replays, what a partial return keeps, returns) are recorded.
#include "store/sale_discount_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "store/errors.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class SaleDiscountCheck : public BreadAndWaterTest {
  protected:
    void SetUp() override {
        BreadAndWaterTest::SetUp();
        ASSERT_TRUE(store->add_user("kassa1", "pass11", "Kassir", "Leyla Kassir").is_null());
        ASSERT_TRUE(store->add_user("oper1", "pass11", "Operator", "Rauf Operator").is_null());
        ASSERT_TRUE(store->add_user("admin2", "pass11", "Admin", "Aysel Admin").is_null());
        ASSERT_TRUE(store->save_role("Baş kassir", "Operator", Record::array({"pos"})).is_null());
        ASSERT_TRUE(store->add_user("bas1", "pass11", "Baş kassir", "Baş Kassir").is_null());
    }
    // Ten bottles of water at 0.60 (6.00) with a line discount of `off` under `rule`.
    static Record water_line(const std::string& pid, double off, const Record& rule = nullptr) {
        return {{"product_id", pid}, {"name", "Su"},          {"price", 0.6},    {"quantity", 10},
                {"discount", off},   {"discount_rule", rule}, {"net", 6.0 - off}};
    }
    Record sell(const Record& line, double total, Record extra = Record::object(),
                bool offline = false, const std::string& named_cashier = "kassa1") {
        return store->add_sale(Record::array({line}), total, "Nəğd", "Kassir", named_cashier,
                               nullptr, extra, nullptr, nullptr, offline);
    }
    // The refusal text of a sale, none when it was recorded.
    std::optional<std::string> refusal(const Record& line, double total,
                                       const Record& extra = Record::object()) {
        try {
            sell(line, total, extra);
            return std::nullopt;
        } catch (const ValidationError& e) {
            return std::string(e.what());
        }
    }
    static Record percent(double v, bool promo = false) {
        Record r = {{"type", "percent"}, {"value", v}};
        if (promo) r["promo"] = true;
        return r;
    }
};

TEST_F(SaleDiscountCheck, MeasuresTheActingUsersRoleNotTheNamedCashier) {
    struct Case {
        std::string actor, limits;
        double line_off, cart_off, total;
        std::string refused;  // "" : recorded
    };
    const char* const over10 =
        "Sizin endirim limitiniz ara cəmin 10%-dir.\nBu endirim 11.0% edir. Admindən kömək "
        "istəyin.";
    const Case cases[] = {
        {"kassa1", "", 0.60, 0, 5.40, ""},
        {"kassa1", "", 0.66, 0, 5.34, over10},
        {"kassa1", "", 0, 0.66, 5.34, over10},
        {"kassa1", "", 0.30, 0.36, 5.34, over10},  // line and cart discounts together
        // A total lower than the stated discounts explain gives the discount away as well.
        {"kassa1", "", 0, 0, 5.34, over10},
        {"kassa1", R"({"Kassir": 15})", 0.90, 0, 5.10, ""},
        {"kassa1", "not json", 0.66, 0, 5.34, over10},
        {"kassa1", R"({"Kassir": 5})", 0.36, 0, 5.64,
         "Sizin endirim limitiniz ara cəmin 5%-dir.\nBu endirim 6.0% edir. Admindən kömək "
         "istəyin."},
        {"oper1", "", 1.20, 0, 4.80, ""},
        {"oper1", "", 1.26, 0, 4.74,
         "Sizin endirim limitiniz ara cəmin 20%-dir.\nBu endirim 21.0% edir. Admindən kömək "
         "istəyin."},
        {"bas1", "", 1.20, 0, 4.80, ""},  // a custom role has its base role's limit
        {"admin2", R"({"Admin": 5})", 6.00, 0, 0, ""},
        {"", "", 3.0, 0, 3.0, ""},  // nobody acts: the program's own work
        {"nobody", "", 0.06, 0, 5.94,
         "Sizin endirim limitiniz ara cəmin 0%-dir.\nBu endirim 1.0% edir. Admindən kömək "
         "istəyin."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actor + " " + c.limits + " " + std::to_string(c.line_off) + "/" +
                     std::to_string(c.cart_off));
        store->set_actor(c.actor, "");
        store->set_meta("disc_limits", c.limits);
        const int64_t before = count("sales");
        const auto got = refusal(
            water_line(
                water, c.line_off,
                c.line_off > 0 ? Record{{"type", "amount"}, {"value", c.line_off}} : Record()),
            c.total, Record{{"cart_discount", c.cart_off}, {"discount", c.line_off + c.cart_off}});
        EXPECT_EQ(got.value_or(""), c.refused);
        EXPECT_EQ(count("sales"), before + (c.refused.empty() ? 1 : 0));
    }
}

TEST_F(SaleDiscountCheck, ARefusedSaleLeavesNothingWritten) {
    store->set_actor("kassa1", "");
    const Record named_admin = water_line(water, 3.0);
    EXPECT_THROW(sell(named_admin, 3.0, Record::object(), false, "admin2"), ValidationError);
    EXPECT_EQ(count("sales"), 0);
    EXPECT_EQ(count("sale_items"), 0);
    EXPECT_EQ(stock_of(*store, water), 100);
}

TEST_F(SaleDiscountCheck, AnAutomaticDiscountCountsOnlyAsFarAsTheStoresOwnRuleGives) {
    store->set_actor("kassa1", "");
    // No promotion runs: a line that calls its 50 % automatic is a manual discount.
    EXPECT_NE(refusal(water_line(water, 3.0, percent(50, true)), 3.0), std::nullopt);
    store->set_meta("promo_active", "1");
    store->set_meta("promo_pct", "50");
    store->set_discount_eligible(Record::array({water}), true);
    EXPECT_EQ(refusal(water_line(water, 3.0, percent(50, true)), 3.0), std::nullopt);
    // Beyond the promotion's 50 %, the rest is manual: 0.60 more is 10 % and passes, 0.66 not.
    EXPECT_EQ(refusal(water_line(water, 3.6, percent(60, true)), 2.4), std::nullopt);
    EXPECT_EQ(refusal(water_line(water, 3.66, percent(61, true)), 2.34),
              "Sizin endirim limitiniz ara cəmin 10%-dir.\nBu endirim 11.0% edir. Admindən kömək "
              "istəyin.");
    // The promotion with a cart discount of 10 % of the subtotal on top.
    EXPECT_EQ(refusal(water_line(water, 3.0, percent(50, true)), 2.4, {{"cart_discount", 0.6}}),
              std::nullopt);
    // Goods kept out of the automatic discounts get none from the store.
    store->set_discount_eligible(Record::array({water}), false);
    EXPECT_NE(refusal(water_line(water, 3.0, percent(50, true)), 3.0), std::nullopt);
}

TEST_F(SaleDiscountCheck, BonusPaymentIsNoDiscount) {
    insert_customer(*store, "c1", "Anar", {{"bonus", 5.0}});
    store->set_actor("kassa1", "");
    const Record sale =
        sell(water_line(water, 0), 2.0, {{"customer_id", "c1"}, {"bonus_used", 4.0}});
    EXPECT_EQ(sale["total"], 2.0);
}

TEST_F(SaleDiscountCheck, SalesAlreadyHandedOverAreRecorded) {
    store->set_actor("kassa1", "");
    // An offline till's sale: recorded, and the journal tells of the discount.
    const Record offline = sell(water_line(water, 3.0), 3.0, Record::object(), true);
    EXPECT_EQ(count("sales"), 1);
    const Texts rows = audit_details("Oflayn satışda endirim limiti keçilib");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], "Çek " + varokan::text_of(offline["id"]) + " • endirim 50.0% • kassa1");

    // A return without a receipt gives money back: its discount gives nothing away (the
    // shop lets its cashiers take goods back, which the return itself needs).
    store->set_meta("cashier_return", "1");
    Record back = water_line(water, -3.0);
    back["quantity"] = -10;
    back["net"] = -3.0;
    EXPECT_NO_THROW(sell(back, -3.0, {{"cart_discount", 0}}));

    // What a partial return keeps of an administrator's discounted sale.
    store->set_actor("admin2", "");
    Record two = water_line(water, 3.0);
    const Record bread_line = {
        {"product_id", bread}, {"name", "Çörək"}, {"price", 0.7}, {"quantity", 1}, {"net", 0.7}};
    const Record sale =
        store->add_sale(Record::array({two, bread_line}), 3.7, "Nəğd", "Aysel", "admin2");
    store->set_actor("kassa1", "");
    store->set_meta("cashier_return", "1");  // the shop lets its cashiers return
    const Record result = store->partial_return(sale["id"], {{"1", 1}}, "Leyla Kassir");
    ASSERT_TRUE(result.is_array()) << result.dump();
    EXPECT_EQ(count("sales WHERE status = 'completed'"), 3);
}

TEST_F(SaleDiscountCheck, ManualShareOfASale) {
    struct Case {
        const char* what;
        Record items;
        double total, cart_off;
        double pct;
    };
    const Record rule = {{"type", "amount"}, {"value", 1}};
    const Case cases[] = {
        {"no discount", Record::array({water_line(water, 0)}), 6.0, 0, 0.0},
        {"stated line discount", Record::array({water_line(water, 0.6, rule)}), 5.4, 0, 10.0},
        {"a stated discount the total does not show", Record::array({water_line(water, 1.2, rule)}),
         6.0, 0, 20.0},
        {"a negative stated discount hides nothing", Record::array({water_line(water, -1.2, rule)}),
         6.0, 0.6, 10.0},
        {"nothing sold", Record::array(), 0, 0, 0.0},
        {"a line the store does not know",
         Record::array({water_line("x9", 3.0, percent(50, true))}), 3.0, 0, 50.0},
    };
    for (const Case& c : cases) {
        const Record s = {{"items", c.items}, {"total", c.total}, {"cart_discount", c.cart_off}};
        EXPECT_NEAR(sale_manual_pct(*store, s), c.pct, 1e-9) << c.what;
    }
}

TEST_F(SaleDiscountCheck, TheActorsRole) {
    struct Case {
        std::string actor, role;
    };
    const Case cases[] = {{"kassa1", "Kassir"}, {"oper1", "Operator"}, {"bas1", "Operator"},
                          {"admin2", "Admin"},  {"SV", "Super"},       {"", ""},
                          {"ghost", ""}};
    for (const Case& c : cases) {
        store->set_actor(c.actor, "");
        EXPECT_EQ(actor_role(*store), c.role) << c.actor;
    }
}

}  // namespace
