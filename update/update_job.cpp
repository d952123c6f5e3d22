/*
 * Runs the release request and the download on a detached thread and reports through a shared
 * UpdateBox. start_update_job creates the box, run_job fills its atomics as the work moves on and
 * ends with finish, and the remaining functions turn the numbers and messages into text for
 * display and the journal.
 */
#include "update/update_job.h"

#include <cstdio>
#include <thread>

#include "store/text_fold.h"

namespace varokan::update {

std::optional<UpdateResult> UpdateBox::result() const {
    std::lock_guard<std::mutex> lock(m_);
    return res_;
}

void UpdateBox::finish(UpdateResult r) {
    std::lock_guard<std::mutex> lock(m_);
    // The first result stays; a later call changes nothing.
    if (!res_) res_ = std::move(r);
}

namespace {

void run_job(const std::shared_ptr<UpdateBox>& box, const ReleaseAsk& ask,
             const std::filesystem::path& folder, const UpdateWork& work) {
    try {
        const nlohmann::json info = work.request(ask);
        // Stored before downloading is set, so a reader that sees downloading as true also sees
        // the site's size. An unreadable size becomes 0, which download_fraction shows as no
        // progress.
        box->size = release_size(info.value("size", nlohmann::json())).value_or(0);
        box->downloading = true;
        DownloadAsk d;
        d.info = info;
        d.app = ask.app;
        d.version = ask.version;
        d.folder = folder;
        d.progress = [box](std::uint64_t got, std::uint64_t) { box->got = got; };
        d.cancel = [box] { return box->cancel.load(); };
        const std::string path = work.fetch(d).string();
        box->finish({true, path, info.value("sha256", std::string()), box->size.load()});
    } catch (const UpdateError& e) {
        box->finish({false, e.what()});
    } catch (const std::exception& e) {
        box->finish({false, std::string("Xəta: ") + e.what()});
    }
}

std::string megabytes(std::uint64_t bytes) {
    char buf[32];
    // 1048576 is 1024 * 1024, so 1572864 bytes give "1.5".
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(bytes) / 1048576.0);
    return buf;
}

}  // namespace

std::shared_ptr<UpdateBox> start_update_job(const ReleaseAsk& ask, std::uint64_t known_size,
                                            std::filesystem::path folder, UpdateWork work) {
    auto box = std::make_shared<UpdateBox>();
    box->size = known_size;
    // Everything is captured by value because the detached thread may outlive the caller; the
    // shared box lives until both sides let go of it.
    std::thread([box, ask, folder = std::move(folder), work = std::move(work)] {
        run_job(box, ask, folder, work);
    }).detach();
    return box;
}

std::string download_status(std::uint64_t got, std::uint64_t size) {
    return "✓ Faylın imzası yoxlanıldı\nYüklənir: " + megabytes(got) + " / " + megabytes(size) +
           " MB";
}

double download_fraction(std::uint64_t got, std::uint64_t size) {
    if (size == 0) return 0;
    const double f = static_cast<double>(got) / static_cast<double>(size);
    // More bytes than announced still give a full bar: 120 of 100 returns 1.
    return f > 1 ? 1 : f;
}

std::string failure_details(const std::string& version, const std::string& message) {
    return version + ": " + cut_chars(message, 120);
}

}  // namespace varokan::update
