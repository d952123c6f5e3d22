/*
 * Checks the client side of the relay link at three levels: plain functions with no relay running,
 * the configuration kept in a store, and requests to a live test relay. Failures are expected as
 * replies with an error code, which err_text turns into the text for the user, and a failed create
 * must leave the store unlinked.
 */
#include <gtest/gtest.h>

#include "net/filial/branch_config.h"
#include "net/filial/membership.h"
#include "net/filial/relay_client.h"
#include "tests/filial/relay_fixture.h"

namespace varokan::testing {
namespace {

using namespace filial;

TEST(RelayClientOffline, NoHostReachableIsTheNetErrorWithShortDetail) {
    RelaySettings s;
    s.hosts = {{"127.0.0.1", dead_port()}, {"127.0.0.1", dead_port()}};
    s.server_name = "localhost";
    s.connect_timeout_s = 2;
    set_relay_settings(s);
    const Record r = request(Record{{"op", "br_get"}});
    // The settings are shared by the process, so they are put back before the checks; a later test
    // would otherwise still get the dead hosts.
    set_relay_settings(std::nullopt);
    EXPECT_EQ(r["ok"], false);
    EXPECT_EQ(r["error"], "net");
    EXPECT_FALSE(text_of(r["detail"]).empty());
    EXPECT_LE(text_of(r["detail"]).size(), 120u);
    EXPECT_EQ(err_text(r), "VPS serverinə qoşulmaq olmadı (internet?)");
}

TEST(RelayClientOffline, ErrorTexts) {
    const std::vector<std::pair<Record, std::string>> cases = {
        {Record{{"ok", false}, {"error", "auth"}},
         "Giriş rədd edildi (açar səhvdir və ya bu kompüter şəbəkədən çıxarılıb)"},
        {Record{{"ok", false}, {"error", "server"}}, "Server xətası"},
        {Record{{"ok", false}, {"error", "off"}}, "off"},
        {Record{{"ok", false}}, "Xəta"},
        {Record(), "Xəta"},
    };
    // A code with no text of its own is shown as it is (off), and a reply with no code, even a
    // null one, gives the general Xəta.
    for (const auto& [reply, text] : cases) EXPECT_EQ(err_text(reply), text) << reply.dump();
}

TEST(RelayClientOffline, EnvelopeTakesTheDeviceKeyOnlyWhenBothAreGiven) {
    const Record device{{"gid", "7"}, {"key", "K"}, {"bid", "b1"}, {"did", "d1"}, {"dkey", "DK"}};
    const Record half{{"gid", "7"}, {"key", "K"}, {"bid", "b1"}, {"did", "d1"}, {"dkey", ""}};
    EXPECT_EQ(_auth(device, Record{{"op", "br_get"}}).dump(),
              R"({"gid":"7","did":"d1","dkey":"DK","bid":"b1","op":"br_get"})");
    // An empty dkey counts as not given, so the shared key is sent and did is left out. A bid in
    // the body wins: b9 replaces b1 but keeps its place before op.
    EXPECT_EQ(_auth(half, Record{{"op", "br_get"}, {"bid", "b9"}}).dump(),
              R"({"gid":"7","key":"K","bid":"b9","op":"br_get"})");
}

class BranchConfigTest : public StoreTest {};

TEST_F(BranchConfigTest, DamagedOrPartialConfigurationIsNotLinked) {
    open();
    // An empty text, JSON that is no object, broken JSON and an object with an empty key. cfg
    // still has to return an object for each, so callers can look up fields.
    for (const std::string stored : {"", "[]", "{broken", R"({"gid":"1","bid":"b1","key":""})"}) {
        store->set_meta(CFG_KEY, stored);
        EXPECT_FALSE(on(*store)) << stored;
        EXPECT_TRUE(cfg(*store).is_object()) << stored;
    }
    store->set_meta(CFG_KEY, R"({"gid":"1","bid":"b1","key":"K"})");
    EXPECT_TRUE(on(*store));
    EXPECT_TRUE(is_local(*store));
}

TEST_F(BranchConfigTest, LeavingClearsOnlyTheConfigurationAndSnapshot) {
    open();
    for (const char* k : {CFG_KEY, CAT_SNAP_KEY, QUEUE_KEY, JOIN_PENDING_KEY, LAST_BACKUP_KEY})
        store->set_meta(k, std::string(k) + "-value");
    leave(*store);
    EXPECT_EQ(text_of(store->get_meta(CFG_KEY, "")), "");
    EXPECT_EQ(text_of(store->get_meta(CAT_SNAP_KEY, "")), "");
    for (const char* k : {QUEUE_KEY, JOIN_PENDING_KEY, LAST_BACKUP_KEY})
        EXPECT_EQ(text_of(store->get_meta(k, "")), std::string(k) + "-value");
}

TEST(DeviceName, IsCutToFortyLetters) {
    const std::string n = _device_name();
    EXPECT_FALSE(n.empty());
    // size counts bytes: forty letters of at most four UTF-8 bytes each make 160.
    EXPECT_LE(n.size(), 160u);
}

class RelayClientTest : public RelayTest {};

TEST_F(RelayClientTest, FallsBackToTheSecondHostAndKeepsLettersAsUtf8) {
    // The first host of the settings is dead: every request here reaches the second.
    const Record r = create(*centre->store, "Şəbəkə Ğ", "Mərkəz ü");
    ASSERT_EQ(r["ok"], true) << r.dump();
    EXPECT_EQ(r["name"], "Şəbəkə Ğ");
    const Record c = cfg(*centre->store);
    EXPECT_EQ(c["branch"], "Mərkəz ü");
    EXPECT_NE(text_of(centre->store->get_meta(CFG_KEY, "")).find("Şəbəkə"), std::string::npos);
}

TEST_F(RelayClientTest, ReplyNeverSentIsAServerError) {
    ASSERT_EQ(relay->control(Record{{"action", "swallow"}, {"of", "br_create"}})["ok"], true);
    const Record r = create(*centre->store, "Şəbəkə", "Mərkəz");
    EXPECT_EQ(r["error"], "server");
    EXPECT_FALSE(on(*centre->store));
}

TEST_F(RelayClientTest, RelayWithAnUnvouchedCertificateIsNotUsed) {
    // The old process goes first, so the client meets only the relay whose certificate it cannot
    // verify. The error is net, as for an unreachable host, and only detail names TLS.
    relay.reset();
    relay = std::make_unique<RelayProcess>(false);
    const Record r = create(*centre->store, "Şəbəkə", "Mərkəz");
    EXPECT_EQ(r["error"], "net");
    EXPECT_NE(text_of(r["detail"]).find("TLS"), std::string::npos) << r.dump();
    EXPECT_FALSE(on(*centre->store));
}

}  // namespace
}  // namespace varokan::testing
