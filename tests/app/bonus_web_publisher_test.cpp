// Publishing the customers' bonus balances to the bonus page: the real store's list sent by
// the real uploader to a fake maker site over TLS on 127.0.0.1 (it checks the signature and
// the form), the change test, the 6-hour resend, publishing switched off, failures recorded
// and cleared, a worker that cannot start, and the stores that never publish.
#include "app/background/bonus_web_publisher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "app/screens/settings/sale_rules/bonus_page.h"
#include "net/lan_wire.h"
#include "store/clock.h"
#include "store/demo_store.h"
#include "tests/app/fake_context.h"
#include "tests/app/queued_timer.h"
#include "tests/maker_site/fake_maker_site.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::app {
namespace {

using net::testing_site::FakeMakerSite;
using net::testing_site::Received;

void json(httplib::Response& res, const std::string& body, int status = 200) {
    res.status = status;
    res.set_content(body, "application/json");
}

class BonusWebPublishing : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        site.use();  // the store module's start set the installation's own site
        open("market");
        set_fake_now(local_time(2025, 3, 15, 14, 20, 5));
        store->set_meta("business_name", "Günəş Market");
        store->set_meta("bonus_web_msg", "Həftəsonu 2× bonus");
        varokan::testing::insert_customer(*store, "c1", "Aysel", {{"phone", "+994 50 123 45 67"}, {"bonus", 12.5}});
        varokan::testing::insert_customer(*store, "c2", "Rauf", {{"phone", "0551112233"}, {"bonus", 3}});
        site.answer([this](const Received&, httplib::Response& res) { json(res, reply, status); });
        ctx.store = store.get();
    }
    void TearDown() override {
        set_fake_now(std::nullopt);
        StoreTest::TearDown();
    }
    BonusWebPublisher::Host host() {
        BonusWebPublisher::Host h;
        h.store = [this] { return shop; };
        h.schedule = timer.schedule();
        return h;
    }
    // Runs what the publisher scheduled until nothing is left.
    void settle() { timer.settle(std::chrono::seconds(20)); }
    void send(BonusWebPublisher& p, bool force = false, bool off = false) {
        p._bonus_web_send(force, off, [this](bool ok, const std::string& text) {
            outcomes.push_back((ok ? "ok|" : "fail|") + text);
        });
        settle();
    }
    std::string meta(const char* key) { return text_of(store->get_meta(key, "")); }
    size_t requests() { return site.received().size(); }
    Record sent_body(size_t i) { return Record::parse(net::gzip_decompress(site.received().at(i).file_part)); }

    FakeMakerSite site;
    std::string reply = R"({"ok":true,"n":2})";
    int status = 200;
    StoreInterface* shop = nullptr;
    varokan::testing::QueuedTimer timer;
    std::vector<int>& delays = timer.delays;
    std::vector<std::string> outcomes;
    varokan::testing::FakeContext ctx;
};

TEST_F(BonusWebPublishing, OnSendsTheStoresListSignedAndOffSendsItEmpty) {
    shop = store.get();
    BonusWebPublisher p(host());
    send(p);  // switched off: the tick sends nothing and records nothing
    EXPECT_EQ(requests(), 0u);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(bonus_web_status(ctx),
              "Söndürülüb — açanda alıcıların bonusu 10 dəqiqədən bir sayta yenilənir, çekdə «Bonus kodu» çıxır.");

    store->set_meta("bonus_web", "1");
    EXPECT_EQ(bonus_web_status(ctx), "Açıqdır — ilk göndərmə bir neçə dəqiqəyə gedir.");
    send(p, true);
    ASSERT_EQ(requests(), 1u);  // the site answered, so the signature and form were right
    const Received got = site.received()[0];
    EXPECT_EQ(got.path, "/bonus/api.php");
    EXPECT_EQ(got.q.at("op"), "bonus");
    EXPECT_EQ(got.q.at("a"), "market");
    EXPECT_EQ(got.q.at("n"), "Günəş Market");
    // The body is the store's own list, byte for byte, letters as they are.
    const Record payload = store->bonus_web_payload();
    EXPECT_EQ(net::gzip_decompress(got.file_part),
              payload.dump(-1, ' ', false, Record::error_handler_t::replace));
    EXPECT_EQ(payload["rows"].size(), 2u);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"ok|2 alıcı göndərildi"}));
    EXPECT_EQ(meta("bonus_web_last"), "2025-03-15T14:20:05");
    EXPECT_EQ(meta("bonus_web_err"), "");
    EXPECT_EQ(bonus_web_status(ctx),
              "✓ Saytda yeniləndi: 2025-03-15 14:20 · alıcı çekdəki kodla bonusuna baxır");
    EXPECT_EQ(delays.front(), BonusWebPublisher::POLL_MS);

    // Switching off takes the shop's customers off the page, although the switch is off now.
    store->set_meta("bonus_web", "0");
    reply = R"({"ok":true})";
    send(p, true, true);
    ASSERT_EQ(requests(), 2u);
    EXPECT_EQ(sent_body(1)["rows"], Record::array());
    EXPECT_EQ(sent_body(1)["shop"], "Günəş Market");
    EXPECT_EQ(outcomes.back(), "ok|0 alıcı göndərildi");
}

