// The saved product list of a LAN client: its name per server, its one-line gzip content
// readable by this user alone, a reload that needs the very key, damaged files set aside
// and noted, and the throttle of unforced saves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "net/client_product_cache.h"
#include "net/lan_wire.h"
#include "net/net_log.h"
#include "net/product_cache_file.h"
#include "store/editions.h"
#include "store/file_bytes.h"
#include "tests/net/fake_product_server.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {
namespace {

namespace fs = std::filesystem;
using net::ClientProductCache;
using net::ProductCachePlace;

// Host, port and mode are joined with "_", and each character that is neither a letter nor a
// number becomes "_" too. Letters outside ASCII stay. In "a/../b\xff" the four characters "/../"
// give four underscores and the invalid byte one more, hence "a____b__1_market", which can't lead
// out of the folder.
TEST(ProductCacheName, KeepsLettersAndNumbersOnly) {
    struct Case {
        const char* host;
        int port;
        const char* mode;
        const char* name;
    } cases[] = {
        {"192.168.1.10", 8765, "market", "192_168_1_10_8765_market"},
        {"KASSA-Ə1", 8765, "market", "KASSA_Ə1_8765_market"},
        {"касса 2:x", 9000, "restoran", "касса_2_x_9000_restoran"},
        {"a/../b\xff", 1, "market", "a____b__1_market"},
    };
    for (const Case& c : cases) EXPECT_EQ(net::product_cache_name(c.host, c.port, c.mode), c.name);
}

// Every cache a test makes through cache_of() shares one place, one fake server and one hand-moved
// clock, so a second cache can read what the first one saved.
class ProductCacheFileTest : public ::testing::Test {
  protected:
    // Must come before any call of path() or the making of a cache, since the saved file and the
    // log belong in this test's own folder.
    void SetUp() override { set_data_dir(dir.path().string()); }

