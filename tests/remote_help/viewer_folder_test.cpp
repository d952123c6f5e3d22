// The folder of received files handed to the desktop's file browser: only a real folder given
// by its full path goes to the opener (a stand-in xdg-open on the search path records it).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "platform/browser.h"
#include "tests/remote_help/viewer_pair.h"

namespace varokan::remote_help {
namespace {

TEST(ViewerFolder, OnlyARealFolderGivenByItsFullPathIsOpened) {
    testing::ViewerTempDir dir;
    std::filesystem::path bin = dir.path / "bin", said = dir.path / "said.txt";
    std::filesystem::create_directories(bin);
    {
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << said.string() << "'\n";
    }
    ::chmod((bin / "xdg-open").c_str(), 0755);
    std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", bin.c_str(), 1);
    std::filesystem::path folder = dir.path / "Varokan Kömək faylları";
    std::filesystem::create_directories(folder);
    std::ofstream(dir.path / "file.txt") << "x";
    std::filesystem::create_directory_symlink(folder, dir.path / "link");
    for (const std::string& refused : {std::string("relative"), (dir.path / "file.txt").string(),
                                       (dir.path / "link").string(), (dir.path / "missing").string(), std::string()})
        EXPECT_FALSE(platform::open_local_folder(refused)) << refused;
    EXPECT_TRUE(platform::open_local_folder(folder.string()));
    std::string text;
    for (int i = 0; i < 200 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(said);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    ::setenv("PATH", old_path.c_str(), 1);
    EXPECT_EQ(text, platform::file_url(folder.string()) + "\n") << "one opening, of the folder";
}

}  // namespace
}  // namespace varokan::remote_help
