// What a client till remembers of its server's answers: the key of a read, answers kept
// while online and given back while the server is away, the box's stored copy that outlives
// a restart (never overwritten before it was read), and opening a till offline from its box
// and its saved product list.
#include "net/read_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "net/product_cache_file.h"
#include "net/remote_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "tests/net/lan_server_fixture.h"

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using net::read_key;

// A key is the name, a bar and the JSON of the pair [args, kwargs]. A null args is written as []
// and a null kwargs as {}, so a call without arguments has one key however it was made. Keys are
// sorted at each depth ("y" before "z" inside "a"), and letters such as ə stay unescaped.
TEST(ReadKey, NameBarThenTheArgumentsWithSortedKeys) {
    const struct {
        std::string name;
        Record args, kwargs;
        std::string key;
    } cases[] = {
        {"list_users", Record::array(), Record::object(), "list_users|[[], {}]"},
        {"open_shift_for", Record::array({"admin"}), Record::object(), "open_shift_for|[[\"admin\"], {}]"},
        {"get_meta", Record::array({"x", ""}), nullptr, "get_meta|[[\"x\", \"\"], {}]"},
        {"f", nullptr, Record{{"b", 1}, {"a", {{"z", 1}, {"y", "ə"}}}},
         "f|[[], {\"a\": {\"y\": \"ə\", \"z\": 1}, \"b\": 1}]"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_key(c.name, c.args, c.kwargs), c.key);
    // The order in which the caller filled in the named arguments must not split one read into two
    // entries.
    EXPECT_EQ(read_key("f", nullptr, Record{{"a", 1}, {"b", 2}}), read_key("f", nullptr, Record{{"b", 2}, {"a", 1}}));
}

// Each test gets its own data directory, set before the test body makes its box, so no stored copy
// carries over from another test.
class ReadCacheBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        init_store_module();
        set_data_dir(dir.path().string());
    }
    TempDir dir;
};

TEST_F(ReadCacheBoxTest, OnlyAChangedAnswerIsSavedAndTheStoredCopyComesBack) {
    net::OfflineBox box("10.0.0.5", 8765, "market");
    net::ReadCache cache;
    cache.load(box);
    cache.keep("a|[[], {}]", Record{{"x", 1}});
    EXPECT_TRUE(cache.dirty());
    cache.save(box);
    EXPECT_FALSE(cache.dirty());
    cache.keep("a|[[], {}]", Record{{"x", 1}});
    EXPECT_FALSE(cache.dirty()) << "the same answer again changes nothing";
    // A null answer has to be told apart from a missing one: find() gives an optional, which here
    // holds a null Record, while for a key never kept it is empty.
    cache.keep("n|[[], {}]", nullptr);
    cache.save(box);

    // This cache has kept nothing itself, so whatever it finds was read from the box.
    net::ReadCache again;
    again.load(box);
    EXPECT_EQ(again.find("a|[[], {}]"), Record({{"x", 1}}));
    ASSERT_TRUE(again.find("n|[[], {}]").has_value()) << "an absent answer is a real entry";
    EXPECT_TRUE(again.find("n|[[], {}]")->is_null());
    EXPECT_FALSE(again.find("b|[[], {}]").has_value());
}

TEST_F(ReadCacheBoxTest, ACacheWhoseStoredCopyCouldNotBeReadNeverWritesOverIt) {
    net::OfflineBox box("10.0.0.5", 8765, "market");
    // Written straight into the box, in the cache's own layout: one object under "rcache" that
    // maps read keys to answers.
    box.kv_set("rcache", Record{{"old|[[], {}]", 7}});
    const std::string path = box.path();
    // The path goes through a directory the test never makes, so load() cannot read the copy and
    // loaded() stays false.
    box.set_path(dir.file("yoxdur/box.db"));  // unreadable for now
    net::ReadCache cache;
    cache.load(box);
    EXPECT_FALSE(cache.loaded());
    cache.keep("new|[[], {}]", 1);
    cache.save(box);
    box.set_path(path);
    EXPECT_EQ(box.kv_get("rcache"), Record({{"old|[[], {}]", 7}})) << "nothing saved before the load";
    // The box is back at its real path and still holds only "old". This save has to merge: 7 comes
    // from the box, 1 from the answer kept in memory meanwhile.
    cache.save(box);  // the copy is read first, then saved with the new answer
    EXPECT_EQ(box.kv_get("rcache"), Record({{"new|[[], {}]", 1}, {"old|[[], {}]", 7}}));
}

