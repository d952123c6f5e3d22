// The support chat's service client and unread check against a fake chat service over TLS:
// the request each op sends, the reply records of every failure, the token, the demo shop,
// overlapping calls and the check's chain of ticks.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "app/support_chat/chat_service.h"
#include "net/client_link.h"
#include "net/support_chat.h"
#include "store/editions.h"
#include "tests/app/support_chat/fake_chat_site.h"
#include "tests/store/store_fixture.h"

namespace varokan::app {
namespace {

using varokan::testing_chat::FakeChatSite;

// The window's timers: what is due with its delay, run by hand.
struct ChatTimers {
    struct Due {
        int ms;
        std::function<void()> fn;
    };
    // Timers waiting to run, in the order they were scheduled; run() removes each one it takes.
    std::vector<Due> due;
    // A log of each delay ever asked for. Running a timer does not shorten it, so it shows how
    // often something was armed.
    std::vector<int> armed;
    void schedule(int ms, std::function<void()> fn) {
        armed.push_back(ms);
        due.push_back({ms, std::move(fn)});
    }
    // Runs the due timers of `ms` until none is left (the call polls re-arm themselves).
    void run(int ms) {
        // Polls re-arm themselves while a reply is outstanding, so a reply that never came would
        // keep the loop going for good. At the deadline run() returns and the caller's
        // expectations fail.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        for (;;) {
            // Timers are picked by their delay and not by elapsed time, so a test can run the
            // polls while a check tick stays pending.
            auto it = std::find_if(due.begin(), due.end(), [ms](const Due& d) { return d.ms == ms; });
            if (it == due.end() || std::chrono::steady_clock::now() > give_up) return;
            // The function is moved out and its entry erased before the call, because it may call
            // schedule(), and a push to due can invalidate the iterator and move the entries.
            std::function<void()> fn = std::move(it->fn);
            due.erase(it);
            fn();
            // Gives the worker threads a moment to finish between two polls.
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    }
    int pending(int ms) const {
        return static_cast<int>(std::count_if(due.begin(), due.end(), [ms](const Due& d) { return d.ms == ms; }));
    }
};

class ChatServiceTest : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open();
        site.use();
    }
    // The hooks read the fixture's fields when they are called, so a test can change demo,
    // signed_in or admin after the service is made. With an empty exchange the requests reach the
    // fake site; a given one takes the place of the network.
    std::unique_ptr<ChatService> service(ChatService::Exchange exchange = {}) {
        return std::make_unique<ChatService>(ChatService::Host{
            [this] { return static_cast<StoreInterface*>(store.get()); },
            [this](int ms, std::function<void()> fn) { timers.schedule(ms, std::move(fn)); },
            [this] { return demo; },
            [this] { return signed_in; },
            [this] { return admin; },
            [this] { ++paints; },
            std::move(exchange),
            {}});
    }
    // One call through `chat`, its reply once the polls delivered it.
    Record call(ChatService& chat, const Record& payload) {
        Record got;
        bool done = false;
        // The callback refers to this function's locals, so the reply has to arrive during the run
        // below and not after it.
        chat.call(payload, [&](const Record& r) {
            got = r;
            done = true;
        });
        timers.run(ChatService::CALL_POLL_MS);
        EXPECT_TRUE(done);
        return got;
    }
    std::string meta(const std::string& key) { return text_of(store->get_meta(key, "")); }

    FakeChatSite site;
    ChatTimers timers;
    bool demo = false, signed_in = true, admin = true;
    int paints = 0;
};

