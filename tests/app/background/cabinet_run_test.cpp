// The owner's cabinet upload: the real store's summary sent by the real uploader to the fake
// maker site, the period (60 days or today and yesterday) by the age of the last success,
// the change test and the hourly resend, the outcome keys, refusals and the demo shop's
// silence.
#include "app/background/cabinet_run.h"

#include "net/lan_wire.h"
#include "store/demo_store.h"
#include "tests/app/background/site_upload_fixture.h"
#include "tests/app/fake_client.h"
#include "tests/store/store_rows.h"

namespace varokan::app {
namespace {

using net::testing_site::Received;
using varokan::testing::site_json;

class CabinetUpload : public varokan::testing::SiteUploadTest {
  protected:
    void SetUp() override {
        SiteUploadTest::SetUp();
        site.answer([this](const Received&, httplib::Response& res) { site_json(res, reply, status); });
    }
    CabinetRun::Host host() {
        CabinetRun::Host h;
        h.store = store_now();
        h.schedule = schedule();
        return h;
    }
    void check(CabinetRun& c, bool force = false) {
        c._cabinet_send(force, note());
        settle();
    }
    // The days of each summary the site received, in order.
    std::vector<size_t> days_sent() {
        std::vector<size_t> out;
        for (const Received& r : site.received())
            out.push_back(Record::parse(net::gzip_decompress(r.file_part))["days"].size());
        return out;
    }
    void sale(const std::string& id) {
        varokan::testing::insert_row(*store, "sales", {{"id", id}, {"created_at", "2025-03-15T12:00:00"}, {"total", 7}});
    }
    std::string reply = R"({"ok":true})";
    int status = 200;
};

TEST(CabinetPeriod, SixtyDaysWithoutARecentSuccessElseTwo) {
    struct Case {
        std::optional<double> age_s;
        int days;
    } cases[] = {
        {std::nullopt, 60}, {0, 2}, {47 * 3600.0, 2}, {172799.9, 2}, {48 * 3600.0, 60}, {-600, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CabinetRun::period_days(c.age_s), c.days) << (c.age_s ? *c.age_s : -1);
}

TEST_F(CabinetUpload, SendsOnChangeAndHourlyAndSixtyDaysFirst) {
    CabinetRun c(host());
    check(c);  // no record of a success: 60 days
    EXPECT_EQ(days_sent(), (std::vector<size_t>{60}));
    EXPECT_EQ(outcomes, (std::vector<std::string>{"ok|60 gün göndərildi"}));
    EXPECT_EQ(meta("cab_last"), "2025-03-15T14:20:05");
    EXPECT_EQ(delays.front(), CabinetRun::POLL_MS);
    const Received first = site.received()[0];
    EXPECT_EQ(first.path, "/kabinet/api.php");
    EXPECT_EQ(first.q.at("a"), "market");

    set_fake_now(local_time(2025, 3, 15, 14, 25, 5));
    check(c);  // two days now, whose signature differs from the 60 days'
    set_fake_now(local_time(2025, 3, 15, 14, 30, 5));
    check(c);  // unchanged within the hour: nothing, and no callback
    EXPECT_EQ(days_sent(), (std::vector<size_t>{60, 2}));
    EXPECT_EQ(outcomes.size(), 2u);

    sale("s1");  // a sale changes the days
    check(c);
    EXPECT_EQ(days_sent(), (std::vector<size_t>{60, 2, 2}));

    set_fake_now(local_time(2025, 3, 15, 15, 30, 4));  // 59:59 after the last success
    check(c);
    EXPECT_EQ(days_sent().size(), 3u);
    set_fake_now(local_time(2025, 3, 15, 15, 30, 5));
    check(c);  // an hour: sent unchanged
    EXPECT_EQ(days_sent(), (std::vector<size_t>{60, 2, 2, 2}));

    check(c, true);  // the page's button sends unchanged at once
    EXPECT_EQ(days_sent().size(), 5u);
}

TEST_F(CabinetUpload, TheLastSuccessStoredDecidesThePeriodAndTheSkip) {
    struct Case {
        std::string cab_last;
        size_t days;
    } cases[] = {
        {"2025-03-13T15:20:05", 2},   // 47 hours
        {"2025-03-13T14:20:05", 60},  // 48 hours
        {"dünən", 60},                // no time: as if missing
        {"2025-03-15T16:00:00", 2},   // the clock went back
    };
    for (const Case& k : cases) {
        store->set_meta("cab_last", k.cab_last);
        CabinetRun c(host());
        const size_t before = site.received().size();
        check(c);  // a new run remembers no signature: it sends
        ASSERT_EQ(site.received().size(), before + 1) << k.cab_last;
        EXPECT_EQ(days_sent().back(), k.days) << k.cab_last;
        store->set_meta("cab_last", k.cab_last);
        check(c);  // the same summary again: skipped only where an age under an hour is known
        const bool skipped = site.received().size() == before + 1;
        EXPECT_EQ(skipped, k.cab_last == "2025-03-15T16:00:00") << k.cab_last;
    }
}

TEST_F(CabinetUpload, AFailureIsRecordedAndRetriedAndTheSignatureKept) {
    store->set_meta("cab_last", "2025-03-15T14:00:00");
    CabinetRun c(host());
    reply = R"({"ok":false,"error":"Kabinet bağlıdır"})";
    status = 403;
    check(c);
    EXPECT_EQ(meta("cab_last"), "2025-03-15T14:00:00");
    EXPECT_EQ(meta("cab_err"), "15.03.2025 14:20 — RuntimeError: Kabinet bağlıdır");
    EXPECT_FALSE(c.last_signature().has_value());
    EXPECT_FALSE(c.busy());
    reply = R"({"ok":true})";
    status = 200;
    check(c);  // the next check sends again, although nothing changed
    EXPECT_EQ(site.received().size(), 2u);
    EXPECT_EQ(meta("cab_err"), "");
    EXPECT_EQ(outcomes.back(), "ok|2 gün göndərildi");
}

TEST_F(CabinetUpload, RefusalsAndTheDemoShopsSilence) {
    CabinetRun c(host());
    c._cabinet_send(true, note());  // running, its poll waiting
    c._cabinet_send(true, note());
    EXPECT_EQ(outcomes, (std::vector<std::string>{"fail|Göndərmə artıq gedir"}));
    settle();
    EXPECT_EQ(site.received().size(), 1u);

    varokan::testing::FakeClient client(net::RemoteTarget{"market", "192.168.1.5", 8765, "t"}, false,
                                        dir.file("client.db"));
    shop = &client;
    outcomes.clear();
    CabinetRun on_client(host());
    on_client._cabinet_send();  // the timer: silent
    on_client._cabinet_send(true, note());
    EXPECT_EQ(outcomes, (std::vector<std::string>{"fail|Kabinetə məlumatı bazanın olduğu kompüter (server) göndərir"}));

    DemoStore demo("market", dir.file("demo.db"));
    shop = &demo;
    outcomes.clear();
    CabinetRun on_demo(host());
    on_demo._cabinet_send(true, note());
    settle();
    EXPECT_TRUE(outcomes.empty());  // no callback at all
    EXPECT_EQ(site.received().size(), 1u);
}

}  // namespace
}  // namespace varokan::app
