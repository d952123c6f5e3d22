// The worker of the update window: the release request with its signature check, then the
// download with its size and digest checks, on a thread of its own. It shares one small
// record with the window thread, which polls it and alone touches widgets and the store.
//
// Threads: `start_update_job` on the window thread; the work on a detached thread that
// writes `got`, `size`, `stage` and, last and once, the result; the window thread writes
// `cancel` (the stop button, or the window gone).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "update/installer_download.h"
#include "update/release_check.h"

namespace varokan::update {

struct UpdateResult {
    bool ok = false;
    std::string text;  // the checked package's path, or the message for the user
    // Of a good run: the package's digest and size as the signed release gave them, for the
    // check again just before the install.
    std::string sha256;
    std::uint64_t size = 0;
};

struct UpdateBox {
    std::atomic<std::uint64_t> got{0};
    std::atomic<std::uint64_t> size{0};
    std::atomic<bool> downloading{false};  // false while the release is asked for
    std::atomic<bool> cancel{false};

    std::optional<UpdateResult> result() const;
    void finish(UpdateResult r);

  private:
    mutable std::mutex m_;
    std::optional<UpdateResult> res_;
};

// How the job reaches the site; the real forms by default, a test's otherwise.
struct UpdateWork {
    std::function<nlohmann::json(const ReleaseAsk&)> request = request_download;
    std::function<std::filesystem::path(const DownloadAsk&)> fetch = download;
};

// Starts the job for `ask` (its app and version also name the package; `folder` as in
// DownloadAsk) and returns the record it fills. `known_size` is the release's size as the
// offer gave it (0 when unknown) until the site's answer replaces it.
std::shared_ptr<UpdateBox> start_update_job(const ReleaseAsk& ask, std::uint64_t known_size,
                                            std::filesystem::path folder = {},
                                            UpdateWork work = {});

// The two-line download status: the signature line, then "Yüklənir: 12.3 / 45.6 MB".
std::string download_status(std::uint64_t got, std::uint64_t size);
// The progress bar's value: got / size, never above 1; 0 while the size is unknown.
double download_fraction(std::uint64_t got, std::uint64_t size);
// The details of the journal row of a failed update: version ": " and the first 120
// characters of the message.
std::string failure_details(const std::string& version, const std::string& message);

}  // namespace varokan::update
