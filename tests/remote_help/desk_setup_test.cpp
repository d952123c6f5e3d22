// Remote help's set-up: relay endpoints and the operator key from the installation file (a
// malformed key counts as none), the log folder moved to the data folder, and the machine's
// clipboard, or the in-process one with a log line where no display opens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "net/remote_help/desk_log.h"
#include "net/remote_help/desk_setup.h"
#include "platform/virtual_display.h"
#include "store/installation.h"
#include "store/record.h"

namespace varokan::remote_help {
namespace {

TEST(DeskSetup, RelayEndpointsFromTheirTexts) {
    using Endpoints = std::vector<std::pair<std::string, int>>;
    struct Case {
        std::string text;
        Endpoints expected;
    };
    const std::vector<Case> cases = {
        {"relay.varokan.az", {{"relay.varokan.az", 443}}},
        {"relay.varokan.az:8443", {{"relay.varokan.az", 8443}}},
        {"203.0.113.5:443", {{"203.0.113.5", 443}}},
        {"[2001:db8::1]:444", {{"2001:db8::1", 444}}},
        {"[2001:db8::1]", {{"2001:db8::1", 443}}},
        {"2001:db8::1", {}},
        {"host:", {}},
        {"host:0", {}},
        {"host:65536", {}},
        {"host:44x", {}},
        {":443", {}},
        {"[::1]x", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desk_relay_endpoints({c.text}), c.expected) << c.text;
    EXPECT_EQ(desk_relay_endpoints({"a:1", "bad:", "b"}), (Endpoints{{"a", 1}, {"b", 443}})) << "order kept";
}

TEST(DeskSetup, IdsInGroupsOfThree) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"123456789", "123 456 789"}, {"1234", "123 4"}, {"1-2 3-4 5", "123 45"},
        {"", ""}, {"abc", ""}, {"12", "12"}, {"٣123", "123"},
    };
    for (const auto& [id, shown] : cases)
        EXPECT_EQ(desk_pretty_id(id), shown) << id;
}

class DeskSetupFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("VAROKAN_INSTALL_FILE");
        dir_ = std::filesystem::temp_directory_path() / ("desk_setup_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        set_desk_log_dir({});
        std::filesystem::remove_all(dir_);
    }
    // The installation file of the data folder with the relay's fields added.
    void write_relay_fields(const Record& fields) {
        load_or_create_installation(dir_.string());
        std::filesystem::path file = dir_ / INSTALLATION_FILE;
        Record r = Record::parse(std::ifstream(file));
        for (auto it = fields.begin(); it != fields.end(); ++it)
            r[it.key()] = it.value();
        std::ofstream(file, std::ios::trunc) << r.dump();
    }
    std::filesystem::path dir_;
};

TEST_F(DeskSetupFiles, TheHostTakesTheInstallationsRelayAndKeyAndLogsInTheDataFolder) {
    const std::string key = "Kx7!pQ2#vR9@wL4$zT6%yN8^mB3&cD5*fG1(";
    ASSERT_EQ(key.size(), 36u);
    write_relay_fields({{"desk_relay", {"relay.example.az:443", "198.51.100.7"}}, {"desk_operator_key", key}});
    DeskHostConfig c = desk_host_setup(dir_);
    EXPECT_EQ(c.relay.endpoints,
              (std::vector<std::pair<std::string, int>>{{"relay.example.az", 443}, {"198.51.100.7", 443}}));
    EXPECT_EQ(c.relay.server_name, "relay.example.az") << "the name is checked on the numeric address too";
    EXPECT_EQ(c.operator_key, key);
    EXPECT_EQ(c.data_dir, dir_);
    EXPECT_EQ(c.installation_secret, load_or_create_installation(dir_.string()).db_secret_hex);
    EXPECT_EQ(desk_log_dir(), dir_);
    desk_log("sınaq:", 1);
    std::ifstream log(dir_ / "vrdesk.log");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find(" sınaq: 1\n"), std::string::npos);
}

TEST_F(DeskSetupFiles, AMalformedKeyOrNoRelayAdmitsNobody) {
    struct Case {
        Record fields;
        std::string key;
        std::string server;
    };
    const std::vector<Case> cases = {
        {{{"desk_operator_key", std::string(35, 'a')}}, "", ""},
        {{{"desk_operator_key", std::string(35, 'a') + " "}}, "", ""},
        {{{"desk_operator_key", std::string(35, 'a') + "ə"}}, "", ""},
        {{{"desk_relay", "solo.example.az:9000"}, {"desk_relay_name", "relay.example.az"}}, "", "relay.example.az"},
    };
    for (const Case& c : cases) {
        write_relay_fields(c.fields);
        DeskHostConfig config = desk_host_setup(dir_);
        EXPECT_EQ(config.operator_key, c.key) << c.fields.dump();
        EXPECT_EQ(config.relay.server_name, c.server) << c.fields.dump();
        std::filesystem::remove(dir_ / INSTALLATION_FILE);
    }
}

TEST_F(DeskSetupFiles, ToolsUseTheDisplaysClipboardOrAnInProcessOne) {
    set_desk_log_dir(dir_);
    HostSessionTools none = desk_host_tools(":9917");
    ASSERT_NE(none.clipboard, nullptr);
    EXPECT_TRUE(none.clipboard->set_text("yerli"));
    EXPECT_EQ(none.clipboard->text(), "yerli");
    std::ifstream log(dir_ / "vrdesk.log");
    std::string text((std::istreambuf_iterator<char>(log)), {});
    EXPECT_NE(text.find(" pano açılmadı: X ekranı açılmadı\n"), std::string::npos) << text;

    platform::VirtualDisplay screen;
    if (!screen.start("640x480x24"))
        GTEST_SKIP() << "Xvfb did not start";
    HostSessionTools real = desk_host_tools(screen.display());
    ASSERT_TRUE(real.clipboard->set_text("X-dən"));
    EXPECT_EQ(platform::make_x11_clipboard(screen.display())->text(), "X-dən") << "another client reads it";
    EXPECT_EQ(real.make_grabber()->grab(false).width, 640);
    real.clipboard.reset();
}

}  // namespace
}  // namespace varokan::remote_help
