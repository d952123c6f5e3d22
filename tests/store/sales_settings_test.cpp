/*
 * Checks how the store reads, validates and saves the settings that govern selling: promotion,
 * bonuses, category and seller rules, credit, negative stock and returns. The settings live as
 * text in the meta table, so tests either save through a setter and look at the stored text, or
 * plant raw text with write_meta and look at what the getter makes of it. Planting matters because
 * the setters refuse much of what the getters must still cope with. Readers fall back to zero,
 * false or an empty map on bad text, while setters refuse it and leave the stored value alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "store/meta_table.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan {
namespace {

using varokan::testing::refusal_or;

// Compared word for word with what save_promo and save_bonus_settings return, so a change of
// wording there has to be made here too.
const char* const kPromoNotNumber = "Faizi rəqəmlə yazın.";
const char* const kPromoRange = "Faiz 0 ilə 99 arasında olmalıdır.";
const char* const kPromoNeedsPct = "Endirimi aktiv etmək üçün faiz 0-dan böyük olmalıdır.";
const char* const kBonusNotNumber = "Bonus xanalarına yalnız rəqəm yazın.";

class SalesSettings : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
    }
    // The fallback text tells a key that was never set from one stored as empty.
    std::string meta(const std::string& key) { return text_of(store->get_meta(key, "<none>")); }
    // Writes the whole service_off value, so each call replaces the one before: switching off a
    // second feature switches the first one back on.
    void switch_off(const std::string& feature) {
        store->set_meta(
            "service_off",
            Record{{"views", Record::array()}, {"features", Record::array({feature})}}.dump());
    }
};

TEST_F(SalesSettings, PromoSettingsReadTheStoredSwitchAndPercent) {
    EXPECT_EQ(store->promo_settings(), (Record{{"active", false}, {"pct", 0.0}}));
    struct Case {
        const char* active;
        const char* pct;
        bool want_active;
        double want_pct;
    };
    // Planted directly, since save_promo would refuse abc and nan. An unreadable percent becomes 0
    // without touching the switch, and yes does not count as on.
    for (const Case& c : std::vector<Case>{{"1", "12.5", true, 12.5},
                                           {"0", "7", false, 7.0},
                                           {"yes", "", false, 0.0},
                                           {"1", "abc", true, 0.0},
                                           {"1", "nan", true, 0.0}}) {
        write_meta(store->conn(), "promo_active", c.active);
        write_meta(store->conn(), "promo_pct", c.pct);
        EXPECT_EQ(store->promo_settings(), (Record{{"active", c.want_active}, {"pct", c.want_pct}}))
            << c.active << " / " << c.pct;
    }
}

TEST_F(SalesSettings, SavePromoChecksThePercentAndStoresItInGeneralForm) {
    struct Case {
        Record active;
        Record pct;
        std::optional<std::string> result;
        const char* stored_pct;  // null: nothing written
    };
    // Accepted text may have spaces around it and a decimal comma, and is stored with six
    // significant digits: 1.23456789 becomes 1.23457. Empty text means 0, which is fine while the
    // promotion is off but refused when it is on. The range is checked even when it is off, as -1
    // shows, and hex such as 0x10 is no number.
    const std::vector<Case> cases = {
        {true, "15", std::nullopt, "15"},        {true, "12,5", std::nullopt, "12.5"},
        {true, " 7 ", std::nullopt, "7"},        {true, "1.23456789", std::nullopt, "1.23457"},
        {true, "99", std::nullopt, "99"},        {false, "", std::nullopt, "0"},
        {false, "-0", std::nullopt, "0"},        {true, 20, std::nullopt, "20"},
        {true, "abc", kPromoNotNumber, nullptr}, {true, "nan", kPromoNotNumber, nullptr},
        {true, "inf", kPromoNotNumber, nullptr}, {true, "0x10", kPromoNotNumber, nullptr},
        {true, "99.5", kPromoRange, nullptr},    {false, "-1", kPromoRange, nullptr},
        {true, "0", kPromoNeedsPct, nullptr},    {true, "", kPromoNeedsPct, nullptr},
    };
    for (const Case& c : cases) {
        // Marks both keys before each case, so a refusal that wrote just one of them would be
        // noticed.
        write_meta(store->conn(), "promo_active", "prior");
        write_meta(store->conn(), "promo_pct", "prior");
        EXPECT_EQ(store->save_promo(c.active, c.pct), c.result) << c.pct;
        const bool written = c.stored_pct != nullptr;
        EXPECT_EQ(meta("promo_pct"), written ? c.stored_pct : "prior") << c.pct;
        EXPECT_EQ(meta("promo_active"), written ? (truth_of(c.active) ? "1" : "0") : "prior")
            << c.pct;
    }
}

TEST_F(SalesSettings, PromoPercentIsZeroUnlessActivePositiveAndSwitchedOn) {
    EXPECT_EQ(store->promo_pct(), 0.0);
    ASSERT_EQ(store->save_promo(true, "10"), std::nullopt);
    EXPECT_EQ(store->promo_pct(), 10.0);
    // The promotion is still on from the save above, so the zero comes from the negative percent
    // alone.
    write_meta(store->conn(), "promo_pct", "-5");
    EXPECT_EQ(store->promo_pct(), 0.0);
    ASSERT_EQ(store->save_promo(false, "10"), std::nullopt);
    EXPECT_EQ(store->promo_pct(), 0.0);
    // Turned on again, so that the zero below can only come from the switched-off feature.
    ASSERT_EQ(store->save_promo(true, "10"), std::nullopt);
    switch_off("promo_discount");
    EXPECT_EQ(store->promo_pct(), 0.0);
    EXPECT_EQ(store->promo_settings()["pct"], 10.0);  // the setting itself is kept
}

TEST_F(SalesSettings, BonusSettingsReadThreeNumbers) {
    EXPECT_EQ(store->bonus_settings(),
              (Record{{"customer_pct", 0.0}, {"customer_min", 0.0}, {"cashier_pct", 0.0}}));
    // Empty text and a word both read as 0, and neither disturbs the readable field beside them.
    write_meta(store->conn(), "customer_bonus_pct", "2.5");
    write_meta(store->conn(), "customer_bonus_min", "");
    write_meta(store->conn(), "cashier_bonus_pct", "beş");
    EXPECT_EQ(store->bonus_settings(),
              (Record{{"customer_pct", 2.5}, {"customer_min", 0.0}, {"cashier_pct", 0.0}}));
}

TEST_F(SalesSettings, SaveBonusSettingsWritesAllOrNothing) {
    struct Case {
        Record customer_pct, customer_min, cashier_pct;
        std::optional<std::string> result;
        std::vector<std::string> stored;  // empty: nothing written
    };
    // Null leaves a field as it was, while empty text stores 0. The limits themselves pass (50
    // percent, a minimum of 1000000), and 50.01 or 1000001 is refused. Percents keep six
    // significant digits, 0.123456789 becoming 0.123457, but the minimum keeps two decimals,
    // 12345,675 becoming 12345.68. With 1, 10 and 50.01 the first two fields are good, yet nothing
    // is written.
    const std::vector<Case> cases = {
        {"5", "100", "2,5", std::nullopt, {"5", "100", "2.5"}},
        {"50", "1000000", "0", std::nullopt, {"50", "1000000", "0"}},
        // The minimum receipt is money: kept to the qəpik in full, never to six digits.
        {"2", "12345.67", "0", std::nullopt, {"2", "12345.67", "0"}},
        {"2", "12345,675", "0", std::nullopt, {"2", "12345.68", "0"}},
        {"2", "999999.99", "0", std::nullopt, {"2", "999999.99", "0"}},
        {"", " 20 ", "0.123456789", std::nullopt, {"0", "20", "0.123457"}},
        {nullptr, nullptr, "3", std::nullopt, {"prior", "prior", "3"}},
        {nullptr, nullptr, nullptr, std::nullopt, {"prior", "prior", "prior"}},
        {"51", "0", "0", "Dəyər 0 ilə 50 arasında olmalıdır.", {}},
        {"1", "1000001", "0", "Dəyər 0 ilə 1000000 arasında olmalıdır.", {}},
        {"1", "-1", "0", "Dəyər 0 ilə 1000000 arasında olmalıdır.", {}},
        {"1", "10", "50.01", "Dəyər 0 ilə 50 arasında olmalıdır.", {}},
        {"5", "x", "3", kBonusNotNumber, {}},
        {"5", "10", "nan", kBonusNotNumber, {}},
        // checked field by field: the first bad field decides the message
        {"abc", "2000000", nullptr, kBonusNotNumber, {}},
        {"60", "abc", nullptr, "Dəyər 0 ilə 50 arasında olmalıdır.", {}},
    };
    const std::vector<std::string> keys = {"customer_bonus_pct", "customer_bonus_min",
                                           "cashier_bonus_pct"};
    for (const Case& c : cases) {
        for (const auto& key : keys) write_meta(store->conn(), key, "prior");
        EXPECT_EQ(store->save_bonus_settings(c.customer_pct, c.customer_min, c.cashier_pct),
                  c.result)
            << c.customer_pct << " " << c.customer_min << " " << c.cashier_pct;
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(meta(keys[i]), c.stored.empty() ? "prior" : c.stored[i])
                << keys[i] << " after " << c.customer_pct;
        }
    }
}

TEST_F(SalesSettings, BonusPercentsAreZeroWhileTheirFeatureIsSwitchedOff) {
    ASSERT_EQ(store->save_bonus_settings("4", "10", "1.5"), std::nullopt);
    EXPECT_EQ(store->customer_bonus_pct(), 4.0);
    EXPECT_EQ(store->cashier_bonus_pct(), 1.5);
    switch_off("cashier_bonus");
    EXPECT_EQ(store->customer_bonus_pct(), 4.0);
    EXPECT_EQ(store->cashier_bonus_pct(), 0.0);
    // Replaces the earlier switch-off, which is why the cashier percent is back at 1.5 below.
    switch_off("customer_bonus");
    EXPECT_EQ(store->customer_bonus_pct(), 0.0);
    EXPECT_EQ(store->cashier_bonus_pct(), 1.5);
    EXPECT_EQ(store->bonus_settings()["customer_pct"], 4.0);
}

TEST_F(SalesSettings, CategoryRulesAreReadClampedAndWithoutEmptyEntries) {
    EXPECT_EQ(store->cat_rules(), Record::object());
    // Values are pulled into range: Çay goes from 150 and 80 to 100 and 50, and the -3 of Su to 0.
    // A missing half counts as 0, so Yarım stays, but an entry with both halves at 0 goes. Pis is
    // dropped whole for its unreadable disc although its bonus is good, and so is Rəqəm, which is
    // no object.
    write_meta(store->conn(), "cat_rules", R"({"Süd": {"disc": 5, "bonus": 2},
        "Çay": {"disc": 150, "bonus": 80}, "Su": {"disc": -3, "bonus": "4"},
        "Boş": {"disc": 0, "bonus": 0}, "Yarım": {"bonus": 1.5},
        "Pis": {"disc": "x", "bonus": 3}, "Köhnə": {"percent": 5}, "Rəqəm": 7})");
    EXPECT_EQ(store->cat_rules(), Record::parse(R"({"Süd": {"disc": 5.0, "bonus": 2.0},
        "Çay": {"disc": 100.0, "bonus": 50.0}, "Su": {"disc": 0.0, "bonus": 4.0},
        "Yarım": {"disc": 0.0, "bonus": 1.5}})"));
    // Broken JSON and valid JSON that is not an object both give an empty map.
    for (const char* raw : {"", "{bad", "[1, 2]", "5"}) {
        write_meta(store->conn(), "cat_rules", raw);
        EXPECT_EQ(store->cat_rules(), Record::object()) << raw;
    }
}

TEST_F(SalesSettings, SetCategoryRuleUpdatesTheStoredMapInPlace) {
    EXPECT_TRUE(store->set_cat_rule(" Süd ", "5,555", 2));
    EXPECT_TRUE(store->set_cat_rule("Çay", 10, 0.0));
    // Compares the raw text, so key order counts as well: the name is trimmed, 5,555 is rounded to
    // 5.56, and a rule with one half at 0 is kept.
    EXPECT_EQ(meta("cat_rules"),
              R"({"Süd": {"disc": 5.56, "bonus": 2.0}, "Çay": {"disc": 10.0, "bonus": 0.0}})");
    // The new rule replaces the old one whole: a null disc becomes 0 and does not keep the earlier
    // 5.56.
    EXPECT_TRUE(store->set_cat_rule("Süd", nullptr, "3"));  // replaced where it stands
    EXPECT_EQ(store->cat_rules(),
              Record::parse(
                  R"({"Süd": {"disc": 0.0, "bonus": 3.0}, "Çay": {"disc": 10.0, "bonus": 0.0}})"));
    // Both halves at 0, or empty, remove the entry.
    EXPECT_TRUE(store->set_cat_rule("Süd", 0, ""));
    EXPECT_TRUE(store->set_cat_rule("Yoxdur", 0, 0));  // removing what is not there is fine
    EXPECT_EQ(meta("cat_rules"), R"({"Çay": {"disc": 10.0, "bonus": 0.0}})");
}

TEST_F(SalesSettings, SetCategoryRuleRefusesBadInputAndWritesNothing) {
    struct Case {
        Record cat, disc, bonus;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"  ", 5, 0, "Kateqoriya seçilməyib"},
        {nullptr, 5, 0, "Kateqoriya seçilməyib"},
        {"Süd", "beş", 0, "Faizi rəqəmlə yazın"},
        {"Süd", 5, "nan", "Faizi rəqəmlə yazın"},
        {"Süd", 100.5, 0, "Endirim 0–100%, bonus 0–50% ola bilər"},
        {"Süd", -1, 0, "Endirim 0–100%, bonus 0–50% ola bilər"},
        {"Süd", 0, 51, "Endirim 0–100%, bonus 0–50% ola bilər"},
    };
    write_meta(store->conn(), "cat_rules", "prior");
    for (const Case& c : cases) {
        // Unlike save_promo, this setter does not hand its message back as a result, so refusal_or
        // picks it up.
        EXPECT_EQ(refusal_or([&] { store->set_cat_rule(c.cat, c.disc, c.bonus); }, "<no error>"),
                  c.message)
            << c.cat << " " << c.disc << " " << c.bonus;
    }
    EXPECT_EQ(meta("cat_rules"), "prior");
    // This save goes through over the text prior, so a stored map that is not JSON does not block
    // a new rule.
    EXPECT_TRUE(store->set_cat_rule("Süd", 100, 50));  // bounds are allowed
}

TEST_F(SalesSettings, SellerBonusItemsReadOneRulePerProduct) {
    EXPECT_EQ(store->seller_bonus_items(), Record::object());
    // Each product ends up with one kind of rule, and amt goes first: 8 keeps amt 2 and loses its
    // pct, while 9 has amt 0 and falls through to pct 2.5. An unreadable amt drops the product
    // even with a good pct, as for 4. Amounts are rounded, 1.005 to 1.01, and percents capped, 150
    // to 100.
    write_meta(store->conn(), "seller_bonus_items", R"({"7": {"amt": 1.005}, "3": {"pct": 150},
        "9": {"amt": 0, "pct": "2.5"}, "4": {"amt": "x", "pct": 5}, "5": {"pct": 0},
        "6": 12, "8": {"amt": 2, "pct": 3}, "10": {"pct": "y"}})");
    EXPECT_EQ(store->seller_bonus_items(), Record::parse(R"({"7": {"amt": 1.01},
        "3": {"pct": 100.0}, "9": {"pct": 2.5}, "8": {"amt": 2.0}})"));
    for (const char* raw : {"", "not json", "[]"}) {
        write_meta(store->conn(), "seller_bonus_items", raw);
        EXPECT_EQ(store->seller_bonus_items(), Record::object()) << raw;
    }
}

TEST_F(SalesSettings, SetSellerBonusItemStoresReplacesAndDeletes) {
    EXPECT_TRUE(store->set_seller_bonus_item("p1", "pct", "2,5"));
    // A numeric id is stored as the text key 42, so the later call with "42" reaches the same
    // entry.
    EXPECT_TRUE(store->set_seller_bonus_item(42, "amt", 1.234));
    EXPECT_TRUE(store->set_seller_bonus_item("p3", "amt", 500));
    EXPECT_EQ(meta("seller_bonus_items"),
              R"({"p1": {"pct": 2.5}, "42": {"amt": 1.23}, "p3": {"amt": 500.0}})");
    EXPECT_TRUE(store->set_seller_bonus_item("p1", "amt", 3));  // replaced where it stands
    // An empty value deletes the product's rule even though the kind given is pct and the stored
    // one is amt.
    EXPECT_TRUE(store->set_seller_bonus_item("42", "pct", ""));
    EXPECT_TRUE(store->set_seller_bonus_item("gone", "pct", 0));
    EXPECT_EQ(meta("seller_bonus_items"), R"({"p1": {"amt": 3.0}, "p3": {"amt": 500.0}})");
}

TEST_F(SalesSettings, SetSellerBonusItemRefusesBadValues) {
    struct Case {
        const char* kind;
        Record value;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"pct", "abc", "Rəqəm yazın"}, {"amt", "inf", "Rəqəm yazın"},
        {"pct", -1, "Səhv dəyər"},     {"pct", 100.01, "Səhv dəyər"},
        {"other", 150, "Səhv dəyər"},  {"amt", 100000.5, "Səhv dəyər"},
    };
    write_meta(store->conn(), "seller_bonus_items", "prior");
    for (const Case& c : cases) {
        EXPECT_EQ(
            refusal_or([&] { store->set_seller_bonus_item("p1", c.kind, c.value); }, "<no error>"),
            c.message)
            << c.kind << " " << c.value;
    }
    EXPECT_EQ(meta("seller_bonus_items"), "prior");
    // The upper limit itself is allowed; 100000.5 above was not.
    EXPECT_TRUE(store->set_seller_bonus_item("p1", "amt", 100000));
}

TEST_F(SalesSettings, CreditAtTheTillFollowsTheSwitchOrTheSalesHistory) {
    EXPECT_FALSE(store->pos_credit_on());
    store->conn().run(
        "INSERT INTO sales(id, created_at, total, credit_part) VALUES ('s1', '2024-01-01', 10, 0)");
    EXPECT_FALSE(store->pos_credit_on());
    // One sale with a credit part above 0 is enough to turn credit on; s1 with 0 was not.
    store->conn().run(
        "INSERT INTO sales(id, created_at, total, credit_part) VALUES ('s2', '2024-01-02', 10, 4)");
    EXPECT_TRUE(store->pos_credit_on());
    // An explicit 0 wins over the history that has just turned credit on.
    write_meta(store->conn(), "pos_credit", "0");
    EXPECT_FALSE(store->pos_credit_on());
    // Neither 0 nor 1, so the sales history decides again, as the failed look-up below confirms.
    write_meta(store->conn(), "pos_credit", "yes");
    EXPECT_TRUE(store->pos_credit_on());
    store->conn().exec("ALTER TABLE sales RENAME TO sales_moved");
    EXPECT_FALSE(store->pos_credit_on());  // the look-up fails
    // An explicit 1 needs no look-up, so it holds even with the sales table gone.
    write_meta(store->conn(), "pos_credit", "1");
    EXPECT_TRUE(store->pos_credit_on());
}

TEST_F(SalesSettings, TillSwitchesReadTheirMetaKeys) {
    EXPECT_FALSE(store->allow_negative_stock());
    // Only the exact text 1 turns this on; the word true does not.
    for (const auto& [value, want] : std::vector<std::pair<std::string, bool>>{
             {"1", true}, {"0", false}, {"", false}, {"true", false}}) {
        write_meta(store->conn(), "allow_negative_stock", value);
        EXPECT_EQ(store->allow_negative_stock(), want) << value;
    }

    EXPECT_FALSE(store->return_enabled());
    struct Case {
        const char* code;
        const char* card;
        bool want;
    };
    // Either hash is enough, and any non-empty text counts as one being set.
    for (const Case& c : std::vector<Case>{
             {"", "", false}, {"h1", "", true}, {"", "h2", true}, {"h1", "h2", true}}) {
        write_meta(store->conn(), "return_code_hash", c.code);
        write_meta(store->conn(), "return_card_hash", c.card);
        EXPECT_EQ(store->return_enabled(), c.want) << c.code << "/" << c.card;
    }
}

}  // namespace
}  // namespace varokan
