// The news pictures against a fake maker site over TLS: what is kept in the owner-only
// cache and what is refused (cut short, over 4 MiB, no picture, huge dimensions), one
// prefetch at a time, and a cached file that no longer decodes deleted at display.
#include "app/screens/maker_panel/news_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <atomic>
#include <fstream>
#include <future>
#include <thread>

#include "store/editions.h"
#include "tests/gd_pictures.h"
#include "tests/maker_site/fake_panel_site.h"
#include "tests/store/store_fixture.h"

namespace varokan::app {
namespace {

namespace fs = std::filesystem;
using varokan::testing::one_colour_png;
using varokan::testing_panel::FakePanelSite;

// A PNG header that declares `w` × `h` pixels and then ends: a few bytes, gigabytes unpacked.
std::string huge_png(uint32_t w, uint32_t h) {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xFF);
    png += std::string("\x08\x06\0\0\0", 5);
    png += std::string(4, '\0');  // CRC, not checked by the size reader
    return png;
}

class NewsPicturesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_CACHE_HOME");
        if (old) before = old;
        ::setenv("XDG_CACHE_HOME", dir.file("cache").c_str(), 1);
    }
    void TearDown() override {
        if (before.empty())
            ::unsetenv("XDG_CACHE_HOME");
        else
            ::setenv("XDG_CACHE_HOME", before.c_str(), 1);
    }
    NewsPrefetcher prefetcher(NewsPrefetcher::Fetch fetch = {}) {
        return NewsPrefetcher(NewsPrefetcher::Host{
            [this](int, std::function<void()> fn) { due.push_back(std::move(fn)); }, std::move(fetch)});
    }
    void run_timers() {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!due.empty() && std::chrono::steady_clock::now() < give_up) {
            auto fn = std::move(due.front());
            due.erase(due.begin());
            fn();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    varokan::testing::TempDir dir;
    std::string before;
    std::vector<std::function<void()>> due;
};

TEST_F(NewsPicturesTest, TheCacheIsOwnerOnlyAndNamedByTheAddress) {
    const fs::path p = news_img_path("https://varokan.az/a.png");
    EXPECT_EQ(p.parent_path(), fs::path(dir.file("cache")) / "varokan" / "xeber");
    EXPECT_EQ(p.filename().string().size(), 24u);
    EXPECT_EQ(p.extension(), ".img");
    EXPECT_NE(p, news_img_path("https://varokan.az/b.png"));
    EXPECT_EQ(p, news_img_path("https://varokan.az/a.png"));
    for (const fs::path& d : {p.parent_path(), p.parent_path().parent_path()})
        EXPECT_EQ(fs::status(d).permissions() & fs::perms::all, fs::perms::owner_all) << d;
}

TEST_F(NewsPicturesTest, OnlySoundPicturesFromTheSiteAreKept) {
    FakePanelSite site;
    const std::string good = one_colour_png(1040, 601, 0x15803d);
    site.file("/good.png", good);
    site.file("/short.png", good.substr(0, good.size() / 2));
    site.file("/big.png", good + std::string(NEWS_PICTURE_BYTES, '\0'));
    site.file("/text.png", "<html>bu şəkil deyil</html>");
    site.file("/huge.png", huge_png(100000, 100000));
    const std::vector<std::string> urls = {site.url("/good.png"), site.url("/short.png"), site.url("/big.png"),
                                           site.url("/text.png"), site.url("/huge.png"), site.url("/none.png")};
    NewsPrefetcher p = prefetcher();
    int done = 0;
    p.prefetch(urls, "Varokan/" + app_version("market"), [&] { ++done; }, true);
    EXPECT_TRUE(p.busy());
    EXPECT_EQ(done, 0);  // never inside the call
    run_timers();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(missing_pictures(urls), std::vector<std::string>(urls.begin() + 1, urls.end()));
    // Nothing but the cache files is left in the folder: no temporary file.
    EXPECT_EQ(std::distance(fs::directory_iterator(news_cache_dir()), {}), 1);
    EXPECT_EQ(fs::status(news_img_path(urls[0])).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    const ui::ThemedImage img = news_img(urls[0], 520);
    EXPECT_EQ(img.width(), 520);
    EXPECT_EQ(img.height(), 300);
    // Everything cached: a second prefetch asks nothing and, only for news, calls nobody.
    p.prefetch({urls[0]}, "Varokan/1", [&] { ++done; }, true);
    p.prefetch({urls[0]}, "Varokan/1", [&] { ++done; }, false);
    EXPECT_EQ(done, 1);
    run_timers();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(site.gets("/good.png"), 1);
}

TEST_F(NewsPicturesTest, DisplaySizesShrinkToTheWidthOnly) {
    struct Case {
        int w, h, shown_w, shown_h;
    } cases[] = {{1040, 601, 520, 300}, {700, 500, 520, 371}, {400, 300, 400, 300}};
    for (const Case& c : cases) {
        const std::string url = "https://x/" + std::to_string(c.w);
        ASSERT_TRUE(store_news_picture(url, one_colour_png(c.w, c.h, 0x223344)));
        const ui::ThemedImage img = news_img(url, 520);
        EXPECT_EQ(img.width(), c.shown_w) << c.w;
        EXPECT_EQ(img.height(), c.shown_h) << c.w;
    }
}

TEST_F(NewsPicturesTest, ACachedFileThatNoLongerPassesIsDeletedSoItIsFetchedAgain) {
    for (const std::string bytes : {std::string("damaged"), huge_png(90000, 90000)}) {
        const std::string url = "https://x/bad";
        ASSERT_TRUE(store_news_picture(url, bytes));
        EXPECT_TRUE(news_img(url, 520).empty());
        EXPECT_FALSE(fs::exists(news_img_path(url)));
        EXPECT_EQ(missing_pictures({url}), std::vector<std::string>{url});
    }
}

TEST_F(NewsPicturesTest, OnePrefetchAtATimeAndTheLaterCallerHearsWhenItEnds) {
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<int> fetched{0};
    const std::string png = one_colour_png(20, 10, 0x123456);
    NewsPrefetcher p = prefetcher([&, gate](const std::string&, const std::string&) {
        gate.wait();
        ++fetched;
        return png;
    });
    std::vector<std::string> urls;
    for (int i = 0; i < 12; ++i) urls.push_back("https://x/" + std::to_string(i));
    int first = 0, second = 0;
    p.prefetch(urls, "Varokan/1", [&] { ++first; }, false);
    p.prefetch(urls, "Varokan/1", [&] { ++second; }, false);
    release.set_value();
    run_timers();
    EXPECT_EQ(fetched.load(), static_cast<int>(NEWS_PREFETCH_MAX));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(missing_pictures(urls).size(), 2u);  // the rest wait for a later prefetch
}

}  // namespace
}  // namespace varokan::app
