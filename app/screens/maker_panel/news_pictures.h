// The news pictures on disk: one file per picture address in this user's cache folder
// ($XDG_CACHE_HOME/varokan/xeber, by default ~/.cache/varokan/xeber, owner-only), named by
// the first 20 hexadecimal digits of the address's SHA-1 and ".img".
//
// The pictures come from outside, so each is checked twice: before it is written (at most
// 4 MiB, a picture the image library decodes, of at most NEWS_PICTURE_PIXELS) and again at
// display. A cached file that no longer passes is deleted, so the next prefetch fetches it
// anew. A download writes a temporary file of its own and renames it into place, and one
// prefetch runs at a time: a second asked meanwhile gets its callback when the first ends.
//
// Threads: the path and the checks on any thread; `news_img` and `NewsPrefetcher` on the
// window thread, whose worker only fetches, checks and writes files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/background/background_work.h"
#include "ui/images.h"

namespace varokan::app {

inline constexpr std::size_t NEWS_PICTURE_BYTES = 4u << 20;
inline constexpr long long NEWS_PICTURE_PIXELS = 4096LL * 4096LL;
inline constexpr std::size_t NEWS_PREFETCH_MAX = 10;

// The cache folder, made owner-only with its missing parents. Throws when it cannot be made.
std::filesystem::path news_cache_dir();
// The cache file of `url` (whether or not it exists).
std::filesystem::path news_img_path(const std::string& url);
// Whether `bytes` may be kept and shown: a picture within the byte and pixel limits.
bool news_picture_ok(const std::string& bytes);
// Writes `bytes` as the cache file of `url` through a temporary file of this call's own.
bool store_news_picture(const std::string& url, const std::string& bytes);
// The cached picture of `url` scaled down to at most `width` logical pixels wide; empty
// when none is cached or it does not pass (then its file is deleted). Never fails.
ui::ThemedImage news_img(const std::string& url, int width);
// The addresses among `urls` with no cache file, in order.
std::vector<std::string> missing_pictures(const std::vector<std::string>& urls);

class NewsPrefetcher {
  public:
    using Fetch = std::function<std::string(const std::string& url, const std::string& agent)>;
    struct Host {
        // Runs `fn` on the window thread `ms` later.
        std::function<void(int ms, std::function<void()> fn)> schedule;
        // One GET on the worker: the body of a good answer, empty otherwise; the bounded
        // web GET when empty.
        Fetch fetch;
    };
    static constexpr int POLL_MS = 100;

    explicit NewsPrefetcher(Host host);
    // Fetches the missing pictures among `urls` (at most NEWS_PREFETCH_MAX of them) and then
    // runs `on_done`; with nothing missing, runs it at the next turn unless `only_if_new`.
    void prefetch(const std::vector<std::string>& urls, const std::string& agent,
                  std::function<void()> on_done, bool only_if_new);
    bool busy() const { return busy_; }

  private:
    Host host_;
    bool busy_ = false;
    std::vector<std::function<void()>> waiting_;
    void poll(std::shared_ptr<BackgroundJob> job);
};

}  // namespace varokan::app
