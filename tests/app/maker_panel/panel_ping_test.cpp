// The maker panel's ping: the payload read from the shop's store, the body as it goes out,
// the exchange against a fake maker site over TLS, and the pinger that stores the reply
// and refreshes the notices.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "app/background/panel_pinger.h"
#include "net/client_link.h"
#include "net/panel_ping.h"
#include "store/editions.h"
#include "tests/maker_site/fake_panel_site.h"
#include "tests/store/store_fixture.h"

namespace varokan::app {
namespace {

using varokan::testing_panel::FakePanelSite;

const std::string NEWS_REPLY =
    R"({"latest": {"version": "9.9.9", "message": "Yeni versiya", "url": "https://example.az/s"},)"
    R"( "news": [{"id": "7", "title": "Bayram endirimi", "body": "Mətn"}],)"
    R"( "debt": {"amount": 12.5, "note": "Abunə", "date": "2026-12-01"}})";

// Runs what the pinger schedules, as the window's timers would, until nothing is pending.
struct Timers {
    std::vector<std::function<void()>> due;
    int polls = 0;
    void schedule(int ms, std::function<void()> fn) {
        EXPECT_EQ(ms, PanelPinger::POLL_MS);
        due.push_back(std::move(fn));
    }
    void run_all() {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!due.empty() && std::chrono::steady_clock::now() < give_up) {
            std::function<void()> fn = std::move(due.front());
            due.erase(due.begin());
            ++polls;
            fn();
            if (!due.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

class PanelPingTest : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open();
    }
    // A pinger on the test's store (or the one `current` names at each call).
    std::unique_ptr<PanelPinger> pinger(PanelPinger::Exchange exchange = {}) {
        return std::make_unique<PanelPinger>(PanelPinger::Host{
            [this] { return current ? current : store.get(); },
            [this](int ms, std::function<void()> fn) { timers.schedule(ms, std::move(fn)); },
            [this] { ++chat_paints; },
            [this] { ++notices; },
            std::move(exchange),
            {}});
    }
    std::string meta(const std::string& key) { return text_of(store->get_meta(key, "")); }

    Timers timers;
    StoreInterface* current = nullptr;
    int notices = 0;
    int chat_paints = 0;
};

TEST_F(PanelPingTest, PayloadNamesTheComputerEditionShopAndActiveUsers) {
    // 100 letters "a" and 100 letters "ş": 200 characters, 300 bytes.
    std::string shop(100, 'a'), want(100, 'a');
    for (int i = 0; i < 100; ++i) shop += "ş";
    for (int i = 0; i < 50; ++i) want += "ş";
    store->set_meta("business_name", shop);
    const int64_t active = count("users WHERE active = 1");
    for (const char* row : {"('kassa9', 's', 'h', 'Kassir', 'Nigar', 1)", "('kohne', 's', 'h', 'Kassir', 'Köhnə', 0)"})
        sql(std::string("INSERT INTO users (username, salt, password_hash, role, full_name, active) VALUES ") + row);
    const Record p = net::panel_ping_payload(*store);
    std::vector<std::string> keys;
    for (auto it = p.begin(); it != p.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"machine", "app", "version", "shop", "users"}));
    EXPECT_EQ(p["machine"], net::machine_id());
    EXPECT_EQ(p["app"], "market");
    EXPECT_EQ(p["version"], app_version("market"));
    // Its first 150 characters, not bytes.
    EXPECT_EQ(p["shop"], want);
    EXPECT_EQ(p["users"], active + 1);  // the inactive user is not counted
}

TEST_F(PanelPingTest, PayloadOfAShopWithoutANameSendsEmptyText) {
    sql("DELETE FROM meta WHERE key = 'business_name'");
    EXPECT_EQ(net::panel_ping_payload(*store)["shop"], "");
}

TEST(PanelPingBody, EscapesEverythingOutsideAscii) {
    struct Case {
        Record payload;
        std::string body;
    } cases[] = {
        {{{"shop", "Abc"}, {"users", 3}}, R"({"shop": "Abc", "users": 3})"},
        {{{"shop", "Şəki"}}, R"({"shop": "\u015e\u0259ki"})"},
        {{{"shop", "₼ 😀"}}, R"({"shop": "\u20bc \ud83d\ude00"})"},
        {{{"shop", "a\"b"}}, R"({"shop": "a\"b"})"},
    };
    for (const Case& c : cases) EXPECT_EQ(net::panel_ping_body(c.payload), c.body) << c.body;
}

TEST(PanelReplyOf, DropsAByteOrderMarkAndRefusesWhatIsNotJsonText) {
    EXPECT_EQ(net::panel_reply_of("\xEF\xBB\xBF{\"a\": 1}"), Record({{"a", 1}}));
    EXPECT_EQ(net::panel_reply_of("[]"), Record::array());
    for (const std::string bad : {"", "salam", "{\"a\": \"\xC3\x28\"}", "\xEF\xBB\xBF"})
        EXPECT_THROW(net::panel_reply_of(bad), std::exception) << bad;
}

TEST(PanelPingExchange, PostsTheBodyAndReadsOnlyASoundReply) {
    FakePanelSite site;
    struct Case {
        std::string name, reply;
        int status;
        std::optional<Record> got;
    } cases[] = {
        {"a reply", R"({"chat_unread": 2})", 200, Record({{"chat_unread", 2}})},
        {"a reply after a byte-order mark", "\xEF\xBB\xBF{\"x\": \"ə\"}", 200, Record({{"x", "ə"}})},
        {"another status", R"({"chat_unread": 2})", 500, std::nullopt},
        {"no JSON", "<html>", 200, std::nullopt},
        {"bytes that are no UTF-8", "\"\xFF\xFE\"", 200, std::nullopt},
        {"a reply over the size limit", "[" + std::string(net::PANEL_REPLY_MAX, ' ') + "]", 200,
         std::nullopt},
    };
    for (const Case& c : cases) {
        site.reply(c.reply, c.status);
        EXPECT_EQ(net::panel_ping_exchange(R"({"machine": "M"})", "Varokan/1.2"), c.got) << c.name;
    }
    const std::vector<varokan::testing_panel::Ping> pings = site.pings();
    ASSERT_EQ(pings.size(), std::size(cases));
    EXPECT_EQ(pings[0].body, R"({"machine": "M"})");
    EXPECT_EQ(pings[0].content_type, "application/json");
    EXPECT_EQ(pings[0].agent, "Varokan/1.2");
}

