// The dispatcher of the LAN requests on a store of this computer, without the transport.
#include "net/lan_dispatch.h"

#include <gtest/gtest.h>

#include "tests/gd_pictures.h"
#include "tests/store/store_fixture.h"

namespace varokan::net {
namespace {

using varokan::testing::product;

// Each test gets a dispatcher over a store of its own, built with the fixed epoch 0a1b2c3d, so a
// test can spell out the product key it expects.
class LanDispatch : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        // The base set-up and open() come first, because the dispatcher is made from *store.
        StoreTest::SetUp();
        open("market");
        dispatcher = std::make_unique<LanDispatcher>(*store, "0a1b2c3d");
    }
    Record run(Record req) { return dispatcher->dispatch(req, admin); }

    std::unique_ptr<LanDispatcher> dispatcher;
    SessionUser admin{Caller{"admin1", true}, "Administrator"};
};

TEST_F(LanDispatch, OnlyAPlainCallWithoutDeltasCarriesTheProductListAfterAChange) {
    const struct {
        Record extra;
        bool products;
    } cases[] = {{Record::object(), true},
                 {Record{{"kind", "call"}}, true},
                 {Record{{"dv", 1}}, false},
                 {Record{{"kind", "something"}}, false}};
    // The counter names the products Mal 1 to Mal 4, so each case adds a product of its own.
    int n = 0;
    for (const auto& c : cases) {
        Record req = {{"name", "add_product"}, {"args", {product("Mal " + std::to_string(++n), 1.0)}}};
        // The extra fields land at the top level of the request, beside name and args, where a
        // client would put kind or dv.
        for (const auto& [k, v] : c.extra.items()) req[k] = v;
        const Record reply = run(req);
        EXPECT_EQ(reply.contains("products"), c.products) << c.extra.dump();
        // The version is read after the call, so the key in the reply has to be the one the add
        // left behind, not the one before it.
        EXPECT_EQ(reply["pkey"], "0a1b2c3d:" + std::to_string(store->products_ver()));
    }
    // A call that changes nothing carries no list.
    EXPECT_FALSE(run(Record{{"name", "get_meta"}, {"args", {"business_name"}}}).contains("products"));
}

TEST_F(LanDispatch, ProductDeltasFollowTheEpoch) {
    store->add_product(product("Çay", 2.0));
    const int64_t ver = store->products_ver();
    // The version asked from is already the current one, so the foreign epoch alone causes the
    // full list to be sent.
    const Record other = run(Record{{"kind", "pdelta"}, {"epoch", "ffffffff"}, {"since", ver}});
    EXPECT_EQ(other["result"]["ver"], ver);
    EXPECT_EQ(other["result"]["full"].size(), 1u);
    // A request without an epoch is treated like one with a foreign epoch.
    const Record none = run(Record{{"kind", "pdelta"}, {"since", ver}});
    EXPECT_TRUE(none["result"].contains("full"));
    const Record current = run(Record{{"kind", "pdelta"}, {"epoch", "0a1b2c3d"}, {"since", ver}});
    // With the right epoch and the current version both lists are present but empty, so a client
    // can read them without checking for them first.
    EXPECT_EQ(current["result"]["delta"], Record::array());
    EXPECT_EQ(current["result"]["removed"], Record::array());
    EXPECT_EQ(run(Record{{"kind", "products"}})["result"].size(), 1u);
}

TEST_F(LanDispatch, HeartbeatsAreCutToTheirLimits) {
    Record errors = Record::array();
    for (int i = 0; i < 25; ++i) errors.push_back(Record{{"op", i}});
    const std::string long_id(50, 'm');
    dispatcher->hello(Record{{"machine", long_id},
                             {"_ip", "10.0.0.7"},
                             {"info", {{"name", std::string(45, 'k')}, {"user", std::string(70, 'u')},
                                       {"errors", errors}, {"failed", 2.9}}}});
    // This id has 42 characters, and its first 40 are those of the first one, so both heartbeats
    // meet in one entry. It brings no info: the name stays, while user and failed fall back to
    // empty and 0 and the address becomes 10.0.0.8.
    dispatcher->hello(Record{{"machine", long_id.substr(0, 40) + "zz"}, {"_ip", "10.0.0.8"}});
    const auto terminals = dispatcher->terminals().snapshot();
    ASSERT_EQ(terminals.size(), 1u);
    const Record& t = terminals.at(long_id.substr(0, 40));
    EXPECT_EQ(t["name"], std::string(40, 'k'));
    EXPECT_EQ(t["user"], "");
    EXPECT_EQ(t["ip"], "10.0.0.8");
    EXPECT_EQ(t["pending"], 0);
    EXPECT_EQ(t["failed"], 0);
    EXPECT_THROW(dispatcher->hello(Record{{"info", "text"}}), ValidationError);
    // A fresh terminal shows the cut values themselves: 70 letters of user become 60, 25 errors
    // become 20 and 2.9 becomes 2. With neither a name nor an address the name is a question mark.
    dispatcher->hello(Record{{"machine", "a"}, {"info", {{"user", std::string(70, 'u')},
                                                         {"errors", errors}, {"failed", 2.9}}}});
    const Record a = dispatcher->terminals().snapshot().at("a");
    EXPECT_EQ(a["user"], std::string(60, 'u'));
    EXPECT_EQ(a["errors"].size(), 20u);
    EXPECT_EQ(a["failed"], 2);
    EXPECT_EQ(a["name"], "?");
    // Comparing the dumped text also fixes the order of the fields.
    EXPECT_EQ(dispatcher->hello(Record{{"machine", "a"}}).dump(),
              R"({"result":true,"pver":)" + std::to_string(store->products_ver()) +
                  R"(,"pkey":"0a1b2c3d:)" + std::to_string(store->products_ver()) + "\"}");
}

TEST_F(LanDispatch, TheActorIsPutBackAlsoWhenTheOperationFails) {
    // The actor is set first, so there is a value that the failing calls could leave overwritten.
    store->set_actor("admin1", "Administrator");
    const SessionUser cashier{Caller{"kassa9", false}, "Kassa Doqquz"};
    EXPECT_THROW(dispatcher->dispatch(Record{{"name", "list_audit"}}, cashier), PermissionError);
    // The text x stands where a sale's list of lines belongs, so this call fails as well.
    EXPECT_THROW(dispatcher->dispatch(Record{{"name", "add_sale"}, {"args", {"x", 1, "Nəğd"}}}, cashier),
                 std::exception);
    EXPECT_EQ(store->actor_username(), "admin1");
    EXPECT_EQ(store->actor_full_name(), "Administrator");
}

TEST_F(LanDispatch, AnImportReadsTheBytesTheRequestCarriesNotThePathOfTheClient) {
    const std::string png = varokan::testing::one_colour_png(20, 20, 0x3366cc);
    const Record file = Record::binary(std::vector<std::uint8_t>(png.begin(), png.end()));
    // The path exists on the client's computer at most; the logo can come only from the bytes
    // under file.
    const Record reply = run(Record{{"name", "set_logo"},
                                    {"args", {"C:\\Users\\Kassa\\Şəkillər\\logo.png"}},
                                    {"file", file}});
    EXPECT_FALSE(reply.contains("error")) << reply.dump();
    EXPECT_FALSE(store->logo_png().empty());
    // Without the file's bytes the client's path is still never read on the server.
    EXPECT_THROW(run(Record{{"name", "import_supplier_debts"}, {"args", {"/etc/passwd"}}}),
                 std::exception);
}

}  // namespace
}  // namespace varokan::net
