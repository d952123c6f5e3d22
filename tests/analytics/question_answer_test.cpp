// The engine's entry over a small shop: each kind of question through `answer`, the
// dispatcher's named-record branches, the follow-up rewrites and the context they leave,
// with the figures checked against queries written out here. Today is Wednesday 12 March 2025.
#include <gtest/gtest.h>

#include "analytics/question_answer.h"
#include "store/clock.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::analytics {
namespace {

using testing::insert_row;

class AnswerShopTest : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        set_fake_now(local_time(2025, 3, 12, 15, 0, 0));
        open("market");
        goods("p1", "Banan", 3.0, 2.0, 40);
        goods("p2", "Ayran Kənd", 1.2, 0.8, 2);
        goods("p3", "Çörək", 0.6, 0.4, 0);
        store->reload_products();
        supplier("s1", "«Sahil Market» MMC");
        supplier("s2", "Ana");
        insert_row(*store, "customers",
                   {{"id", "c1"}, {"name", "Aynur Məmmədova"}, {"active", 1},
                    {"created_at", "2025-01-01T10:00:00"}});
        insert_row(*store, "receipts",
                   {{"id", "r1"}, {"created_at", "2025-03-01T09:00:00"}, {"supplier_id", "s1"},
                    {"supplier", "«Sahil Market» MMC"}, {"total", 100.0}, {"paid", 30.0},
                    {"status", "completed"}});
        insert_row(*store, "receipt_items",
                   {{"receipt_id", "r1"}, {"product_id", "p1"}, {"name", "Banan"},
                    {"quantity", 50.0}, {"cost", 2.0}, {"total", 100.0}});
        sale("a1", "2025-03-11T10:00:00", "p1", "Banan", 3.0, 4);        // yesterday
        sale("a2", "2025-03-12T11:00:00", "p2", "Ayran Kənd", 1.2, 10);  // today
        sale("a3", "2025-03-05T12:00:00", "p3", "Çörək", 0.6, 20);
        sale("a4", "2025-02-20T12:00:00", "p1", "Banan", 3.0, 1);        // last month
    }
    void TearDown() override {
        set_fake_now(std::nullopt);
        StoreTest::TearDown();
    }
    void goods(const std::string& id, const std::string& name, double price, double cost,
               double stock) {
        insert_row(*store, "products",
                   {{"id", id}, {"name", name}, {"price", price}, {"cost", cost}, {"stock", stock}});
    }
    void supplier(const std::string& id, const std::string& name) {
        insert_row(*store, "suppliers",
                   {{"id", id}, {"name", name}, {"active", 1}, {"created_at", "2025-01-01T10:00:00"}});
    }
    void sale(const std::string& id, const std::string& at, const std::string& pid,
              const std::string& name, double price, double qty) {
        insert_row(*store, "sales",
                   {{"id", id}, {"created_at", at}, {"total", price * qty}, {"subtotal", price * qty},
                    {"status", "completed"}, {"cash_part", price * qty}, {"card_part", 0}});
        insert_row(*store, "sale_items",
                   {{"sale_id", id}, {"product_id", pid}, {"name", name}, {"price", price},
                    {"quantity", qty}, {"net", price * qty}, {"cost", nullptr}});
    }
    double scalar(const std::string& q) {
        return number_of(store->conn().scalar(q));
    }
};

TEST_F(AnswerShopTest, AnEmptyQuestionAsksForOne) {
    for (const Record& q : {Record(""), Record("   \t "), Record()}) {
        Record ctx = {{"q", "bu ay"}, {"intent", "summary"}};
        const SmartResult res = answer(*store, q, ctx);
        EXPECT_FALSE(res.ok);
        EXPECT_EQ(res.error, "Sualı yazın.");
        EXPECT_EQ(ctx["q"], "bu ay");
    }
}

TEST_F(AnswerShopTest, AQuestionNoReportAnswersListsEightExamples) {
    Record ctx = {{"q", "bu ay ən çox satılan"}, {"intent", "top_products"}};
    const SmartResult res = answer(*store, "salam, necəsən? bu gün hava yaxşıdır", ctx);
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(res.error,
              "Sualı başa düşmədim. Belə soruşa bilərsiniz:\n• Bu ayı keçən ayla müqayisə et\n"
              "• Ay sonuna qədər satış proqnozu\n• Problemləri tap\n• Hansı mallar nə vaxt bitəcək\n"
              "• Azərsuddan nə sifariş edim\n• Hansı firmalar qiymət qaldırıb\n• Bu gün üçün xülasə\n"
              "• Bu ay ən çox satılan 10 mal");
    EXPECT_TRUE(res.ctx.is_null());
    EXPECT_EQ(ctx, (Record{{"q", "bu ay ən çox satılan"}, {"intent", "top_products"}}));
}

