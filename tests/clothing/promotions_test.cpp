// Seasonal promotions: their checks, what is stored and logged, their state over the days,
// the running ones behind the feature switch, and matching a product by scope.
#include "store/clock.h"
#include "store/json_text.h"
#include "tests/clothing/geyim_fixture.h"

namespace varokan::testing {
namespace {

using clothing::promo_matches;

class PromotionsTest : public GeyimTest {
  protected:
    // Gives a promotion that passes the checks, with single fields replaced by the caller.
    Record july(Record change = Record::object()) {
        Record d = {{"name", "Yay endirimi"}, {"pct", 20}, {"start_day", "01.07.2026"}, {"end_day", "31.07.2026"}};
        d.update(change);
        return d;
    }
    // Reads the first promotion listed, so it suits a test with just one. The clock stays at the
    // day asked for after the call.
    std::string state_on(int month, int day) {
        set_fake_now(local_time(2026, month, day, 12));
        return text_of(gy().gy_promos().at(0)["state"]);
    }
};

TEST_F(PromotionsTest, StateFollowsTheDaysAndTheSwitch) {
    const std::string id = gy().gy_save_promo(july());
    // Both end days belong to the promotion: it runs from 1 July through 31 July and is done on 1
    // August.
    EXPECT_EQ(state_on(6, 30), "wait");
    EXPECT_EQ(state_on(7, 1), "on");
    EXPECT_EQ(state_on(7, 31), "on");
    EXPECT_EQ(state_on(8, 1), "done");
    // state_on left the clock on 1 August, when nothing would be running.
    set_fake_now(local_time(2026, 7, 15, 12));
    EXPECT_EQ(gy().gy_active_promos().size(), 1u);
    gy().gy_toggle_promo(id, false);
    // Switched off, the promotion is "off" even in the middle of its days.
    EXPECT_EQ(state_on(7, 15), "off");
    EXPECT_TRUE(gy().gy_active_promos().empty());
    gy().gy_toggle_promo(id, true);
    // Turning the feature off empties the running promotions but not the full list, where they can
    // still be managed.
    store->set_meta("service_off", R"({"features": ["promo_discount"]})");
    ASSERT_FALSE(store->feature("promo_discount"));
    EXPECT_TRUE(gy().gy_active_promos().empty());
    EXPECT_EQ(gy().gy_promos().size(), 1u);
}

TEST_F(PromotionsTest, SavingStoresTrimmedValuesAndLogsTheEnteredPercent) {
    // The day and month may come without leading zeros; they are stored as 2026-07-01 and logged
    // as 01.07.2026.
    const std::string id = gy().gy_save_promo(july({{"name", "  Yay endirimi "}, {"pct", "12.125"},
                                                    {"start_day", " 1.7.2026 "}, {"scope", "season"},
                                                    {"vals", Record::array({"Yaz-Yay", "Payız-Qış"})}}));
    const Record row = store->conn().query_one("SELECT * FROM gy_promos WHERE id = ?", {id});
    EXPECT_EQ(row["name"], "Yay endirimi");
    // 12.125 is an exact half and goes to the even 12.12, unlike money amounts, which round up.
    // The log line keeps the percent as entered.
    EXPECT_DOUBLE_EQ(number_of(row["pct"]), 12.12);
    EXPECT_EQ(row["start_day"], "2026-07-01");
    EXPECT_EQ(row["vals"], "[\"Yaz-Yay\", \"Payız-Qış\"]");
    EXPECT_EQ(number_of(row["active"]), 1);
    EXPECT_EQ(row["created_at"], "2026-05-10T12:30:15");
    EXPECT_EQ(audit_details("Mövsüm endirimi"), Texts{"Yay endirimi: −12.125% · 01.07.2026 – 31.07.2026"});
    // Time has to move on, or an edit that overwrote created_at would go unnoticed.
    set_fake_now(local_time(2026, 5, 11, 8));
    // A percent sign is accepted. The edit replaces the whole promotion: scope and values are not
    // sent, so they fall back to "all" and an empty list instead of keeping the season.
    EXPECT_EQ(gy().gy_save_promo(july({{"pct", "15%"}, {"active", false}}), id), id);
    const Record edited = store->conn().query_one("SELECT * FROM gy_promos WHERE id = ?", {id});
    EXPECT_EQ(edited["created_at"], "2026-05-10T12:30:15");
    EXPECT_DOUBLE_EQ(number_of(edited["pct"]), 15);
    EXPECT_EQ(edited["scope"], "all");
    EXPECT_EQ(edited["vals"], "[]");
    EXPECT_EQ(number_of(edited["active"]), 0);
    // The column holds JSON text, but the list returns the values as an array.
    EXPECT_EQ(gy().gy_promos().at(0)["vals"], Record::array());
}

TEST_F(PromotionsTest, BadInputIsRefusedWithoutWritingOrLogging) {
    struct Case {
        Record change;
        std::string message;
    };
    const char* dates = "Tarixləri GG.AA.İİİİ şəklində yazın (məs. 01.07.2026)";
    // Each case changes the valid July promotion. A date in the stored form is refused, and so is
    // 31.02, a day that does not exist. The last case is accepted: a promotion may start and end
    // on the same day.
    const std::vector<Case> cases = {
        {{{"name", " Y "}}, "Endirimin adını yazın (məs. Yay endirimi)"},
        {{{"pct", "on"}}, "Faizi rəqəmlə yazın"},
        {{{"pct", ""}}, "Faizi rəqəmlə yazın"},
        {{{"pct", 0}}, "Faiz 1 ilə 99 arasında olmalıdır"},
        {{{"pct", "100"}}, "Faiz 1 ilə 99 arasında olmalıdır"},
        {{{"start_day", "2026-07-01"}}, dates},
        {{{"end_day", "31.02.2026"}}, dates},
        {{{"end_day", nullptr}}, dates},
        {{{"end_day", "30.06.2026"}}, "Bitmə tarixi başlanğıcdan əvvəl ola bilməz"},
        {{{"scope", "kind"}}, "Endirimin aid olduğu malları seçin"},
        {{{"scope", "cat"}}, "Kateqoriyalar: ən azı birini seçin"},
        {{{"pct", "12,5"}, {"end_day", "01.07.2026"}}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(refusal([&] { gy().gy_save_promo(july(c.change)); }), c.message) << c.change.dump();
    // An edit of a promotion that is not there is refused too.
    EXPECT_EQ(refusal([&] { gy().gy_save_promo(july(), "nothing"); }), "Endirim tapılmadı");
    // The one row and the one log line belong to the accepted last case.
    EXPECT_EQ(count("gy_promos"), 1);
    EXPECT_EQ(audit_details("Mövsüm endirimi").size(), 1u);
}

TEST_F(PromotionsTest, ListedLatestStartFirstAndDeletedOnce) {
    const std::string a = gy().gy_save_promo(july({{"name", "Birinci"}}));
    gy().gy_save_promo(july({{"name", "İkinci"}, {"start_day", "15.07.2026"}}));
    // The second promotion starts on 15 July, later than the first, so it comes first.
    EXPECT_EQ(gy().gy_promos().at(0)["name"], "İkinci");
    gy().gy_delete_promo(a);
    // Deleting again is silent and leaves no second line in the log.
    gy().gy_delete_promo(a);
    EXPECT_EQ(audit_details("Mövsüm endirimi silindi"), Texts{"Birinci"});
    EXPECT_EQ(count("gy_promos"), 1);
}

TEST(PromoMatching, EachScopeComparesItsOwnField) {
    const Record shirt = {{"category", "Köynək"}};
    // Has the same keys as an entry of the variant map, and the model below carries the fields
    // that the season and brand scopes compare.
    const Record var = {{"m", "m1"}, {"c", "Ağ"}, {"s", "M"}};
    const Record model = {{"season", "Bütün il"}, {"brand", "Zara"}};
    struct Case {
        Record promo;
        bool variant_hit, plain_hit;
    };
    // An empty scope covers everything, as "all" does, while an unknown one matches nothing.
    // Values are compared exactly, so "köynək" misses the category "Köynək".
    const std::vector<Case> cases = {
        {{{"scope", "all"}}, true, true},
        {{{"scope", ""}}, true, true},
        {{{"scope", "cat"}, {"vals", {"Köynək"}}}, true, true},
        {{{"scope", "cat"}, {"vals", {"köynək"}}}, false, false},
        {{{"scope", "model"}, {"vals", {"m1"}}}, true, false},
        {{{"scope", "season"}, {"vals", {"Yaz-Yay"}}}, false, false},
        {{{"scope", "season"}, {"vals", {"Bütün il"}}}, true, false},
        {{{"scope", "brand"}, {"vals", {"Zara"}}}, true, false},
        {{{"scope", "other"}, {"vals", {"Zara"}}}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(promo_matches(c.promo, shirt, var, model), c.variant_hit) << c.promo.dump();
        // A product outside the clothing models has neither variant nor model. Only the whole-shop
        // and category scopes can reach it; the others must answer no instead of failing on null.
        EXPECT_EQ(promo_matches(c.promo, shirt, nullptr, nullptr), c.plain_hit) << c.promo.dump();
    }
}

}  // namespace
}  // namespace varokan::testing
