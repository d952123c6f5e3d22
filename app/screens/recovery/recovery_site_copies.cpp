// The recovery centre's site copies: the list of this computer's cloud copies and the
// download of one of them, each on a worker thread, its answer picked up by a timer of the
// event loop (not of the window, which may be gone by then: the answer is dropped).
#include <memory>

#include "app/background/site_copy_file.h"
#include "app/background/worker_answer.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/recovery/recovery_center.h"
#include "app/screens/recovery/recovery_look.h"
#include "store/clock.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {

namespace {

constexpr int LIST_POLL_MS = 500;
constexpr int DOWNLOAD_POLL_MS = 400;
constexpr size_t ERROR_CHARS = 200;

std::string size_mb(const Record& size) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", number_of(size) / 1048576.0);
    return std::string(buf) + " MB";
}

}  // namespace

RecoveryCenter::~RecoveryCenter() { *alive_ = false; }

void RecoveryCenter::list_site_copies() {
    if (!ctx_.cloud_list) return;
    cloud_box_ = list_->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    cloud_box_->pack(Record{{"fill", "x"}});
    cloud_heading_ = cloud_box_->make<ui::Label>(Record{
        {"text", "☁ Saytdakı nüsxələr yoxlanılır…"}, {"text_color", recovery_look::MUT}, {"font", font_spec(12)}});
    cloud_heading_->pack(Record{{"anchor", "w"}, {"padx", 8}, {"pady", 6}});
    auto list = ctx_.cloud_list;
    on_worker<std::vector<Record>>(
        [list, mode = mode_] { return list(mode); },
        [this, alive = alive_](const std::string& err, const std::vector<Record>& files) {
            if (*alive) show_site_copies(err, files);
        },
        LIST_POLL_MS, ERROR_CHARS);
}

void RecoveryCenter::show_site_copies(const std::string& err, const std::vector<Record>& files) {
    if (!err.empty()) {
        cloud_heading_->configure(Record{{"text", "☁ Sayt: " + err}});
        return;
    }
    cloud_heading_->configure(Record{{"text", files.empty() ? "☁ Saytda bu kompüter üçün nüsxə yoxdur"
                                                            : "☁ Saytdakı nüsxələr"}});
    for (const Record& f : files) {
        auto* r = cloud_box_->make<ui::Frame>(Record{{"fg_color", recovery_look::CARD}, {"corner_radius", 10}});
        r->pack(Record{{"fill", "x"}, {"padx", 4}, {"pady", 4}});
        auto* button = r->make<ui::Button>(Record{{"text", "♻ Bərpa et"},
                                                  {"width", 110},
                                                  {"height", 34},
                                                  {"corner_radius", 8},
                                                  {"fg_color", recovery_look::SITE_BLUE}},
                                           [this, f] { site_download(f); });
        button->pack(Record{{"side", "right"}, {"padx", 10}, {"pady", 8}});
        cloud_buttons_.push_back(button);
        const std::string day = text_of(member(f, "day"));
        r->make<ui::Label>(Record{{"text", "☁  " + dmy_text(day, day) + "  •  " +
                                               text_of(member(f, "shop")) + "  •  " +
                                               size_mb(member(f, "size"))},
                                  {"font", font_spec(13)},
                                  {"text_color", recovery_look::TXT},
                                  {"anchor", "w"}})
            ->pack(Record{{"side", "left"}, {"padx", 10}});
    }
}

void RecoveryCenter::site_download(const Record& file) {
    const std::string day = text_of(member(file, "day"));
    msg_->configure(Record{{"text", "Saytdan endirilir (" + day + ")…"}, {"text_color", recovery_look::MUT}});
    auto download = ctx_.cloud_download;
    on_worker<std::string>(
        [download, mode = mode_, file, day] {
            return download_site_copy(day, [&](const std::string& dest) { download(mode, file, dest); });
        },
        [this, alive = alive_, day](const std::string& err, const std::string& dest) {
            // A download that comes after the window has gone is not left lying about.
            if (!*alive) return drop_site_copy(dest);
            site_downloaded(err, dest, day);
        },
        DOWNLOAD_POLL_MS, ERROR_CHARS);
}

void RecoveryCenter::site_downloaded(const std::string& err, const std::string& dest,
                                     const std::string& day) {
    if (!err.empty()) return fail("✗ " + err);
    std::string src = dest;
    if (ctx_.backup_info(dest).is_null()) {
        // A lost computer's copy, made under its own installation's key.
        src = opened_elsewhere(dest, "Endirilən fayl oxunmadı");
        drop_site_copy(dest);
        if (src.empty()) return;
    }
    msg_->configure(Record{{"text", ""}});
    install(src, "Sayt: " + day, false, src);
}

}  // namespace varokan::app