TEST_F(AnswerShopTest, TheSummaryOfThisMonthMatchesItsQuery) {
    Record ctx = Record::object();
    const SmartResult res = answer(*store, "satışlar", ctx);  // normalize adds "satış nə qədər"
    ASSERT_TRUE(res.ok) << res.error;
    EXPECT_EQ(res.intent, "summary");
    ASSERT_FALSE(res.rows.empty());
    EXPECT_EQ(res.rows[0][0], "Satış");
    const double sales = scalar(
        "SELECT SUM(total) FROM sales WHERE status = 'completed' AND created_at >= '2025-03-01'");
    EXPECT_DOUBLE_EQ(res.rows[0][1].get<double>(), sales);
    EXPECT_EQ(res.say.rfind("Satış 36.00 ₼, xeyir", 0), 0u) << res.say;
    EXPECT_EQ(ctx, (Record{{"q", "satışlar satış nə qədər"}, {"intent", "summary"}}));
    EXPECT_EQ(res.ctx, ctx);
    EXPECT_EQ(res.followup, "");  // answered as normalised: no rewrite
}

TEST_F(AnswerShopTest, RankingsByRevenueAndByQuantity) {
    SmartResult res = answer(*store, "bu ay ən çox satılan mallar");
    ASSERT_TRUE(res.ok) << res.error;
    EXPECT_EQ(res.intent, "top_products");
    ASSERT_EQ(res.rows.size(), 3u);
    EXPECT_EQ(res.rows[0][0], "Ayran Kənd");  // 12 ₼ against 12 ₼ of bread, 12 of banana
    res = answer(*store, "bu ay sayca ən çox satılan mallar");
    ASSERT_TRUE(res.ok);
    EXPECT_EQ(res.rows[0][0], "Çörək");  // 20 pieces
    EXPECT_EQ(res.say.rfind("Birinci yerdə «Çörək»", 0), 0u) << res.say;
}

TEST_F(AnswerShopTest, ProfitAsHowMuchIsTheSummaryAndProfitOfGoodsARanking) {
    EXPECT_EQ(answer(*store, "bu ay nə qədər mənfəət var").intent, "summary");
    EXPECT_EQ(answer(*store, "bu ay ən çox mənfəət gətirən mallar").intent, "profit");
}

TEST_F(AnswerShopTest, ANamedSupplierCustomerOrProduct) {
    // no intent, a supplier named with an ending: that supplier's goods
    SmartResult res = answer(*store, "Sahil Marketdən");
    ASSERT_TRUE(res.ok) << res.error;
    EXPECT_EQ(res.title.rfind("«Sahil Market» MMC — ", 0), 0u) << res.title;
    EXPECT_EQ(res.intent, "");
    // its debt: the four-row table of its balance
    res = answer(*store, "Sahil firmasına borc");
    ASSERT_TRUE(res.ok);
    EXPECT_EQ(res.title, "«Sahil Market» MMC — borc");
    ASSERT_EQ(res.rows.size(), 4u);
    EXPECT_EQ(res.rows[0], (SmartRow{"Alınıb", 100.0}));
    EXPECT_EQ(res.rows[2], (SmartRow{"Ödənilib", 30.0}));
    EXPECT_EQ(res.rows[3], (SmartRow{"Borc", 70.0}));
    // a ranking question keeps the ranking even with a supplier in it
    res = answer(*store, "Hansı firmanın malları çox satılır, Sahil də");
    EXPECT_EQ(res.intent, "top_firms");
    // a customer's debt
    res = answer(*store, "Aynur alıcının borcu");
    ASSERT_TRUE(res.ok);
    EXPECT_EQ(res.title, "Aynur Məmmədova — borc");
    EXPECT_EQ(res.cols, (Texts{"Alıcı", "Borc ₼"}));
    EXPECT_EQ(res.intent, "");
    // a product, found only with no intent and no supplier or customer
    res = answer(*store, "Ayran Kənd");
    ASSERT_TRUE(res.ok);
    EXPECT_EQ(res.title.rfind("Ayran Kənd (", 0), 0u) << res.title;
}

