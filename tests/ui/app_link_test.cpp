// An application's own link ("whatsapp://…") handed to the program the desktop registered
// for its scheme: which links are taken at all, and xdg-mime and xdg-open stood in for by
// scripts on the PATH that note what they were asked — a registered program, none, and a
// query that hangs and is given up after its time limit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/browser.h"

namespace varokan::platform {
namespace {

namespace fs = std::filesystem;

TEST(AppLink, OnlyPlainSchemesOfApplicationsAreTaken) {
    const std::pair<const char*, bool> cases[] = {
        {"whatsapp://send?phone=994501234567&text=a%20b", true},
        {"tg://resolve?domain=x", true},
        {"https://web.whatsapp.com/send", false},
        {"http://x.az", false},
        {"file:///etc/passwd", false},
        {"whatsapp://", false},
        {"whats app://send", false},
        {"WhatsApp://send", false},
        {"-x://send", false},
        {"whatsapp://send?text=a b", false},
        {"whatsapp://send\n", false},
        {"", false},
    };
    for (const auto& [url, taken] : cases) EXPECT_EQ(is_app_link(url), taken) << url;
}

class AppLinkOpening : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("varokan_app_link_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const char* path = std::getenv("PATH");
        old_path = path ? path : "";
        setenv("PATH", (dir.string() + ":" + old_path).c_str(), 1);
        script("xdg-open", "printf '%s' \"$1\" > '" + (dir / "opened").string() + "'\n");
    }
    void TearDown() override {
        setenv("PATH", old_path.c_str(), 1);
        fs::remove_all(dir);
    }
    void script(const std::string& name, const std::string& body) {
        const fs::path p = dir / name;
        std::ofstream(p) << "#!/bin/sh\n" << body;
        fs::permissions(p, fs::perms::owner_all);
    }
    // What the stand-in xdg-open was given, once it has run (at most 3 s).
    std::string opened() {
        for (int i = 0; i < 300 && !fs::exists(dir / "opened"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(dir / "opened");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
    std::string old_path;
};

const char* const LINK = "whatsapp://send?phone=994501234567&text=Salam%20%F0%9F%8E%82";

TEST_F(AppLinkOpening, ARegisteredProgramGetsTheExactLink) {
    script("xdg-mime", "[ \"$3\" = x-scheme-handler/whatsapp ] && echo whatsapp-desktop.desktop\n");
    EXPECT_TRUE(open_app_link(LINK));
    EXPECT_EQ(opened(), LINK);
}

TEST_F(AppLinkOpening, NoRegisteredProgramOpensNothing) {
    script("xdg-mime", "exit 0\n");
    EXPECT_FALSE(open_app_link(LINK));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(dir / "opened"));
    EXPECT_FALSE(open_app_link("https://web.whatsapp.com/send")) << "web addresses go to open_url";
}

TEST_F(AppLinkOpening, AHangingQueryIsGivenUpWithinItsLimit) {
    script("xdg-mime", "sleep 5; echo whatsapp-desktop.desktop\n");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(open_app_link(LINK));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_FALSE(fs::exists(dir / "opened"));
}

}  // namespace
}  // namespace varokan::platform