// Runs a real server that a test can stop midway. The clients of one test share a pairing book,
// and the port outlives the server so that later clients and file lookups still name the same
// address.
class OfflineOpeningTest : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        start_server(default_options());
    }
    // `port` is 0 while the server runs and its live port is used; after stop_server() the
    // remembered one is.
    net::RemoteTarget target(bool allow_offline = true) const {
        return net::RemoteTarget{"market", "127.0.0.1", port ? port : server->port(), JOIN_CODE, 5,
                                 allow_offline};
    }
    std::unique_ptr<net::RemoteStore> open_client(bool allow_offline = true) {
        return std::make_unique<net::RemoteStore>(target(allow_offline), book, net::LinkTimes{1, 2, 0.6});
    }
    void stop_server() {
        // Taken before the stop, because target() and cache_file() rely on it from then on.
        port = server->port();
        server->stop();
    }
    std::string cache_file() const {
        return net::product_cache_path("127.0.0.1", port ? port : server->port(), "market");
    }

    std::shared_ptr<net::MemoryPairingBook> book = std::make_shared<net::MemoryPairingBook>();
    int port = 0;
};

TEST_F(OfflineOpeningTest, AReadMadeOnlineIsAnsweredOfflineAndOneNeverMadeIsRefusedWithTheText) {
    auto client = open_client();
    client->authenticate("admin1", "123");
    const Record users = client->list_users();
    const Record shift = client->open_shift_for("admin1");  // no open shift: an absent answer
    stop_server();
    EXPECT_EQ(client->list_users(), users) << "the failed call switches offline, the copy answers";
    EXPECT_TRUE(client->offline());
    EXPECT_EQ(client->open_shift_for("admin1"), shift);
    try {
        client->open_shift_for("kassa1");
        ADD_FAILURE() << "answered a read never made";
    } catch (const net::ServerUnavailable& e) {
        EXPECT_STREQ(e.what(), net::NO_OFFLINE_COPY);
    }
    // A shift opened here offline is what later reads of the user's open shift see.
    const Record opened{{"id", "yerli-1"}, {"username", "kassa1"}};
    // Stored under the same name and arguments that open_shift_for("kassa1") looks up. That read
    // was refused just above, so the answer below can only come from here.
    client->set_cached_read("open_shift_for", Record::array({"kassa1"}), opened);
    EXPECT_EQ(client->open_shift_for("kassa1"), opened);
}