    std::string path() { return net::product_cache_path(place.host, place.port, place.mode); }
    // Gives an empty string when there is no log file, which the cases that expect no note rely
    // on.
    std::string log_text() {
        std::ifstream in(net::net_log_path());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A cache whose throttle runs on `clock_now`.
    std::unique_ptr<ClientProductCache> cache_of(FakeProductServer& server) {
        // The clock is read through the fixture each time, so a later change of clock_now reaches
        // a cache that already exists. The cache must not outlive the fixture.
        return std::make_unique<ClientProductCache>(server.sender(), place,
                                                    [this] { return clock_now; });
    }

    TempDir dir;
    ProductCachePlace place{"192.168.1.10", 8765, "market"};
    // Stands still unless a test adds to it, so the throttle doesn't depend on how fast the test
    // runs.
    std::chrono::steady_clock::time_point clock_now{std::chrono::hours(1)};
    FakeProductServer server;
};

// One cache downloads and saves; further caches on the same place then play later starts of the
// client. The server's list of request kinds shows which of them had to download.
TEST_F(ProductCacheFileTest, ASavedListIsReadBackOnlyForItsKey) {
    server.set({item("1", "Çay"), Record{{"id", "2"}, {"name", "Şəkil"},
                                         {"image", Record::binary({0x89, 0x50, 0x00})}}});
    {
        auto cache = cache_of(server);
        cache->refresh();
        // The save runs in the background, so without this wait the file might not be there yet.
        cache->wait_saved();
    }
    ASSERT_TRUE(fs::exists(path()));
    EXPECT_EQ(fs::path(path()).filename(), "192_168_1_10_8765_market.json.gz");
    // The mask leaves just the read, write and execute bits, which must be exactly 0600.
    EXPECT_EQ(fs::status(path()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // No temporary file may be left beside the finished one.
    EXPECT_FALSE(fs::exists(path() + ".tmp"));
    const std::string text = net::gzip_decompress(read_file_bytes(path()));
    // rfind() with position 0 matches only at the very start, so this fixes the order and spacing
    // of the text: the key first, then the products.
    EXPECT_EQ(text.rfind("{\"pkey\": \"" + server.key() + "\", \"products\": [{\"id\": \"1\", "
                                                           "\"name\": \"Çay\", \"price\": 1.0}, {",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.find('\n'), std::string::npos);

    auto reader = cache_of(server);
    EXPECT_FALSE(reader->load("5e6f7a8b:2")) << "the same version of another server run";
    EXPECT_FALSE(reader->load(""));
    EXPECT_TRUE(fs::exists(path())) << "a file of another key is kept";
    ASSERT_TRUE(reader->load(server.key()));
    const net::ProductSnapshot s = reader->snapshot();
    EXPECT_EQ(ids_of(*s.products), (Texts{"1", "2"}));
    // The image has to come back as binary, not as text or a list of numbers.
    EXPECT_TRUE((*s.products)[1]["image"].is_binary());
    EXPECT_EQ(s.version, server.version());
    EXPECT_EQ(s.key, server.key());
    // Still the single download of the first cache: neither the refused loads nor the good one
    // asked the server.
    EXPECT_EQ(server.kinds(), Texts{"products"});

    // An opening whose server still holds that list downloads nothing; an offline one takes
    // the list with its version unknown, so the link's return brings the whole list.
    auto opened = cache_of(server);
    opened->open(server.key());
    EXPECT_EQ(opened->snapshot().products->size(), 2u);
    EXPECT_EQ(server.kinds(), Texts{"products"});
    auto offline = cache_of(server);
    // No key is given, as there is no server to name one; the file's own key is taken over.
    ASSERT_TRUE(offline->load_offline());
    EXPECT_EQ(offline->snapshot().version, -1);
    EXPECT_EQ(offline->snapshot().key, server.key());
    EXPECT_EQ(offline->snapshot().products->size(), 2u);
    // The key matches, but version -1 differs from the server's, so a second whole download
    // follows.
    offline->on_reply(server.version(), server.key());
    EXPECT_EQ(server.kinds(), (Texts{"products", "products"}));
}

// What a damaged or foreign file does to the opening: never a crash, and only a file of
// this program's that broke is set aside and noted.
TEST_F(ProductCacheFileTest, ADamagedFileIsSetAsideAndNoted) {
    server.set({item("1", "Çay")});
    // A sound file for the server's present key, which the cases below cut or alter.
    const std::string whole = net::gzip_compress(
        net::product_cache_text(server.key(), std::make_shared<const Records>(Records{item("1", "Çay")})), 6);
    // set_aside means the file is renamed to ".bad" and noted in the log; otherwise it stays in
    // place without a note. Broken gzip or broken JSON inside it counts as damage; a file that
    // isn't gzip, has another key or lacks the list doesn't. The wrong check value is made by
    // overwriting the last 8 bytes, where gzip keeps its CRC and length.
    struct Case {
        const char* what;
        std::string content;
        bool set_aside;
    } cases[] = {
        {"cut short in the middle", whole.substr(0, whole.size() / 2), true},
        {"of zero length", "", true},
        {"not JSON inside", net::gzip_compress("{\"pkey\": \"x", 6), true},
        {"its check value wrong", whole.substr(0, whole.size() - 8) + std::string(8, '\x01'), true},
        {"plain JSON in its place", net::product_cache_text(server.key(), nullptr), false},
        {"of another key", net::gzip_compress("{\"pkey\": \"0:1\", \"products\": []}", 6), false},
        {"without a list", net::gzip_compress("{\"pkey\": \"" + server.key() + "\"}", 6), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Traces of the round before would satisfy the checks below. Removing a file that doesn't
        // exist is no error, so the first round passes too.
        fs::remove(path() + ".bad");
        fs::remove(net::net_log_path());
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before load() reads it.
        std::ofstream(path(), std::ios::binary) << c.content;
        auto cache = cache_of(server);
        EXPECT_FALSE(cache->load(server.key()));
        EXPECT_TRUE(cache->snapshot().products->empty());
        EXPECT_EQ(fs::exists(path() + ".bad"), c.set_aside);
        // The file is in exactly one of the two places, never lost and never copied.
        EXPECT_EQ(fs::exists(path()), !c.set_aside);
        const std::string noted = "Mallar keşi xarab idi — atıldı, serverdən yenidən yüklənir "
                                  "(192_168_1_10_8765_market.json.gz)";
        EXPECT_EQ(log_text().find(noted) != std::string::npos, c.set_aside) << log_text();
        // The opening then downloads the list and its forced save replaces the file.
        cache->refresh();
        cache->wait_saved();
        auto reader = cache_of(server);
        EXPECT_TRUE(reader->load(server.key()));
    }
}

// The saved file's key tells whether a step wrote: it moves on only when a save took place.
TEST_F(ProductCacheFileTest, UnforcedSavesComeAtMostEveryTwentySeconds) {
    auto cache = cache_of(server);
    // Waits for a save under way before reading, so that an unchanged key means no save was made.
    const auto saved_key = [&] {
        cache->wait_saved();
        const std::string text = net::gzip_decompress(read_file_bytes(path()));
        return Record::parse(text)["pkey"].get<std::string>();
    };
    server.set({item("1", "Çay")});
    cache->on_reply(server.version(), server.key());  // the whole list: saved at once
    EXPECT_EQ(saved_key(), server.key());
    const std::string first = server.key();

    // Seconds since the last save run 5, 10, then 11, where the forced save writes regardless and
    // restarts the count. The next steps stand at 19, too early, and 21, which writes. Had the
    // forced save not restarted the count, the 19 second step would be 30 seconds after the first
    // save and would write.
    struct Step {
        int seconds_later;
        bool forced;
        bool written;
    } steps[] = {{5, false, false}, {5, false, false}, {1, true, true},
                 {19, false, false}, {2, false, true}};
    std::string last_written = first;
    for (const Step& s : steps) {
        clock_now += std::chrono::seconds(s.seconds_later);
        // The price is built from the version, so the list really differs from step to step.
        server.set({item("1", "Çay", 1.0 + server.version())});
        if (s.forced)
            cache->refresh();
        else
            cache->on_reply(server.version(), server.key());
        if (s.written) last_written = server.key();
        EXPECT_EQ(saved_key(), last_written) << "after " << s.seconds_later << " s";
    }
}

// The cache is a temporary that is destroyed at the end of its statement without wait_saved(), so
// its destructor has to finish the save. The long list makes it likely that the save is still
// running then.
TEST_F(ProductCacheFileTest, ASaveUnderWayIsFinishedWhenTheCacheGoes) {
    Records many;
    for (int i = 0; i < 5000; ++i) many.push_back(item(std::to_string(i), "Mal " + std::to_string(i)));
    server.set(many);
    cache_of(server)->refresh();
    auto reader = cache_of(server);
    ASSERT_TRUE(reader->load(server.key()));
    EXPECT_EQ(reader->snapshot().products->size(), 5000u);
}

// The sender strips "pkey" from each reply, as a server that doesn't send one would answer.
TEST_F(ProductCacheFileTest, AServerWithoutAKeyLeavesNoFile) {
    ClientProductCache cache(
        [&](const Record& req) {
            Record reply = server.answer(req);
            reply.erase("pkey");
            return reply;
        },
        place);
    server.set({item("1", "Çay")});
    cache.refresh();
    // Lets a save that was wrongly started finish, so that the missing file below proves
    // something.
    cache.wait_saved();
    EXPECT_FALSE(fs::exists(path()));
    server.set({item("1", "Çay", 2.0)});
    cache.sync();
    EXPECT_EQ(server.kinds(), (Texts{"products", "products"})) << "no key: always the whole list";
}

}  // namespace
}  // namespace varokan::testing