// The supplier "Ana" stands inside "banan" but no word of the question begins with it: the
// question is about the product.
TEST_F(AnswerShopTest, ASupplierKeyInsideAWordIsNotNamed) {
    const SmartResult res = answer(*store, "banan satışı");
    ASSERT_TRUE(res.ok) << res.error;
    EXPECT_EQ(res.title.rfind("Banan (", 0), 0u) << res.title;
}

TEST_F(AnswerShopTest, AShortFollowUpTakesThePreviousQuestionWithoutItsPeriod) {
    Record ctx = {{"q", "bu ay ən çox satılan mallar"}, {"intent", "top_products"}};
    SmartResult res = answer(*store, "bəs dünən?", ctx);
    ASSERT_TRUE(res.ok) << res.error;
    EXPECT_EQ(res.followup, "ən çox satılan mallar bəs dünən?");
    EXPECT_EQ(res.intent, "top_products");
    ASSERT_EQ(res.rows.size(), 1u);
    EXPECT_EQ(res.rows[0][0], "Banan");
    EXPECT_EQ(ctx["q"], "ən çox satılan mallar bəs dünən?");
    // a chain of follow-ups builds on the rewritten text; "ayın" is last month too
    res = answer(*store, "bəs keçən ayın?", ctx);
    ASSERT_TRUE(res.ok) << res.error;
    EXPECT_EQ(res.followup, "ən çox satılan mallar bəs ? bəs keçən ayın?");
    EXPECT_NE(res.title.find("keçən ay"), std::string::npos) << res.title;
}

TEST_F(AnswerShopTest, OnlyASupplierCarriesTheIntentAndThePeriodOver) {
    Record ctx = {{"q", "bu ay ən çox satılan mallar"}, {"intent", "top_products"}};
    SmartResult res = answer(*store, "yalnız Sahil", ctx);
    ASSERT_TRUE(res.ok) << res.error;
    EXPECT_EQ(res.followup, "yalnız Sahil ən çox satılan bu ay");
    EXPECT_EQ(res.title.rfind("«Sahil Market» MMC — ", 0), 0u) << res.title;
    // the supplier's own report carries no intent: the context keeps the previous one
    EXPECT_EQ(res.intent, "");
    EXPECT_EQ(ctx["intent"], "top_products");
    // a follow-up naming its own period keeps it
    ctx = {{"q", "bu ay ən çox satılan mallar"}, {"intent", "top_products"}};
    res = answer(*store, "yalnız Sahil dünən", ctx);
    EXPECT_EQ(res.followup, "yalnız Sahil dünən ən çox satılan");
}

TEST_F(AnswerShopTest, WhatIsNotAFollowUp) {
    Record ctx = {{"q", "bu ay ən çox satılan mallar"}, {"intent", "top_products"}};
    // an intent of its own, even after "bəs"
    SmartResult res = answer(*store, "bəs kassirlərə görə", ctx);
    EXPECT_EQ(res.intent, "cashier");
    EXPECT_EQ(res.followup, "");
    // five words without an opener
    ctx = {{"q", "bu ay ən çox satılan mallar"}, {"intent", "top_products"}};
    res = answer(*store, "dünən nə oldu görək bir", ctx);
    EXPECT_FALSE(res.ok);
    // an opener with a capital letter makes even a long question short
    res = answer(*store, "Bəs dünən nə oldu görək bir", ctx);
    ASSERT_TRUE(res.ok) << res.error;
    EXPECT_EQ(res.intent, "top_products");
}

// Long questions are follow-ups only behind an opener: the Latin "a " and the Cyrillic "а ",
// and "bəs" even glued to the next word, since that opener has no blank after it.
TEST_F(AnswerShopTest, TheOpenersOfALongFollowUp) {
    const struct {
        const char* q;
        bool follows;
    } cases[] = {
        {"a dünən nə oldu görək bir", true},
        {"а dünən nə oldu görək bir", true},
        {"bəsimiz dünən nə oldu görək", true},
        {"bəsdünən nə oldu görək bir", false},  // "dünən" glued to "bəs" is no period word
        {"YALNIZ dünən nə oldu görək", true},
        {"ad dünən nə oldu görək bir", false},
    };
    for (const auto& c : cases) {
        Record ctx = {{"q", "bu ay ən çox satılan mallar"}, {"intent", "top_products"}};
        const SmartResult res = answer(*store, c.q, ctx);
        EXPECT_EQ(res.ok, c.follows) << c.q << ": " << res.error;
        if (c.follows) EXPECT_EQ(res.followup, std::string("ən çox satılan mallar ") + c.q);
    }
}