// The first warming runs before anyone logs in; a login warms again at once, off the caller's
// thread, keeping the user's own reads and the sale screen's switches, which then answer
// offline as the server gave them.
TEST_F(OfflineOpeningTest, ALoginWarmsTheReadsTheSaleScreenMakes) {
    // Set before the client opens, so every warming already sees the switch on.
    on_window([&] {
        store->set_meta("pos_credit", "1");
        return Record();
    });
    auto client = open_client();
    // With the first warming finished, the missing shift below means it was not asked for, not
    // that it is still on its way.
    client->wait_warmings();
    EXPECT_FALSE(client->kept_read("open_shift_for", Record::array({"kassa1"}), Record::object()));
    client->authenticate("kassa1", "pass11");
    // If the warming never gets there, the loop ends after 15 seconds and the checks below name
    // the missing reads instead of the test hanging.
    const auto until = std::chrono::steady_clock::now() + 15s;
    // The user's terminal is the warming's last read.
    while (!client->kept_read("user_terminal", Record::array({"kassa1"}), Record::object()) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    // The order matters: online[2] below is pos_credit_on. The two "feature" reads differ only in
    // their argument, so each has its own key.
    const struct {
        const char* name;
        Record args;
    } reads[] = {{"open_shift_for", Record::array({"kassa1"})},
                 {"user_terminal", Record::array({"kassa1"})},
                 {"pos_credit_on", Record::array()},
                 {"reserved_map", Record::array()},
                 {"allow_negative_stock", Record::array()},
                 {"feature", Record::array({"credit"})},
                 {"feature", Record::array({"customer_bonus"})}};
    // Kept by the warming itself, before the test reads anything.
    for (const auto& r : reads)
        EXPECT_TRUE(client->kept_read(r.name, r.args, Record::object())) << r.name;
    std::vector<Record> online;
    for (const auto& r : reads) online.push_back(client->call_by_name(r.name, r.args, Record::object()));
    EXPECT_EQ(online[2], true) << "the shop's credit switch as the server holds it";
    stop_server();
    for (size_t i = 0; i < std::size(reads); ++i) {
        EXPECT_EQ(client->call_by_name(reads[i].name, reads[i].args, Record::object()), online[i])
            << reads[i].name;
    }
    EXPECT_TRUE(client->offline());
}

TEST_F(OfflineOpeningTest, ATillOpensOfflineFromItsBoxAndSavedListAfterAnOnlineStart) {
    // Added before the first client opens, so the product list that client saves contains it.
    on_window([&] { return Record(store->add_product(product("Çay", 2.0))); });
    {
        // This client is destroyed at the end of the block; the later one shares only the pairing
        // book and the files on disk with it.
        auto client = open_client();
        client->authenticate("admin1", "123");
        (void)client->list_users();
        // Writes the kept reads, list_users among them, to the box; the offline client reads them
        // from there.
        client->save_reads();
    }
    stop_server();
    EXPECT_TRUE(net::offline_available("127.0.0.1", port, "market"));
    // Both files are present here, so the refusal comes from allow_offline being false alone.
    EXPECT_THROW(open_client(false), net::ServerUnavailable) << "only when the caller allows it";
    auto client = open_client();
    EXPECT_TRUE(client->offline());
    ASSERT_EQ(client->products()->size(), 1u);
    EXPECT_EQ((*client->products())[0]["name"], "Çay");
    EXPECT_EQ(client->product_type(), "market");
    EXPECT_TRUE(client->db_ok());
    // This client never logged in or reached the server, so the two users can only be the saved
    // answer.
    EXPECT_EQ(client->list_users().size(), 2u) << "the read cache came back from the box";
    EXPECT_EQ(client->pending_counts(), (std::pair<int64_t, int64_t>{0, 0}));
}

TEST_F(OfflineOpeningTest, WithoutBothFilesATillDoesNotOpenOffline) {
    {
        // Opening online once is enough to leave both the box and the product list on disk.
        auto client = open_client();
    }
    stop_server();
    // Only the product list is moved away; the box stays, which shows that one of the two files is
    // not enough.
    fs::rename(cache_file(), cache_file() + ".bad");
    EXPECT_FALSE(net::offline_available("127.0.0.1", port, "market"));
    EXPECT_THROW(open_client(), net::ServerUnavailable);
    // A computer that never worked with this server has neither file.
    EXPECT_FALSE(net::offline_available("127.0.0.1", port + 1, "market"));
    EXPECT_THROW(std::make_unique<net::RemoteStore>(
                     net::RemoteTarget{"market", "127.0.0.1", port + 1, JOIN_CODE, 5, true}, book,
                     net::LinkTimes{1, 2, 0.6}),
                 net::ServerUnavailable);
    // Asked again after the failed opening: the attempt must not leave files behind that would
    // make this address look ready for offline work.
    EXPECT_FALSE(net::offline_available("127.0.0.1", port + 1, "market"));
}

}  // namespace
}  // namespace varokan::testing
