// The list of other stores in this computer's network file: added in place of the same
// address, at most four, removed by position, never written over a damaged file; and the
// list made ready to ask with this computer's pairings only.
#include "net/branch_peers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "net/client_link.h"
#include "net/network_config.h"
#include "store/editions.h"

namespace varokan::net {
namespace {

class BranchPeerList : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("varokan-branchpeers-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        set_data_dir(dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string read() {
        std::ifstream in(config_path());
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    std::string hosts() {
        std::string out;
        const Record cfg = load_config();
        for (const Record& p : member(cfg, "branch_peers")) out += cfg_text(p, "host") + " ";
        return out;
    }
    std::filesystem::path dir;
};

TEST_F(BranchPeerList, AddingReplacesTheSameAddressAtTheEndAndKeepsTheOtherKeys) {
    save_config(Record{{"role", "server"}, {"port", 8800}, {"stores", Record::array({{{"host", "x"}}})}});
    EXPECT_EQ(add_branch_peer("Gəncə", "100.64.0.2", 8765), "");
    EXPECT_EQ(add_branch_peer("Sumqayıt", "100.64.0.3", 8765), "");
    EXPECT_EQ(add_branch_peer("Gəncə yeni", "100.64.0.2", 8765), "");
    EXPECT_EQ(hosts(), "100.64.0.3 100.64.0.2 ");
    EXPECT_EQ(add_branch_peer("Gəncə 2", "100.64.0.2", 9000), "") << "another shop's server on that computer";
    EXPECT_EQ(hosts(), "100.64.0.3 100.64.0.2 100.64.0.2 ");
    const Record cfg = load_config();
    EXPECT_EQ(cfg["branch_peers"][1].dump(), R"({"name":"Gəncə yeni","host":"100.64.0.2","port":8765})");
    EXPECT_EQ(cfg["role"], "server");
    EXPECT_EQ(cfg["port"], 8800);
    EXPECT_EQ(cfg["stores"].size(), 1u);
}

TEST_F(BranchPeerList, ANameIsCutToFortyLettersAndTheListHoldsFourEvenForAListedAddress) {
    const auto schwas = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "ə";
        return s;
    };
    EXPECT_EQ(add_branch_peer("Şəki " + schwas(50), "h1", 1), "");
    EXPECT_EQ(cfg_text(load_config()["branch_peers"][0], "name"), "Şəki " + schwas(35)) << "40 letters, not bytes";
    for (const char* h : {"h2", "h3", "h4"}) EXPECT_EQ(add_branch_peer("n", h, 1), "");
    EXPECT_EQ(add_branch_peer("n", "h5", 1), "Ən çox 4 filial");
    EXPECT_EQ(add_branch_peer("n", "h2", 1), "Ən çox 4 filial") << "also for a listed store";
    EXPECT_EQ(hosts(), "h1 h2 h3 h4 ");
}

TEST_F(BranchPeerList, RemovingTakesThatPositionOnlyAndAPositionPastTheEndChangesNothing) {
    for (const char* h : {"a", "b", "c"}) add_branch_peer(h, h, 1);
    EXPECT_EQ(remove_branch_peer(1), "");
    EXPECT_EQ(hosts(), "a c ");
    EXPECT_EQ(remove_branch_peer(7), "");
    EXPECT_EQ(hosts(), "a c ");
    remove_branch_peer(0);
    remove_branch_peer(0);
    EXPECT_EQ(load_config()["branch_peers"].dump(), "[]");
}

TEST_F(BranchPeerList, ADamagedFileIsNeverWrittenOver) {
    const std::string damaged = R"({"role":"client","host":"192.168.1.5", "tok)";
    std::ofstream(config_path(), std::ios::trunc) << damaged;
    EXPECT_FALSE(network_file_readable());
    EXPECT_EQ(add_branch_peer("Gəncə", "100.64.0.2", 8765), DAMAGED_NETWORK_FILE);
    EXPECT_EQ(remove_branch_peer(0), DAMAGED_NETWORK_FILE);
    EXPECT_EQ(read(), damaged);
    std::filesystem::remove(config_path());
    EXPECT_TRUE(network_file_readable()) << "a missing file is an empty one";
}

TEST_F(BranchPeerList, OnlyStoresWithAPairingAreAskedAndTheirEntriesOwnTokensAreDropped) {
    save_config(Record{{"branch_peers", Record::array({{{"name", "A"}, {"host", "h1"}, {"port", 9000}, {"token", "482913"}},
                                                       {{"name", "no host"}},
                                                       {{"name", "B"}, {"host", "h2"}, {"token", "111111"}}})}});
    const Records entries = branch_peer_entries(load_config());
    ASSERT_EQ(entries.size(), 2u);
    MemoryPairingBook book;
    book.keep("h1:9000", Pairing{"device-token-1", std::string(64, 'a')});
    const Record ready = peers_with_pairings(entries, book);
    ASSERT_EQ(ready.size(), 2u);
    EXPECT_EQ(ready[0]["token"], "device-token-1");
    EXPECT_EQ(ready[0]["fingerprint"], std::string(64, 'a'));
    EXPECT_FALSE(ready[0].contains("err"));
    EXPECT_FALSE(ready[1].contains("token")) << "a join code is never sent as a token";
    EXPECT_NE(text_of(ready[1]["err"]).find("birləşdirilməyib"), std::string::npos);
    EXPECT_TRUE(branch_peer_entries(Record{{"branch_peers", "x"}}).empty());
}

}  // namespace
}  // namespace varokan::net
