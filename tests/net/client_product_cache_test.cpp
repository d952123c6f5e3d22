// The LAN client's product list: deltas applied in place, the whole list when a delta is
// refused or the server ran anew, the old list kept when the server fails, one
// synchronisation for replies that come together, and the same against a real server.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <thread>
#include <vector>

#include "net/client_product_cache.h"
#include "net/client_store.h"
#include "store/errors.h"
#include "tests/net/cache_lan_fixture.h"
#include "tests/net/fake_product_server.h"

namespace varokan::testing {
namespace {

using net::ClientProductCache;

// Each case patches the same held list and checks two things: the order of the ids, and the name
// of the last record with id "b".
TEST(ProductDelta, PatchesTheListInPlace) {
    // Id "b" stands twice, at places 1 and 3, so a case can show which of the two a change
    // replaces and that the other stays.
    const Records held = {item("a", "Çay"), item("b", "Süd"), item("c", "Un"), item("b", "Süd 2")};
    struct Case {
        const char* what;
        // Both are Records so that a case can pass null as well as an array. Null and an empty
        // array alike mean that this side of the delta has nothing.
        Record changed, removed;
        Texts ids;
        const char* name_of_b;
    } cases[] = {
        {"a new id goes to the end", Record::array({item("d", "Duz")}), nullptr,
         {"a", "b", "c", "b", "d"}, "Süd 2"},
        // Of two records of one id the later place is the one replaced.
        {"a known id is replaced where it stands", Record::array({item("b", "Qatıq")}), nullptr,
         {"a", "b", "c", "b"}, "Qatıq"},
        {"removed ids go, the rest keep their order", nullptr, Record::array({"a", "c"}),
         {"b", "b"}, "Süd 2"},
        {"changed and removed at once ends removed", Record::array({item("c", "Un 2")}),
         Record::array({"c"}), {"a", "b", "b"}, "Süd 2"},
        {"nothing changes nothing", Record::array(), Record::array(), {"a", "b", "c", "b"}, "Süd 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Records next = net::apply_product_delta(held, c.changed, c.removed);
        EXPECT_EQ(ids_of(next), c.ids);
        // The search runs from the end to reach the "b" at place 3. The ids alone could not show a
        // wrong choice: replacing place 1 with "Qatıq" would also give a, b, c, b, but the last
        // name would still be "Süd 2".
        for (auto it = next.rbegin(); it != next.rend(); ++it)
            if ((*it)["id"] == "b") {
                EXPECT_EQ((*it)["name"], c.name_of_b);
                break;
            }
    }
    EXPECT_EQ(held[3]["name"], "Süd 2") << "the held list is never patched itself";
    // A string where the array of changed goods belongs is an error, not an empty change as null
    // is.
    EXPECT_THROW(net::apply_product_delta(held, "x", nullptr), std::invalid_argument);
}

// A cache wired straight to a fake server, with no network and no thread of its own, so a test
// decides when each reply arrives.
class FakeCacheTest : public ::testing::Test {
  protected:
    // Must stay declared before the cache: the cache is built from server.sender(), and members
    // are destroyed in reverse order, so the server outlives it.
    FakeProductServer server;
    ClientProductCache cache{server.sender()};

    // The cache's first whole list: tea and milk at version 2.
    void start() {
        // Each set() raises the fake's version by one, from 1 at its creation. The versions
        // expected in the tests below are counted from that.
        server.set({item("1", "Çay"), item("2", "Süd")});
        cache.on_reply(server.version(), server.key());
    }
};

TEST_F(FakeCacheTest, RepliesOfANewVersionBringOnlyTheChanges) {
    start();
    EXPECT_EQ(server.kinds(), Texts{"products"}) << "no version held yet: the whole list";
    // Version 3 against the held 2: tea is gone, milk has a new price and salt is new. Milk is
    // replaced where it stands and salt goes to the end, which gives "2", "3".
    server.set({item("2", "Süd", 1.4), item("3", "Duz")});
    cache.on_reply(server.version(), server.key());

    EXPECT_EQ(server.kinds(), (Texts{"products", "pdelta"}));
    const net::ProductSnapshot s = cache.snapshot();
    EXPECT_EQ(ids_of(*s.products), (Texts{"2", "3"}));
    EXPECT_EQ((*s.products)[0]["price"], 1.4);
    EXPECT_EQ(s.version, 3);
    EXPECT_EQ(s.key, server.key());

    cache.on_reply(server.version(), server.key());
    EXPECT_EQ(server.kinds().size(), 2u) << "a reply of the version held asks nothing";
}

// The version number alone would match here, 3 against 3, and a cache that compared only that
// would go on showing tea, milk and flour. The key also differs between server runs, so the reply
// is seen as new.
TEST_F(FakeCacheTest, AKeyOfAnEarlierServerRunNeverMatches) {
    start();
    server.set({item("1", "Çay"), item("2", "Süd"), item("3", "Un")});
    cache.on_reply(server.version(), server.key());
    ASSERT_EQ(cache.snapshot().version, 3);
    // The server starts again and reaches version 3 with another list.
    server.restart({item("9", "Qənd")});
    // The restarted server counts from 1 again, so two calls of set() are needed to bring it to 3,
    // the version the cache holds.
    server.set({item("9", "Qənd")});
    server.set({item("9", "Qənd"), item("8", "Bal")});
    ASSERT_EQ(server.version(), 3);

    cache.on_reply(server.version(), server.key());
    EXPECT_EQ(server.kinds().back(), "pdelta") << "asked with the old epoch, answered whole";
    EXPECT_EQ(ids_of(*cache.snapshot().products), (Texts{"9", "8"}));
    EXPECT_EQ(cache.snapshot().key, server.key());
}

// A delta answer may carry "full" in place of single changes. The whole list is then replaced by
// it, and a null "full" leaves an empty list.
TEST_F(FakeCacheTest, AFullDeltaReplacesTheList) {
    start();
    struct Case {
        Record full;
        Texts ids;
    } cases[] = {{Record::array({item("5", "Bal")}), {"5"}}, {nullptr, {}}};
    for (const Case& c : cases) {
        FakeProductServer fake;
        ClientProductCache cache2([&](const Record& req) {
            Record reply = fake.answer(req);
            // Only the delta answers are rewritten, so the first download still gives the fake's
            // own list. Version 7 is one the fake does not reach here, which shows that the cache
            // takes the version from the answer itself and not from the reply that named 3.
            if (req["kind"] == "pdelta") reply["result"] = Record{{"ver", 7}, {"full", c.full}};
            return reply;
        });
        fake.set({item("1", "Çay")});
        cache2.on_reply(fake.version(), fake.key());
        // The changed price moves the server to version 3. Without a new version the second
        // on_reply would ask nothing and the rewritten answer would not be reached.
        fake.set({item("1", "Çay", 2.0)});
        cache2.on_reply(fake.version(), fake.key());
        EXPECT_EQ(ids_of(*cache2.snapshot().products), c.ids);
        EXPECT_EQ(cache2.snapshot().version, 7);
    }
}

// take_list gets a list that came with some other reply, together with its version and key, and
// needs no request of its own.
TEST_F(FakeCacheTest, AReplyCarryingTheWholeListReplacesItWhole) {
    start();
    cache.take_list(Record::array({item("7", "Qənd")}), 9, "1a2b3c4d:9");
    net::ProductSnapshot s = cache.snapshot();
    EXPECT_EQ(ids_of(*s.products), Texts{"7"});
    EXPECT_EQ(s.version, 9);
    EXPECT_EQ(s.key, "1a2b3c4d:9");
    // Something other than a list is dropped as a whole: the version stays 9 too. Taking the 10
    // while keeping the old goods would make the cache believe it was up to date.
    cache.take_list("not a list", 10, "1a2b3c4d:10");
    s = cache.snapshot();
    EXPECT_EQ(ids_of(*s.products), Texts{"7"});
    EXPECT_EQ(s.version, 9);
    EXPECT_EQ(server.kinds(), Texts{"products"}) << "nothing more asked";
}

// A delta that fails: an unreachable server changes nothing and keeps deltas; a refusal or
// an answer that cannot be used turns deltas off and downloads the whole list at once.
TEST_F(FakeCacheTest, AFailedDeltaFallsBackOrKeepsTheOldList) {
    struct Case {
        const char* what;
        // Run by the server's hook when a delta is asked, so what it throws reaches the cache as a
        // failed request. The third case throws nothing; there the sender spoils the answer
        // instead.
        std::function<void()> fail;
        bool reply_unusable;
        bool raises_unavailable;
        bool deltas_off;
    } cases[] = {
        {"server unreachable", [] { throw net::ServerUnavailable("yoxdur"); }, false, true, false},
        {"server refused", [] { throw ValidationError("Bu əməliyyat şəbəkədən icra olunmur: "); },
         false, false, true},
        {"reply not usable", [] {}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeProductServer fake;
        ClientProductCache cache2([&](const Record& req) {
            Record reply = fake.answer(req);
            // The request succeeds but its "delta" is a string, so the failure arises only when
            // the cache tries to use the answer.
            if (req["kind"] == "pdelta" && c.reply_unusable) reply["result"]["delta"] = "x";
            return reply;
        });
        fake.set({item("1", "Çay")});
        // With no version held, sync() downloads the whole list, so the next sync() has something
        // to ask a delta from.
        cache2.sync();
        const net::ProductSnapshot before = cache2.snapshot();
        fake.set({item("1", "Çay"), item("2", "Süd")});
        fake.before = [&](const std::string& kind) {
            if (kind == "pdelta") c.fail();
        };
        if (c.raises_unavailable) {
            // sync() hands ServerUnavailable to its caller. A failure inside on_reply is swallowed
            // instead, as the next test shows.
            EXPECT_THROW(cache2.sync(), net::ServerUnavailable);
            EXPECT_EQ(cache2.snapshot().products, before.products);
            EXPECT_EQ(cache2.snapshot().version, before.version);
        } else {
            cache2.sync();
            EXPECT_EQ(ids_of(*cache2.snapshot().products), (Texts{"1", "2"}));
            // The whole list is fetched within the same sync() call, so the user of the cache has
            // the new goods without waiting for another reply.
            EXPECT_EQ(fake.kinds().back(), "products");
        }
        EXPECT_EQ(cache2.deltas_off(), c.deltas_off);
        // Later changes come by the whole list once deltas are off.
        fake.before = nullptr;
        fake.set({item("3", "Un")});
        // The count of requests so far is the index of the next one, so kinds()[asked] below is
        // the first request of the following sync().
        const size_t asked = fake.kinds().size();
        cache2.sync();
        EXPECT_EQ(fake.kinds()[asked], c.deltas_off ? "products" : "pdelta");
        // In the unreachable case the client still holds version 2 while the server is at 4, so
        // this one delta has to cover both missed changes: goods 1 goes and goods 3 comes, while
        // goods 2 came and went between.
        EXPECT_EQ(ids_of(*cache2.snapshot().products), Texts{"3"});
    }
}

TEST_F(FakeCacheTest, WhenTheWholeListFailsTooTheOldListStaysInUse) {
    start();
    const net::ProductSnapshot before = cache.snapshot();
    server.set({item("1", "Çay", 3.0)});
    server.before = [](const std::string& kind) {
        // An ordinary error on the delta sends the cache on to the whole list, and that download
        // then meets an unreachable server. Both ways to new data fail within one on_reply.
        if (kind == "pdelta") throw std::runtime_error("RuntimeError: pozuldu");
        throw net::ServerUnavailable("yoxdur");
    };
    EXPECT_NO_THROW(cache.on_reply(server.version(), server.key()));
    const net::ProductSnapshot after = cache.snapshot();
    EXPECT_EQ(after.products, before.products);
    EXPECT_EQ(after.version, before.version);
    EXPECT_EQ(after.key, before.key);
    EXPECT_FALSE(cache.refresh_products()) << "an unreachable server: no reload";
    // refresh_products tells the two failures apart: false when the server cannot be reached, an
    // exception when the server answered with an error.
    server.before = [](const std::string&) { throw PermissionError("İcazə yoxdur"); };
    EXPECT_THROW(cache.refresh_products(), PermissionError) << "the server's own error passes";

    server.before = nullptr;
    // This works because the failed attempt left the old version and key in place. Had it stored
    // the new key, this reply would look already held and the price 3.0 would not arrive.
    cache.on_reply(server.version(), server.key());
    EXPECT_EQ((*cache.snapshot().products)[0]["price"], 3.0) << "the next reply tries again";
}

// Replies of many threads that name new versions while a synchronisation runs: one runs,
// the others return at once, and the running one ends at the newest version named.
TEST_F(FakeCacheTest, RepliesThatComeTogetherMakeOneSynchronisation) {
    start();
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    std::atomic<int> in_flight{0}, most{0};
    // Set after start(), so the first download is not held. From here each request waits inside
    // the hook until release is set, and most keeps the highest number seen waiting at once.
    server.before = [&](const std::string&) {
        const int now = ++in_flight;
        most = std::max(most.load(), now);
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return release; });
        --in_flight;
    };
    server.set({item("1", "Çay"), item("2", "Süd"), item("3", "Un")});
    // The wait that follows makes sure this thread is inside its request before the other replies
    // come. Otherwise one of the eight could start the synchronisation, block in the hook, and the
    // join below would not end.
    std::thread runner([&] { cache.on_reply(server.version(), server.key()); });
    while (in_flight.load() == 0) std::this_thread::yield();

    // The held delta was asked while the server stood at version 3. Now it goes to 4, the version
    // that all eight replies name.
    server.set({item("1", "Çay"), item("3", "Un"), item("4", "Bal")});
    std::vector<std::thread> others;
    for (int i = 0; i < 8; ++i)
        others.emplace_back([&] { cache.on_reply(server.version(), server.key()); });
    for (auto& t : others) t.join();  // they return while the first one is held
    // The fake notes a request before the hook holds it, so the two are the first download and the
    // held delta. The eight replies have added none.
    EXPECT_EQ(server.kinds().size(), 2u);
    {
        // Set under the mutex, so the waiting thread cannot miss the change between testing it and
        // going to sleep. It stays true, so the follow-up delta passes the hook at once.
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    runner.join();

    EXPECT_EQ(most.load(), 1);
    // The versions named during the held request lead to one further delta, not to eight.
    EXPECT_EQ(server.kinds(), (Texts{"products", "pdelta", "pdelta"}));
    EXPECT_EQ(ids_of(*cache.snapshot().products), (Texts{"1", "3", "4"}));
    EXPECT_EQ(cache.snapshot().key, server.key());
}

// A reader on another thread always sees a list with its own version and key, never a new
// list beside an old version.
TEST_F(FakeCacheTest, ReadersSeeTheListVersionAndKeyTogether) {
    std::atomic<bool> done{false};
    // The reader only counts, and the test checks the count after the join. reads lets the main
    // thread wait until the reader is really running, so the changes below happen beside it.
    std::atomic<int> mismatches{0}, reads{0};
    std::thread reader([&] {
        while (!done) {
            const net::ProductSnapshot s = cache.snapshot();
            // Version v holds v - 1 goods, and the key names v.
            if (s.version > 0 && (s.products->size() != static_cast<size_t>(s.version - 1) ||
                                  s.key != "1a2b3c4d:" + std::to_string(s.version)))
                ++mismatches;
            ++reads;
        }
    });
    while (reads.load() == 0) std::this_thread::yield();
    Records list;
    // Each round must leave exactly i goods at version i + 1, or the reader's check would be
    // wrong. In round 7 a seventh good is added, the first is erased and "x7" is added: 7 goods at
    // version 8. The extra push makes up for the erased one.
    for (int i = 1; i <= 60; ++i) {
        list.push_back(item(std::to_string(i), "Mal"));
        if (i % 7 == 0) list.erase(list.begin());  // some versions remove a good
        if (i % 7 == 0) list.push_back(item("x" + std::to_string(i), "Mal"));
        server.set(list);
        cache.on_reply(server.version(), server.key());
    }
    done = true;
    reader.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(ids_of(*cache.snapshot().products), ids_of(list));
}

// A request path that reports the reply of the cache's own download to it again.
TEST(ProductCacheReentry, ItsOwnRepliesStartNoSecondSynchronisation) {
    FakeProductServer server;
    // The sender has to call the cache that is built from it, so it goes through a pointer set
    // once the cache exists. It must be set before the first request.
    ClientProductCache* self = nullptr;
    ClientProductCache cache([&](const Record& req) {
        Record reply = server.answer(req);
        // This runs on the thread that is synchronising, before the downloaded list has been
        // taken, so the reply names a version the cache does not hold yet. Waiting here for the
        // running synchronisation would hang, and starting another would recurse without end.
        self->on_reply(reply["pver"].get<int64_t>(), reply["pkey"]);
        return reply;
    });
    self = &cache;
    server.set({item("1", "Çay")});
    cache.on_reply(server.version(), server.key());
    EXPECT_EQ(server.kinds(), Texts{"products"});
    EXPECT_EQ(cache.snapshot().version, server.version());
}

// The cache against the real server. The tests pass it the version and key of ordinary replies by
// hand, so they decide when it learns of a change.
class CacheOverLanTest : public CacheLanTest {
  protected:
    // The version and key of an ordinary reply of the server now.
    std::pair<int64_t, std::string> stamp() {
        // Any small request would do; only the "pver" and "pkey" that come with its reply matter.
        // It goes through a sender of its own, so it does not show up in the kinds a test records
        // for its cache.
        const Record r = sender()(Record{{"kind", "attr"}, {"name", "mode"}});
        return {r["pver"].get<int64_t>(), r["pkey"].get<std::string>()};
    }
    void reply_to(ClientProductCache& cache) {
        const auto [ver, key] = stamp();
        cache.on_reply(ver, key);
    }
    Texts server_ids() {
        // The ids keep the order of the store, so comparing them with the cache checks the order
        // of the goods as well as which ones are there.
        Record ids = on_window([&] {
            Record out = Record::array();
            for (const Record& p : *store->products()) out.push_back(p["id"]);
            return out;
        });
        return ids.get<Texts>();
    }
};

TEST_F(CacheOverLanTest, ServerChangesReachTheClientByDeltas) {
    std::string tea, milk;
    on_window([&] {
        tea = store->add_product(product("Çay", 2.0));
        milk = store->add_product(product("Süd", 1.2));
        return Record();
    });
    start_server(default_options());
    Texts kinds;
    // sender() runs once, when the lambda is made, and pairs there if needed. The pairing is
    // therefore not among the recorded kinds.
    ClientProductCache cache([&, send = sender()](const Record& req) {
        kinds.push_back(text_of(req["kind"]));
        return send(req);
    });
    reply_to(cache);
    EXPECT_EQ(kinds, Texts{"products"});
    EXPECT_EQ(ids_of(*cache.snapshot().products), server_ids());

    std::string salt;
    // An edit, an addition and a deletion before a single reply: one delta must bring all three.
    // Tea stays first with its new price, milk goes and salt is put at the end.
    on_window([&] {
        store->update_product(tea, Record{{"price", 2.5}});
        salt = store->add_product(product("Duz", 0.4));
        store->delete_product(milk);
        return Record();
    });
    reply_to(cache);
    EXPECT_EQ(kinds, (Texts{"products", "pdelta"}));
    const net::ProductSnapshot s = cache.snapshot();
    EXPECT_EQ(ids_of(*s.products), server_ids());
    EXPECT_EQ(ids_of(*s.products), (Texts{tea, salt}));
    EXPECT_DOUBLE_EQ(number_of((*s.products)[0]["price"]), 2.5);
    EXPECT_EQ(s.version, products_ver());
    EXPECT_FALSE(cache.deltas_off());
}

TEST_F(CacheOverLanTest, AServerStartedAgainSendsTheWholeList) {
    on_window([&] {
        store->add_product(product("Çay", 2.0));
        return Record();
    });
    start_server(default_options());
    ClientProductCache cache(sender());
    reply_to(cache);
    const std::string first_key = cache.snapshot().key;

    start_server(default_options());  // a new run: a new epoch, the same version
    // With no device token kept, the next sender() pairs with the new run of the server.
    device.clear();
    Texts kinds;
    ClientProductCache again([&, send = sender()](const Record& req) {
        kinds.push_back(text_of(req["kind"]));
        return send(req);
    });
    // Gives the second cache the goods, version and key of the earlier run without any request, so
    // its first question is asked with a key of that run.
    again.replace(cache.snapshot());
    const auto [ver, key] = stamp();
    EXPECT_EQ(ver, cache.snapshot().version);
    EXPECT_NE(key, first_key);
    again.on_reply(ver, key);
    // The server answers the delta request with the whole list in the same reply, so no separate
    // "products" request follows.
    EXPECT_EQ(kinds, Texts{"pdelta"});
    EXPECT_EQ(again.snapshot().key, key);
    EXPECT_EQ(ids_of(*again.snapshot().products), server_ids());
}

}  // namespace
}  // namespace varokan::testing