TEST_F(ChatServiceTest, RequestCarriesTheCallersFieldsThenTheCommonOnesAsAscii) {
    std::string shop;
    // 200 letters of two bytes each, more than the 150 the service sends.
    for (int i = 0; i < 200; ++i) shop += "ş";
    store->set_meta("business_name", shop);
    auto chat = service();
    // token and app are set on purpose to values the service must replace with the stored token
    // and its own app name.
    const Record payload = {{"op", "send"}, {"token", "mine"}, {"text", "Salam 😀 ə"}, {"app", "x"}};
    EXPECT_EQ(call(*chat, payload), Record::object());  // the fake's "send" answers {}
    const std::vector<varokan::testing_chat::ChatHit> hits = site.hits_of("send");
    ASSERT_EQ(hits.size(), 1u);
    const varokan::testing_chat::ChatHit& h = hits[0];
    for (unsigned char c : h.body) EXPECT_LT(c, 0x80) << h.body;
    EXPECT_NE(h.body.find("\\ud83d\\ude00"), std::string::npos) << "the emoji as a surrogate pair";
    EXPECT_EQ(h.content_type, "application/json");
    EXPECT_EQ(h.agent, "Varokan/" + app_version("market"));
    std::vector<std::string> keys;
    for (auto it = h.request.begin(); it != h.request.end(); ++it) keys.push_back(it.key());
    // A replaced field keeps its place, so token stays second and app fourth; only machine and
    // shop, which the caller did not give, are added at the end.
    EXPECT_EQ(keys, (std::vector<std::string>{"op", "token", "text", "app", "machine", "shop"}));
    EXPECT_EQ(h.request["text"], "Salam 😀 ə");
    EXPECT_EQ(h.request["app"], "market");
    EXPECT_EQ(h.request["machine"], net::machine_id());
    EXPECT_EQ(h.request["token"], meta("chat_token"));
    EXPECT_EQ(h.request["shop"].get<std::string>().size(), 300u) << "150 letters of two bytes";
    EXPECT_EQ(payload["token"], "mine") << "the caller's record stays as it was";
}

TEST_F(ChatServiceTest, AMissingShopNameGoesOutEmpty) {
    auto chat = service();
    call(*chat, {{"op", "count"}});
    ASSERT_EQ(site.hits().size(), 1u);
    // The key is still present, with an empty value, when the store has no name.
    EXPECT_EQ(site.hits()[0].request["shop"], "");
}

TEST_F(ChatServiceTest, EveryAnswerReachesTheCallerAsAnObject) {
    const std::string bom = "\xEF\xBB\xBF";
    // A reply of 200 must be a JSON object, with or without a byte order mark: other JSON is
    // reported as unreadable, and HTML as the service being offline. An object with an error text
    // gives that text. For another status the body's error text is used if it is not empty, else
    // the message carries the number, as in "Xəta 404".
    struct Case {
        int status;
        std::string body, type;
        Record want;
    } cases[] = {
        {200, bom + R"({"unread": 2})", "application/json", {{"unread", 2}}},
        {200, "{}", "application/json", Record::object()},
        {200, "[]", "application/json", net::chat_error("Cavab oxunmadı")},
        {200, "7", "application/json", net::chat_error("Cavab oxunmadı")},
        {200, "<html>salam</html>", "text/html", net::chat_error(net::CHAT_OFFLINE)},
        {200, R"({"error": "Token səhvdir"})", "application/json", net::chat_error("Token səhvdir")},
        {404, "<html>Not found</html>", "text/html", net::chat_error("Xəta 404")},
        {403, R"({"error": "Bu kompüterə icazə yoxdur"})", "application/json",
         net::chat_error("Bu kompüterə icazə yoxdur")},
        {500, R"({"error": ""})", "application/json", net::chat_error("Xəta 500")},
        {502, "", "text/plain", net::chat_error("Xəta 502")},
    };
    auto chat = service();
    for (const Case& c : cases) {
        site.raw(c.status, c.body, c.type);
        EXPECT_EQ(call(*chat, {{"op", "count"}}), c.want) << c.status << " " << c.body;
    }
}

TEST_F(ChatServiceTest, AnOverlongReplyIsAFailureNotATruncatedValue) {
    // The padding alone fills the limit, so the JSON around it takes the body over. The whole body
    // would be valid JSON, which shows that the length is what fails it.
    site.raw(200, R"({"pad": ")" + std::string(net::CHAT_REPLY_MAX, 'a') + R"("})");
    auto chat = service();
    EXPECT_EQ(call(*chat, {{"op", "list"}}), net::chat_error(net::CHAT_OFFLINE));
}

TEST_F(ChatServiceTest, NoServiceListeningIsTheOfflineRecord) {
    // A loopback port where nothing is expected to listen. It is set after SetUp's site.use(), so
    // the call goes here and not to the fake site.
    set_maker_site("https://127.0.0.1:1", std::string(32, '\x01'));
    auto chat = service();
    EXPECT_EQ(call(*chat, {{"op", "count"}}), net::chat_error(net::CHAT_OFFLINE));
}