TEST_F(AnswerShopTest, AContextThatIsNoMapCountsAsEmpty) {
    Record text = "bu ay ən çox satılan";
    const SmartResult res = answer(*store, "bəs dünən?", text);
    EXPECT_FALSE(res.ok);  // no follow-up without a context, and no report for the words
    EXPECT_EQ(text, "bu ay ən çox satılan");
    Record list = Record::array();
    const SmartResult ok = answer(*store, "Saatlara görə satış", list);
    ASSERT_TRUE(ok.ok);
    EXPECT_EQ(ok.ctx, (Record{{"q", "Saatlara görə satış"}, {"intent", "hourly"}}));
    EXPECT_EQ(list, Record::array());
}

TEST_F(AnswerShopTest, EveryDashboardIntentIsAnswered) {
    const struct {
        const char *q, *intent;
    } cases[] = {
        {"Firmalara borc", "firm_debts"},
        {"Nisyə borcu olan alıcılar", "cust_debts"},
        {"Hansı firmanın malları çox satılır", "top_firms"},
        {"Ən çox alış-veriş edən alıcılar", "top_customers"},
        {"natsenka", "margin"},
        {"Son 3 ayda satılmayan mallar", "dead"},
        {"Qalığı minimumdan az olan mallar", "low_stock"},
        {"Saatlara görə satış", "hourly"},
        {"həftənin günləri üzrə", "weekday"},
        {"Aylara görə satış (bu il)", "monthly"},
        {"Son 30 gündə günlük satış", "daily"},
        {"Kassirlərə görə bu ayın satışı", "cashier"},
        {"Ödəniş növlərinə görə satış", "payment"},
        {"Kateqoriyalara görə satış", "category"},
        {"Bu ay ən çox satılan 10 mal", "top_products"},
        {"ümumi satış", "summary"},
        {"Bu ay ən çox xeyir gətirən mallar", "profit"},
    };
    for (const auto& c : cases) {
        const SmartResult res = answer(*store, c.q);
        EXPECT_TRUE(res.ok) << c.q << ": " << res.error;
        EXPECT_EQ(res.intent, c.intent) << c.q;
        EXPECT_FALSE(res.ctx.is_null()) << c.q;
    }
}

TEST_F(AnswerShopTest, TheAnalysesAreAnsweredWithTheirIntents) {
    const struct {
        const char *q, *intent;
    } cases[] = {
        {"Bu ayı keçən ayla müqayisə et", "compare"},
        {"Ay sonuna qədər satış proqnozu", "forecast"},
        {"Hansı mallar nə vaxt bitəcək", "stockout"},  // the stock-out report names its own
        {"Problemləri tap", "problems"},
        {"Hansı firmalar qiymət qaldırıb", "price_up"},
        {"Bu gün üçün xülasə", "insights"},
        {"nə sifariş edim", "order"},
        {"porqnoz", "forecast"},  // through the typing-error pass
    };
    for (const auto& c : cases) {
        const SmartResult res = answer(*store, c.q);
        EXPECT_TRUE(res.ok) << c.q << ": " << res.error;
        EXPECT_EQ(res.intent, c.intent) << c.q;
    }
}

// The reorder goes to the smart order whatever else the question names: with the supplier
// when one is named, for every supplier when none is.
TEST_F(AnswerShopTest, AnOrderQuestionGoesToTheReorderWithItsSupplier) {
    SmartResult res = answer(*store, "Sahil Marketdən nə sifariş edim");
    ASSERT_TRUE(res.ok) << res.error;
    EXPECT_EQ(res.intent, "order");
    EXPECT_TRUE(res.order);
    EXPECT_EQ(res.supplier_id, "s1");
    res = answer(*store, "nə sifariş edim");
    EXPECT_TRUE(res.order);
    EXPECT_TRUE(res.supplier_id.is_null());
}

}  // namespace
}  // namespace varokan::analytics
