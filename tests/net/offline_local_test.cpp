// The bonuses a till computes while its server is away, from the rules the server last gave
// it: a computation reads only the settings it needs, and a setting never kept stops it with
// the offline text instead of a bonus made up from nothing.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "net/client_store.h"
#include "net/read_cache.h"
#include "tests/net/offline_side_fake.h"

namespace varokan::testing {
namespace {

// The name and args together pick one read, and the answer is what the till then holds for it.
// "customer on" and "customer off" share both and differ only in the answer, so a case lists one
// of such a pair at most.
struct Kept {
    const char* name;
    Record args;
    Record answer;
};

// The reads a till may hold, by a short label.
const std::map<std::string, Kept>& kept_reads() {
    static const std::map<std::string, Kept> reads = {
        {"customer on", {"feature", Record::array({"customer_bonus"}), true}},
        {"customer off", {"feature", Record::array({"customer_bonus"}), false}},
        {"cashier on", {"feature", Record::array({"cashier_bonus"}), true}},
        {"cashier off", {"feature", Record::array({"cashier_bonus"}), false}},
        {"percents",
         {"bonus_settings", Record::array(),
          {{"customer_pct", 3.0}, {"customer_min", 20.0}, {"cashier_pct", 1.5}}}},
        {"categories", {"cat_rules", Record::array(), {{"Süd", {{"disc", 0.0}, {"bonus", 5.0}}}}}},
        {"seller rules", {"seller_bonus_items", Record::array(), {{"p2", {{"amt", 0.5}}}}}},
    };
    return reads;
}

// Milk earns its category's 5 %, the other line the shop's 3 %: 0.50 + 0.60. The seller
// earns 1.5 % of the milk and 0.50 a unit of p2: 0.15 + 1.00.
Record sale_lines() {
    // The fixed amount for p2 takes the place of the seller's percent: with 1.5 % of its 20.00
    // added as well, the seller would get 1.45 instead of 1.15. Its quantity of 2 tells an amount
    // per unit (1.00) from an amount per line (0.50).
    return Record::array({{{"pid", "p1"}, {"net", 10.0}, {"qty", 1}, {"cat", "Süd"}, {"elig", 1}},
                          {{"pid", "p2"}, {"net", 20.0}, {"qty", 2}, {"cat", ""}, {"elig", 1}}});
}

class OfflineLocalTest : public OfflineSideTest {
  protected:
    // Writes into whatever side points at, so a test that replaces side must do so before calling
    // this. An empty list keeps nothing.
    void keep(const std::vector<std::string>& labels) {
        for (const std::string& label : labels) {
            // at() throws on a misspelt label. Skipping it instead would leave a setting out, and
            // a case that expects the offline error would pass for the wrong reason.
            const Kept& k = kept_reads().at(label);
            side->remember(k.name, k.args, Record::object(), k.answer);
        }
    }
};

TEST_F(OfflineLocalTest, AComputationReadsOnlyWhatItNeedsAndNeverMakesUpAMissingSetting) {
    const std::vector<std::string> all = {"customer on", "cashier on", "percents", "categories",
                                          "seller rules"};
    struct Case {
        const char* what;
        std::vector<std::string> kept;
        const char* name;
        Record args;
        Record want;  // null: the offline error
    };
    const Record lines = sale_lines();
    // The arguments are the receipt total, whether there is a customer, a ready base or null, and
    // the lines. The total of 30.00 is above the kept minimum of 20.00, so the customer's bonus
    // applies.
    const Record with_customer = Record::array({30.0, true, nullptr, lines});
    const Record no_customer = Record::array({30.0, false, nullptr, lines});
    // At 19.99 the minimum stops only the customer's bonus; the seller still gets 1.15. With a
    // base of 20.00 and no lines, category and product rules have nothing to act on: 3 % gives
    // 0.60 and 1.5 % gives 0.30.
    const Case cases[] = {
        {"every rule kept", all, "calc_bonuses", with_customer, Record::array({1.1, 1.15})},
        {"below the minimum receipt", all, "calc_bonuses", Record::array({19.99, true, nullptr, lines}),
         Record::array({0.0, 1.15})},
        {"a base instead of lines", all, "calc_bonuses", Record::array({30.0, true, 20.0}),
         Record::array({0.6, 0.3})},
        {"no customer: the customer's rules are not read", {"cashier on", "percents", "seller rules"},
         "calc_bonuses", no_customer, Record::array({0.0, 1.15})},
        {"both switched off: nothing else is read", {"customer off", "cashier off"}, "calc_bonuses",
         with_customer, Record::array({0.0, 0.0})},
        {"nothing kept", {}, "calc_bonuses", no_customer, nullptr},
        {"the category rules missing", {"customer on", "cashier on", "percents", "seller rules"},
         "calc_bonuses", with_customer, nullptr},
        {"the seller rules missing", {"cashier on", "percents"}, "calc_bonuses", no_customer, nullptr},
        {"the percents missing", {"customer on", "cashier on", "categories", "seller rules"},
         "calc_bonuses", with_customer, nullptr},
        {"customer percent", {"customer on", "percents"}, "customer_bonus_pct", Record::array(), 3.0},
        {"customer percent switched off", {"customer off"}, "customer_bonus_pct", Record::array(), 0.0},
        {"customer percent, percents missing", {"customer on"}, "customer_bonus_pct", Record::array(),
         nullptr},
        {"cashier percent", {"cashier on", "percents"}, "cashier_bonus_pct", Record::array(), 1.5},
        {"cashier percent, switch never read", {"percents"}, "cashier_bonus_pct", Record::array(),
         nullptr},
    };
    for (const Case& c : cases) {
        side = std::make_unique<FakeOfflineSide>(dir.file(std::string("box_") + c.name + ".db"));
        keep(c.kept);
        if (c.want.is_null()) {
            try {
                side->offline(c.name, c.args);
                // Needed because an answer throws nothing and would otherwise pass unseen. It
                // records the failure without leaving the loop, so the remaining cases still run.
                ADD_FAILURE() << c.what << ": answered";
            } catch (const net::ServerUnavailable& e) {
                EXPECT_STREQ(e.what(), net::NO_OFFLINE_COPY) << c.what;
            }
        } else {
            // Compared exactly, with no tolerance, so a change in how the sums are rounded shows
            // up here.
            EXPECT_EQ(side->offline(c.name, c.args), c.want) << c.what;
        }
    }
}

TEST_F(OfflineLocalTest, TheBonusBaseTakesEligibilityFromTheTillsOwnList) {
    side->set_products({{{"id", "p1"}, {"bonus_eligible", 1}}, {{"id", "p2"}, {"bonus_eligible", 0}}});
    // The items carry no eligibility of their own. p1 gives 10.25, p9 has no net and gives 1.50 ×
    // 3 = 4.50, and the 20.00 of p2 is left out: 14.75.
    const Record items = Record::array({{{"product_id", "p1"}, {"net", 10.25}, {"quantity", 1}},
                                        {{"product_id", "p2"}, {"net", 20.0}, {"quantity", 2}},
                                        {{"product_id", "p9"}, {"price", 1.5}, {"quantity", 3}}});
    // p1 and the unknown p9 (price × quantity) take part; no setting is read.
    EXPECT_EQ(side->offline("bonus_base", Record::array({items})), 14.75);
}

}  // namespace
}  // namespace varokan::testing
