// The scale export of a LAN client against a real LAN server on 127.0.0.1: the file is
// written on the server into a private folder under the client's file name alone and comes
// back as bytes into the client's path; the brand is the client computer's own setting.
#include <gtest/gtest.h>

#include <filesystem>

#include "net/remote_store.h"
#include "store/file_bytes.h"
#include "store/scale_items.h"
#include "tests/net/lan_server_fixture.h"

namespace varokan::testing {
namespace {

namespace fs = std::filesystem;
using net::RemoteStore;

class ScaleExportLanTest : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        tmp = dir.path() / "tmp";
        own_tmp.emplace(tmp);
        on_window([&] {
            store->add_product(Record{{"name", "Alma"}, {"plu", "00012"}, {"weighed", 1}, {"price", 3.5}});
            store->set_meta("scale_brand", "rongta");
            return Record();
        });
        start_server(default_options());
        client = std::make_unique<RemoteStore>(
            net::RemoteTarget{"market", "127.0.0.1", server->port(), JOIN_CODE, 10, false}, book_,
            net::LinkTimes{1, 10, 0.6});
        client->authenticate("admin1", "123");
        fs::create_directories(mine);
    }
    void TearDown() override {
        client.reset();
        LanServerTest::TearDown();
    }

    std::shared_ptr<net::MemoryPairingBook> book_ = std::make_shared<net::MemoryPairingBook>();
    std::optional<OwnTempFolder> own_tmp;
    fs::path tmp, mine = dir.path() / "client files";
    std::unique_ptr<RemoteStore> client;
};

TEST_F(ScaleExportLanTest, TheFileComesBackIntoTheClientsPathAndNothingStaysOnTheServer) {
    const std::string path = (mine / "tərəzi.csv").string();
    EXPECT_EQ(client->export_scale_file(path, "cas"), 1);
    EXPECT_EQ(read_file_bytes(path).substr(0, 10), "\xEF\xBB\xBFPLU No;");
    EXPECT_TRUE(fs::is_empty(tmp)) << "the server's private folder goes after the call";
    // A path that climbs out of folders names a file of the client only.
    const std::string climbing = (mine / ".." / "client files" / "plu.txt").string();
    EXPECT_EQ(client->export_scale_file(climbing, "rongta"), 1);
    EXPECT_EQ(read_file_bytes(climbing), "12,Alma,12,12,07,350,4,22,0,000,15,0,0,000,0,1,0,0,0,0,4\r\n");
    EXPECT_FALSE(fs::exists(fs::current_path() / "plu.txt"));
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(ScaleExportLanTest, TheBrandIsThisComputersOwn) {
    EXPECT_EQ(client->scale_brand(), "rongta");
    client->set_meta("scale_brand", "cas");
    EXPECT_EQ(client->scale_brand(), "cas");
    EXPECT_EQ(on_window([&] { return Record(store->scale_brand()); }), "rongta");
    // No brand given: the client's "cas" writes CSV, not the server's Rongta text.
    const std::string path = (mine / "plu.csv").string();
    EXPECT_EQ(client->export_scale_file(path), 1);
    EXPECT_EQ(read_file_bytes(path).substr(0, 3), "\xEF\xBB\xBF");
    client->set_meta("scale_brand", "nonsense");
    EXPECT_EQ(client->scale_brand(), "rongta");
}

}  // namespace
}  // namespace varokan::testing