TEST_F(BonusWebPublishing, AnUnchangedListWaitsSixHoursAChangedOneGoesAtOnce) {
    shop = store.get();
    store->set_meta("bonus_web", "1");
    BonusWebPublisher p(host());
    send(p);  // the first tick of a run always sends
    send(p);  // the same list a moment later: nothing
    EXPECT_EQ(requests(), 1u);
    EXPECT_EQ(outcomes.size(), 1u);  // nothing started, nothing called

    store->set_customer_bonus("c2", 4);
    send(p);
    EXPECT_EQ(requests(), 2u);

    set_fake_now(local_time(2025, 3, 15, 20, 20, 4));  // 5:59:59 after the last success
    send(p);
    EXPECT_EQ(requests(), 2u);
    set_fake_now(local_time(2025, 3, 15, 20, 20, 5));
    send(p);
    EXPECT_EQ(requests(), 3u);

    // A new run (a new publisher) sends at once; a stored time that is no time stops nothing.
    BonusWebPublisher again(host());
    store->set_meta("bonus_web_last", "dün");
    send(again);
    EXPECT_EQ(requests(), 4u);
}

TEST_F(BonusWebPublishing, AFailureIsRecordedAndTheNextSuccessClearsIt) {
    shop = store.get();
    store->set_meta("bonus_web", "1");
    store->set_meta("bonus_web_last", "2025-03-14T09:00:00");
    BonusWebPublisher p(host());
    reply = R"({"ok":false,"error":"Mağaza tapılmadı"})";
    send(p);
    EXPECT_EQ(meta("bonus_web_err"), "15.03 14:20 — RuntimeError: Mağaza tapılmadı");
    EXPECT_EQ(meta("bonus_web_last"), "2025-03-14T09:00:00");  // the last success stays
    EXPECT_EQ(bonus_web_status(ctx), "⚠ Son göndərmə alınmadı: 15.03 14:20 — RuntimeError: Mağaza tapılmadı");
    EXPECT_FALSE(p.busy());
    EXPECT_FALSE(p.last_signature().has_value());

    reply = R"({"ok":true,"n":2})";
    send(p);  // the same list: a failed send does not count as sent
    EXPECT_EQ(meta("bonus_web_err"), "");
    EXPECT_EQ(meta("bonus_web_last"), "2025-03-15T14:20:05");
    EXPECT_EQ(outcomes, (std::vector<std::string>{"fail|RuntimeError: Mağaza tapılmadı",
                                                  "ok|2 alıcı göndərildi"}));
}

TEST_F(BonusWebPublishing, AWorkerThatCannotStartEndsTheSendAsAFailure) {
    shop = store.get();
    store->set_meta("bonus_web", "1");
    BonusWebPublisher::Host h = host();
    int starts = 0;
    h.start = [&starts](BackgroundJob::Work work) -> std::shared_ptr<BackgroundJob> {
        if (++starts == 1) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::make_shared<BackgroundJob>(std::move(work));
    };
    BonusWebPublisher p(std::move(h));
    send(p);
    EXPECT_FALSE(p.busy());  // not stuck: publishing goes on at the next tick
    EXPECT_EQ(requests(), 0u);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].rfind("fail|Thread: ", 0), 0u) << outcomes[0];
    EXPECT_EQ(meta("bonus_web_err").rfind("15.03 14:20 — Thread: ", 0), 0u) << meta("bonus_web_err");
    send(p);
    EXPECT_EQ(requests(), 1u);
    EXPECT_EQ(meta("bonus_web_err"), "");
}

TEST_F(BonusWebPublishing, OneSendAtATimeAndOnlyFromTheShopsOwnDatabase) {
    store->set_meta("bonus_web", "1");
    BonusWebPublisher p(host());
    // While a send is in flight another call starts nothing and is never answered.
    shop = store.get();
    p._bonus_web_send(true, false, [this](bool, const std::string&) { outcomes.push_back("first"); });
    EXPECT_TRUE(p.busy());
    p._bonus_web_send(true, false, [this](bool, const std::string&) { outcomes.push_back("second"); });
    settle();
    EXPECT_EQ(outcomes, (std::vector<std::string>{"first"}));
    EXPECT_EQ(requests(), 1u);

    DemoStore demo("market", db_file("market") + ".demo.db");
    demo.set_meta("bonus_web", "1");
    shop = &demo;
    send(p, true);
    shop = nullptr;
    send(p, true);
    EXPECT_EQ(requests(), 1u);
    EXPECT_EQ(outcomes.size(), 1u);
}

}  // namespace
}  // namespace varokan::app