TEST(PanelPingExchange, ASiteWithoutACertificateOfATrustedAuthorityGetsNothing) {
    varokan::testing::TestWebServer stranger("stranger");
    set_maker_site(stranger.url(), std::string(32, '\x01'));
    EXPECT_EQ(net::panel_ping_exchange("{}", "Varokan/1"), std::nullopt);
    EXPECT_EQ(stranger.all_hits(), 0);
}

TEST_F(PanelPingTest, AReplyFromTheSiteIsStoredAndTheNoticesRefreshed) {
    FakePanelSite site;
    site.reply(NEWS_REPLY);
    auto p = pinger();
    p->send();
    EXPECT_TRUE(p->busy());
    timers.run_all();
    EXPECT_FALSE(p->busy());
    ASSERT_EQ(site.pings().size(), 1u);
    EXPECT_EQ(Record::parse(site.pings()[0].body)["app"], "market");
    EXPECT_EQ(site.pings()[0].agent, "Varokan/" + app_version("market"));
    EXPECT_EQ(Record::parse(meta("update_info"))["version"], "9.9.9");
    const Record news = Record::parse(meta("vr_news"));
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0]["id"], 7);
    EXPECT_EQ(Record::parse(meta("vr_debt"))["amount"], 12.5);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(chat_paints, 1);
}

TEST_F(PanelPingTest, NoReplyStoresNothingAndRefreshesNoNotice) {
    struct Case {
        std::string name;
        std::optional<Record> reply;
    } cases[] = {
        {"a failed exchange", std::nullopt},
        {"an empty record", Record::object()},
        {"an empty list", Record::array()},
        {"false", Record(false)},
        {"zero", Record(0)},
        {"empty text", Record("")},
    };
    store->set_meta("update_info", R"({"version": "1.0"})");
    for (const Case& c : cases) {
        auto p = pinger([&c](const std::string&, const std::string&) { return c.reply; });
        p->send();
        timers.run_all();
        EXPECT_EQ(meta("update_info"), R"({"version": "1.0"})") << c.name;
    }
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(chat_paints, 0);
}

TEST_F(PanelPingTest, APresentReplyThatIsNoRecordStillRefreshesTheNotices) {
    auto p = pinger([](const std::string&, const std::string&) { return Record::array({1}); });
    p->send();
    timers.run_all();
    EXPECT_EQ(notices, 1);
}

TEST_F(PanelPingTest, TheWindowKeepsPollingWhileTheSiteIsSlowAndSendsOneAtATime) {
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    int exchanges = 0;
    auto p = pinger([gate, &exchanges](const std::string&, const std::string&) {
        ++exchanges;
        gate.wait();
        return std::optional<Record>(Record({{"chat_unread", 1}}));
    });
    p->send();
    for (int i = 0; i < 5; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(timers.due.size(), 1u);
        std::function<void()> poll = std::move(timers.due.front());
        timers.due.clear();
        poll();  // still running: it schedules itself again
    }
    p->send();  // while one is in flight none other starts
    release.set_value();
    timers.run_all();
    EXPECT_EQ(exchanges, 1);
    EXPECT_EQ(notices, 1);
}

TEST_F(PanelPingTest, AReplyThatComesAfterTheStoreWasSwappedIsDropped) {
    varokan::testing::TempDir other_dir;
    DataStore other("market", other_dir.file("other.db"));
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    auto p = pinger([gate](const std::string&, const std::string&) {
        gate.wait();
        return std::optional<Record>(Record::parse(NEWS_REPLY));
    });
    p->send();
    current = &other;  // the demo shop, say, is open now
    release.set_value();
    timers.run_all();
    EXPECT_EQ(meta("vr_news"), "");
    EXPECT_EQ(text_of(other.get_meta("vr_news", "")), "");
    EXPECT_EQ(notices, 0);
}

TEST_F(PanelPingTest, APayloadThatCannotBeReadSendsNothing) {
    sql("ALTER TABLE users RENAME TO users_gone");
    int exchanges = 0;
    auto p = pinger([&exchanges](const std::string&, const std::string&) {
        ++exchanges;
        return std::optional<Record>();
    });
    EXPECT_THROW(p->send(), std::exception);
    EXPECT_FALSE(p->busy());
    EXPECT_TRUE(timers.due.empty());
    EXPECT_EQ(exchanges, 0);
}

TEST_F(PanelPingTest, AStoreThatIsNoDatabaseOfThisComputerSendsNothing) {
    auto p = std::make_unique<PanelPinger>(PanelPinger::Host{
        [] { return static_cast<StoreInterface*>(nullptr); },
        [this](int ms, std::function<void()> fn) { timers.schedule(ms, std::move(fn)); }, {}, {},
        [](const std::string&, const std::string&) -> std::optional<Record> {
            ADD_FAILURE() << "no exchange expected";
            return std::nullopt;
        },
        {}});
    p->send();
    EXPECT_FALSE(p->busy());
    EXPECT_TRUE(timers.due.empty());
}

}  // namespace
}  // namespace varokan::app
