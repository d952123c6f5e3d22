// The birthday rules over a real store: the greeting kind, whether reminders show with
// WhatsApp on and off, the template of each kind, and who is due with each advance.
#include <gtest/gtest.h>

#include <map>

#include "app/fixed_tables/tables.h"
#include "app/screens/messaging/birthday_rules.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "tests/app/views_window.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::app {
namespace {

class BirthdayRules : public varokan::testing::WindowFixture<varokan::testing::ViewsWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        open_own_store();
    }
    void TearDown() override {
        set_fake_now(std::nullopt);
        WindowFixture::TearDown();
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    void meta(const std::string& key, const Record& value) {
        if (value.is_null())
            db().conn().transaction([&] { db().conn().run("DELETE FROM meta WHERE key = ?", {key}); });
        else
            db().set_meta(key, value);
    }
};

TEST_F(BirthdayRules, KindAndTemplate) {
    for (const auto& [stored, kind] : std::vector<std::pair<Record, std::string>>{
             {"gift", "gift"}, {"Gift", "discount"}, {"", "discount"}, {nullptr, "discount"}, {"x", "discount"}}) {
        meta("bday_kind", stored);
        EXPECT_EQ(_bday_kind(*window), kind) << stored.dump();
    }
    meta("bday_text", "Öz mətnimiz {ad}");
    meta("bday_text_gift", "");
    EXPECT_EQ(_birthday_template(*window, "gift"), bday_default("gift")) << "the other kind's text is not taken";
    EXPECT_EQ(_birthday_template(*window, "discount"), "Öz mətnimiz {ad}");
    meta("bday_kind", "discount");
    EXPECT_EQ(_birthday_template(*window), "Öz mətnimiz {ad}");
}

// With WhatsApp off a missing or empty switch shows the reminders and only "0" hides them:
// an unticked switch must be stored as "0".
TEST_F(BirthdayRules, RemindersOnAndOff) {
    const struct {
        Record wa, stored;
        bool on;
    } cases[] = {
        {"1", nullptr, false}, {"1", "", false}, {"1", "1", true}, {"1", "0", false},
        {"", nullptr, true},   {"", "", true},   {"", "1", true},  {"", "0", false},
    };
    for (const auto& c : cases) {
        meta("wa_enabled", c.wa);
        meta("bday_enabled", c.stored);
        EXPECT_EQ(_bday_on(*window), c.on) << c.wa.dump() << " " << c.stored.dump();
    }
}

TEST_F(BirthdayRules, DueCustomersWithEachAdvance) {
    set_fake_now(local_time(2025, 5, 10, 12, 0, 0));
    using varokan::testing::insert_customer;
    insert_customer(db(), "c0", "Bu gün", Record{{"birthday", "1990-05-10"}});
    insert_customer(db(), "c1", "Sabah", Record{{"birthday", "1991-05-11"}});
    insert_customer(db(), "c2", "Birigün", Record{{"birthday", "1992-05-12"}});
    insert_customer(db(), "c3", "Gec", Record{{"birthday", "1993-05-20"}});
    auto due = [&] {
        std::string out;
        for (const Record& r : _bday_due(*window)) out += text_of(r["id"]) + " ";
        return out;
    };
    const std::pair<Record, std::string> advances[] = {
        {nullptr, "c0 c1 "}, {"0", "c0 "}, {"1", "c0 c1 "}, {"2", "c0 c1 c2 "}};
    for (const auto& [advance, ids] : advances) {
        meta("bday_advance", advance);
        EXPECT_EQ(due(), ids) << advance.dump();
    }
    db().bday_mark_sent("c2");  // greeted two days before the birthday: counts
    EXPECT_EQ(due(), "c0 c1 ");
}

// The list read in one pass answers each row as the store's one-customer questions would,
// from seven days before that row's own birthday: a mark or a coupon of eight days before
// does not count, and an unreadable map reads as empty.
TEST_F(BirthdayRules, ListRowsCarryEachBirthdaysGreetingAndCoupon) {
    set_fake_now(local_time(2025, 3, 15, 12, 0, 0));
    using varokan::testing::insert_customer;
    insert_customer(db(), "c1", "Aysel", Record{{"birthday", "03-15"}});
    insert_customer(db(), "c2", "Bəhruz", Record{{"birthday", "03-20"}});
    insert_customer(db(), "c3", "Cavid", Record{{"birthday", "03-17"}});
    auto coupon = [](const std::string& cid, const std::string& created, const std::string& until,
                     const std::string& used) {
        return Record{{"cid", cid},         {"name", "X"},    {"pct", 5.0},  {"kind", "discount"},
                      {"created", created}, {"until", until}, {"used", used}};
    };
    meta("bday_sent", Record{{"c1", "2025-03-08"}, {"c2", "2025-03-12"}, {"c3", "2025-03-09"}}.dump());
    meta("bday_coupons", Record{{"AD000001", coupon("c1", "2025-03-08", "2025-03-22", "")},
                                {"AD000002", coupon("c2", "2025-03-13", "2025-03-27", "s1")},
                                {"AD000009", coupon("c2", "2025-03-12", "2025-03-30", "")},
                                {"AD000003", coupon("c3", "2025-03-09", "2025-03-24", "")}}
                             .dump());
    const Records rows = birthday_rows(*window, 6);
    ASSERT_EQ(rows.size(), 3u);
    const std::map<std::string, std::string> week_before = {
        {"c1", "2025-03-08"}, {"c2", "2025-03-13"}, {"c3", "2025-03-10"}};
    Texts order;
    for (const Record& r : rows) {
        const std::string id = r["id"], next = r["next"];
        order.push_back(id);
        EXPECT_EQ(r["sent_on"], db().bday_sent_on(id, next)) << id;
        const Record coupon = db().bday_coupon_of(id, week_before.at(id));
        EXPECT_EQ(r["coupon_code"], coupon[0]) << id;
        EXPECT_EQ(r["coupon"], coupon[1]) << id;
    }
    EXPECT_EQ(order, (Texts{"c1", "c3", "c2"}));
    EXPECT_EQ(rows[1]["sent_on"], "") << "marked eight days before the birthday";
    EXPECT_TRUE(rows[1]["coupon"].is_null());
    EXPECT_EQ(rows[2]["coupon_code"], "AD000002") << "the one made since the week before";
    meta("bday_sent", "{oops");
    meta("bday_coupons", "[1, 2]");
    for (const Record& r : birthday_rows(*window, 6)) {
        EXPECT_EQ(r["sent_on"], "");
        EXPECT_TRUE(r["coupon"].is_null());
    }
}

}  // namespace
}  // namespace varokan::app
