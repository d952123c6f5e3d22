/*
 * Keeps downloaded news pictures as files and turns them into scaled images for drawing. A
 * prefetch lists the addresses without a file, hands them to one background job that fetches,
 * checks and stores each, and polls that job from the window thread until it ends. Drawing then
 * reads the files back through the same limits. The busy flag and the list of waiting callbacks
 * are touched only by the prefetcher's own methods, not by the job.
 */
#include "app/screens/maker_panel/news_pictures.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "net/web_get.h"
#include "store/digest.h"

namespace varokan::app {

namespace fs = std::filesystem;

namespace {

constexpr auto FETCH_LIMIT = std::chrono::seconds(60);

// A relative or empty XDG_CACHE_HOME is ignored in favour of HOME. With neither usable this
// throws, which news_img and prefetch catch.
fs::path cache_root() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg);
    const char* home = std::getenv("HOME");
    if (!home || !*home) throw std::runtime_error("HOME qovluğu yoxdur");
    return fs::path(home) / ".cache";
}

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads the declared size before any decoding, so a small file that claims huge dimensions is
// refused without being unpacked. For example, 5000 x 4000 is 20,000,000 pixels, above the
// 16,777,216 allowed.
bool within_limits(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > NEWS_PICTURE_BYTES) return false;
    const auto [w, h] = ui::declared_picture_size(bytes);
    return w > 0 && h > 0 && w * h <= NEWS_PICTURE_PIXELS;
}

std::string web_fetch(const std::string& url, const std::string& agent) {
    net::WebGet req{url, agent, FETCH_LIMIT, NEWS_PICTURE_BYTES};
    const net::WebReply r = net::web_get(req);
    // Any other outcome becomes an empty string, which within_limits refuses, so a failed fetch
    // stores nothing.
    return r.outcome == net::WebReply::Outcome::Body ? r.body : std::string();
}

}  // namespace

fs::path news_cache_dir() {
    const fs::path app = cache_root() / "varokan";
    const fs::path dir = app / "xeber";
    fs::create_directories(dir);
    // Set on every call, so folders that already existed with wider rights are narrowed too; the
    // cache root above them is left alone.
    for (const fs::path& p : {app, dir}) fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace);
    return dir;
}

fs::path news_img_path(const std::string& url) {
    return news_cache_dir() / (sha1_hex(url).substr(0, 20) + ".img");
}

bool news_picture_ok(const std::string& bytes) {
    return within_limits(bytes) && !ui::decode_picture(bytes).empty();
}

bool store_news_picture(const std::string& url, const std::string& bytes) {
    const fs::path target = news_img_path(url);
    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system and a reader never meets a half-written picture.
    const fs::path tmp = target.string() + "." + random_hex(8) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The flush brings out write errors still held in the buffer, such as a full disk, before
        // the file can replace a good one.
        if (!out.flush()) {
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::permissions(tmp, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

ui::ThemedImage news_img(const std::string& url, int width) {
    try {
        const fs::path p = news_img_path(url);
        if (!fs::is_regular_file(p)) return {};
        const std::string bytes = read_all(p);
        ui::Pixels pixels;
        if (within_limits(bytes)) pixels = ui::decode_picture(bytes);
        if (pixels.empty()) {
            // A file that does not pass would stay for ever: the next prefetch fetches it again.
            std::error_code ec;
            fs::remove(p, ec);
            return {};
        }
        // The factor is capped at 1, so small pictures are not enlarged. 1600 x 900 at width 400
        // gives 0.25, hence 400 x 225; the floor of 1 below keeps a very flat picture from getting
        // height 0.
        const double k = std::min(1.0, static_cast<double>(width) / pixels.width);
        const int w = std::max(1, static_cast<int>(pixels.width * k));
        const int h = std::max(1, static_cast<int>(pixels.height * k));
        return ui::ThemedImage::from_pixels(pixels, w, h);
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<std::string> missing_pictures(const std::vector<std::string>& urls) {
    std::vector<std::string> out;
    for (const std::string& url : urls)
        if (!url.empty() && !fs::is_regular_file(news_img_path(url))) out.push_back(url);
    return out;
}

NewsPrefetcher::NewsPrefetcher(Host host) : host_(std::move(host)) {
    if (!host_.fetch) host_.fetch = web_fetch;
}

void NewsPrefetcher::prefetch(const std::vector<std::string>& urls, const std::string& agent,
                              std::function<void()> on_done, bool only_if_new) {
    // The addresses of this call are not added to the running job; those still missing need
    // another prefetch.
    if (busy_) {
        // One prefetch at a time: this caller hears when the running one ends.
        if (on_done) waiting_.push_back(std::move(on_done));
        return;
    }
    std::vector<std::string> missing;
    try {
        missing = missing_pictures(urls);
    } catch (const std::exception&) {
        missing.clear();  // no cache folder: nothing can be fetched
    }
    if (missing.empty()) {
        if (on_done && !only_if_new) host_.schedule(0, std::move(on_done));
        return;
    }
    // Addresses past the limit have no file yet, so a later prefetch finds them again.
    if (missing.size() > NEWS_PREFETCH_MAX) missing.resize(NEWS_PREFETCH_MAX);
    busy_ = true;
    if (on_done) waiting_.push_back(std::move(on_done));
    // The job holds copies of the fetch function, addresses and agent, so the worker does not read
    // the prefetcher's members.
    Fetch fetch = host_.fetch;
    auto job = std::make_shared<BackgroundJob>([fetch, missing, agent] {
        int stored = 0;
        for (const std::string& url : missing) {
            try {
                const std::string bytes = fetch(url, agent);
                if (news_picture_ok(bytes) && store_news_picture(url, bytes)) ++stored;
            } catch (const std::exception&) {
                // This address is left for a later prefetch.
            }
        }
        return Record(stored);
    });
    host_.schedule(POLL_MS, [this, job] { poll(job); });
}

void NewsPrefetcher::poll(std::shared_ptr<BackgroundJob> job) {
    if (job->running()) {
        host_.schedule(POLL_MS, [this, job] { poll(job); });
        return;
    }
    // The flag is cleared and the list emptied before the callbacks run, so a callback may start a
    // new prefetch: its own callback joins the fresh list, not the one being walked.
    busy_ = false;
    std::vector<std::function<void()>> done;
    done.swap(waiting_);
    for (auto& fn : done) fn();
}

}  // namespace varokan::app