TEST_F(ChatServiceTest, TheDemoShopSendsNothingAndAnswersAtOnce) {
    demo = true;
    auto chat = service();
    Record got;
    // Called directly and not through call(), whose run of the polls would hide a reply that came
    // late. Here the callback must have run by the time call() returns.
    chat->call({{"op", "send"}, {"text", "x"}}, [&](const Record& r) { got = r; });
    EXPECT_EQ(got, net::chat_error("Demo rejimdə yazışma işləmir — öz bazanızda yazın."));
    EXPECT_TRUE(timers.due.empty());
    EXPECT_EQ(meta("chat_token"), "") << "no token made";
    EXPECT_TRUE(site.hits().empty());
}

TEST_F(ChatServiceTest, ATokenShorterThan32CharactersIsReplaced) {
    auto chat = service();
    // Asking whether there is a token must not create one; token() does that, and stores it.
    EXPECT_FALSE(chat->has_token());
    const std::string made = chat->token();
    // 43 characters of the URL-safe base64 alphabet, the length that 32 bytes take without
    // padding.
    EXPECT_EQ(made.size(), 43u);
    EXPECT_EQ(made.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_EQ(chat->token(), made) << "kept for good";
    // The two sides of the limit: 31 characters are replaced by a new token, 32 are kept.
    store->set_meta("chat_token", std::string(31, 'k'));
    EXPECT_EQ(chat->token().size(), 43u);
    store->set_meta("chat_token", std::string(32, 'k'));
    EXPECT_EQ(chat->token(), std::string(32, 'k'));
}

TEST_F(ChatServiceTest, OverlappingCallsEachGetTheirOwnReply) {
    std::promise<void> second_done;
    std::shared_future<void> release = second_done.get_future().share();
    auto chat = service([release](const Record& req, const std::string&) {
        // The first call waits here until the reply of the second has been delivered. This ends
        // only if the calls run side by side; a single worker taking them in turn would not reach
        // the second.
        if (req["op"] == "list") release.wait();  // the first call answers last
        return Record{{"echo", req["op"]}};
    });
    std::vector<std::string> order;
    chat->call({{"op", "list"}}, [&](const Record& r) { order.push_back(r["echo"]); });
    chat->call({{"op", "count"}}, [&](const Record& r) {
        order.push_back(r["echo"]);
        // Lets the first call go on. A promise can be set only once, so a second delivery of this
        // reply would throw.
        second_done.set_value();
    });
    timers.run(ChatService::CALL_POLL_MS);
    EXPECT_EQ(order, (std::vector<std::string>{"count", "list"}));
}

// ----- The unread-replies check -----

TEST_F(ChatServiceTest, TheCheckAsksOnlyAnAdministratorWithATokenAndNoOpenWindow) {
    struct Case {
        bool admin, token, window;
        bool asks;
    } cases[] = {
        {true, true, false, true},
        {false, true, false, false},
        {true, false, false, false},
        {true, true, true, false},
    };
    for (const Case& c : cases) {
        admin = c.admin;
        store->set_meta("chat_token", c.token ? std::string(43, 't') : "");
        // A marker: an answered check stores the site's count, 0 here, so a 5 that is still there
        // shows that nothing was asked.
        store->set_meta("chat_unread", "5");
        // The site keeps its hits from one case to the next, so each case counts only what it
        // added.
        const std::size_t before = site.hits().size();
        auto chat = service();
        chat->set_window_open(c.window);
        chat->poll();
        ASSERT_EQ(timers.pending(ChatService::FIRST_TICK_MS), 1);
        // Two stages: this run fires the tick, which starts the request if one is due, and the
        // next run delivers its reply.
        timers.run(ChatService::FIRST_TICK_MS);
        timers.run(ChatService::CALL_POLL_MS);
        EXPECT_EQ(site.hits().size() - before, c.asks ? 1u : 0u) << c.admin << c.token << c.window;
        EXPECT_EQ(meta("chat_unread"), c.asks ? "0" : "5");
        EXPECT_EQ(timers.pending(ChatService::TICK_MS), 1) << "the next tick comes whatever happened";
        // The pending tick belongs to the service that is destroyed at the end of this round, so
        // it must not run in the next one.
        timers.due.clear();
    }
}

TEST_F(ChatServiceTest, TheCountIsStoredAsAWholeNumberOrNotAtAll) {
    store->set_meta("chat_token", std::string(43, 't'));
    struct Case {
        std::string reply, stored;
        int64_t unread;
        int paints;
    } cases[] = {
        {R"({"unread": 3})", "3", 3, 1},
        {R"({"unread": 0})", "0", 0, 1},
        {R"({"unread": -2})", "-2", 0, 1},
        {R"({"unread": 4.9})", "4", 4, 1},
        {R"({"unread": " +7 "})", "7", 7, 1},
        {R"({"unread": "7a"})", "9", 9, 1},
        {R"({"unread": null})", "9", 9, 1},
        {R"({"unread": [1]})", "9", 9, 1},
        {R"({"error": "Xəta"})", "9", 9, 0},
        {R"({"other": 1})", "9", 9, 0},
    };
    for (const Case& c : cases) {
        store->set_meta("chat_unread", "9");
        site.raw(200, c.reply);
        paints = 0;
        auto chat = service();
        chat->poll();
        timers.run(ChatService::FIRST_TICK_MS);
        timers.run(ChatService::CALL_POLL_MS);
        // A fraction is cut, 4.9 to 4, and text may have spaces and a plus sign. What is not a
        // whole number leaves the 9 from before.
        EXPECT_EQ(meta("chat_unread"), c.stored) << c.reply;
        // -2 is stored as it came, but unread() gives 0 for it, so no negative count is shown.
        EXPECT_EQ(chat->unread(), c.unread) << c.reply;
        // Any reply with an unread field repaints, even if its value can't be used; an error or a
        // reply without the field does not.
        EXPECT_EQ(paints, c.paints) << c.reply;
        timers.due.clear();
    }
}

TEST_F(ChatServiceTest, TheStoredCountReadsAsZeroWhenItIsNoNumber) {
    auto chat = service();
    for (const char* stored : {"", "abc", "-4", "1.5"}) {
        store->set_meta("chat_unread", stored);
        // Only a whole number that is not negative is taken; "1.5" is not cut to 1 but read as 0.
        EXPECT_EQ(chat->unread(), 0) << stored;
    }
    store->set_meta("chat_unread", "12");
    EXPECT_EQ(chat->unread(), 12);
}

TEST_F(ChatServiceTest, OneChainOfTicksThatEndsAtLogoutAndStartsAgain) {
    auto chat = service();
    chat->poll();
    chat->poll();
    chat->poll();
    // While a chain is running, further calls of poll() arm nothing, so three calls leave one
    // timer.
    EXPECT_EQ(timers.armed, (std::vector<int>{ChatService::FIRST_TICK_MS}));
    timers.run(ChatService::FIRST_TICK_MS);
    EXPECT_EQ(timers.pending(ChatService::TICK_MS), 1);
    signed_in = false;
    // This returns soon because the tick arms no successor. If it armed the same delay again,
    // run() would keep finding it until its deadline.
    timers.run(ChatService::TICK_MS);
    EXPECT_TRUE(timers.due.empty()) << "nobody signed in: the chain stops";
    EXPECT_FALSE(chat->polling());
    signed_in = true;
    chat->poll();
    // After a stop, poll() begins a new chain with the short first delay and does not resume the
    // old one.
    EXPECT_EQ(timers.pending(ChatService::FIRST_TICK_MS), 1);
}

TEST_F(ChatServiceTest, TheSiteKeepsTheConversationASendAddsToTheList) {
    auto chat = service();
    EXPECT_EQ(call(*chat, {{"op", "send"}, {"text", "Kassa açılmır"}, {"author", "Admin"}}), Record::object());
    site.support_says("Proqramı yenidən açın");
    const Record list = call(*chat, {{"op", "list"}, {"since", 0}, {"files", 1}});
    ASSERT_EQ(list["messages"].size(), 2u);
    // "in" is the shop's side as the service sees it, so the text just sent comes first and
    // support's answer second.
    EXPECT_EQ(list["messages"][0]["dir"], "in");
    EXPECT_EQ(list["messages"][1]["text"], "Proqramı yenidən açın");
}

}  // namespace
}  // namespace varokan::app
