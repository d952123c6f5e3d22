// The list the bonus page publishes: one row per phone, keyed by the salted phone hash, with
// the code hash, the balance and the latest purchase that was not refunded; the shop's name,
// percent and message cut to their lengths.
#include <gtest/gtest.h>

#include <string>

#include "store/bonus_codes.h"
#include "store/digest.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class BonusWebPayload : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        store->set_meta("bonus_web_key", "00112233445566778899aabbccddeeff");
    }
    void customer(const std::string& id, const std::string& phone, double bonus, int active = 1) {
        insert_customer(*store, id, "Alıcı " + id, {{"phone", phone}, {"bonus", bonus}, {"active", active}});
    }
    void sale(const std::string& id, const Record& cid, const std::string& at, double total,
              double earned, const std::string& status = "completed") {
        insert_row(*store, "sales",
                   {{"id", id}, {"created_at", at}, {"total", total}, {"status", status},
                    {"customer_id", cid}, {"bonus_earned", earned}});
    }
    static std::string hash(const std::string& phone) {
        return bonus_phone_hash_with("ZKH4|", phone);
    }
    Record row_of(const Record& payload, const std::string& phone) {
        for (const Record& r : payload["rows"])
            if (r["h"] == hash(phone)) return r;
        return nullptr;
    }
};

TEST_F(BonusWebPayload, OneRowPerPhoneWithTheLatestPurchaseNotRefunded) {
    customer("c1", "+994 50 123 45 67", 12.345);
    customer("c2", "(050) 123-45-67", 99);        // the same nine digits: only the first is read
    customer("c3", "0551112233", 0);              // no sales at all
    customer("c4", "0701234", 50);                // seven digits: never published
    customer("c5", "0773334455", 80, 0);          // inactive
    customer("c6", "0559998877", 1.005);
    sale("s1", "c1", "2025-03-01T10:00:00", 20.004, 0.2);
    sale("s2", "c1", "2025-03-05T10:00:00", 35.555, 0.355);
    sale("s3", "c1", "2025-03-07T10:00:00", 99, 1, "refunded");  // passed over
    sale("s4", "c6", "2025-02-01T09:00:00", 5, 0, "refunded");   // only refunded sales
    sale("s5", "", "2025-03-09T10:00:00", 10, 0.1);               // no customer
    sale("s6", nullptr, "2025-03-09T11:00:00", 10, 0.1);

    const Record p = store->bonus_web_payload();
    ASSERT_EQ(p["rows"].size(), 3u) << p.dump();
    const std::string code1 = text_of(store->bonus_code("c1"));
    EXPECT_EQ(row_of(p, "501234567").dump(),
              Record({{"h", hash("501234567")},
                      {"c", sha256_hex("QLD8|" + hash("501234567") + "|" + code1)},
                      {"b", 12.35},  // the stored double 12.345 lies above the half
                      {"ld", "2025-03-05"},
                      {"ls", 35.55},  // and 35.555 below it
                      {"lb", 0.35}})
                  .dump());
    // No purchase: an empty day and integer zeros; a zero balance is an integer 0 too.
    EXPECT_EQ(row_of(p, "0551112233").dump(),
              R"({"h":")" + hash("0551112233") + R"(","c":")" +
                  sha256_hex("QLD8|" + hash("0551112233") + "|" + text_of(store->bonus_code("c3"))) +
                  R"(","b":0,"ld":"","ls":0,"lb":0})");
    EXPECT_EQ(row_of(p, "0559998877")["ld"], "");
    EXPECT_EQ(row_of(p, "0559998877")["b"], 1.0);  // 1.005 is stored just below the half
    EXPECT_TRUE(row_of(p, "0701234").is_null());
    EXPECT_TRUE(row_of(p, "0773334455").is_null());
}

TEST_F(BonusWebPayload, ShopPercentAndMessageAreCut) {
    const std::string name = std::string(159, 'a') + "ə";  // 160 characters
    store->set_meta("business_name", name);
    store->set_meta("bonus_web_msg", std::string(200, 'm'));
    store->set_meta("customer_bonus_pct", "3.5");
    const Record p = store->bonus_web_payload();
    EXPECT_EQ(p["shop"], std::string(150, 'a'));
    EXPECT_EQ(p["msg"], std::string(120, 'm'));
    EXPECT_EQ(p["pct"], "3.5");
    EXPECT_EQ(p["rows"], Record::array());
    // The keys go in the page's order.
    std::string keys;
    for (const auto& [k, v] : p.items()) keys += k + ",";
    EXPECT_EQ(keys, "shop,rows,pct,msg,");
}

TEST_F(BonusWebPayload, ABadStoredKeyFailsTheWholeList) {
    customer("c1", "0501234567", 1);
    store->set_meta("bonus_web_key", std::string(32, 'z'));
    EXPECT_ANY_THROW(store->bonus_web_payload());
}

}  // namespace
