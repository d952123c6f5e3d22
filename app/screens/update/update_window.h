// The update window "Yeniləmə": takes an Admin from an offered release to a checked package
// on disk. It starts the update job (the release request with its signature check, then the
// download with its size and digest checks, update/update_job.h) and polls the job's record
// every 300 ms: progress while the package comes, "✗ " and the message in red on a failure
// (audited once as "Yeniləmə alınmadı"), and after a good download the installation its host
// runs. "Dayandır" asks the job to stop, or closes the window once the job has ended;
// closing the window by its title bar stops the job at its next cancel query and nothing of
// it is shown or audited.
//
// Threads: the window thread; the job's network work runs on its worker and touches no
// widget and no database.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "store/record.h"
#include "ui/window.h"
#include "update/update_job.h"

namespace varokan::ui {
class Button;
class Label;
class ProgressBar;
}  // namespace varokan::ui

namespace varokan::app {

class Look;
class UpdateWindow;

// What the window asks of the program.
struct UpdateWindowHost {
    Look& look;
    std::string edition_title;  // APP_TITLES of the edition
    update::ReleaseAsk ask;     // app, the release's id and version, computer code, running
    std::uint64_t known_size = 0;  // the offer's size, 0 when it gave none
    // Starts the job (start_update_job unless a test's).
    std::function<std::shared_ptr<update::UpdateBox>(const update::ReleaseAsk&, std::uint64_t)>
        start;
    // An audit row through the open store, as the session's user.
    std::function<void(const std::string& action, const std::string& details)> audit;
    // After a good download, in the same tick: the installation of the checked package.
    std::function<void(UpdateWindow& win, const update::UpdateResult& checked)> install;
    // The main window's timer, which outlives this window.
    std::function<void(int ms, std::function<void()>)> after;
};

inline constexpr int UPDATE_POLL_MS = 300;
inline constexpr const char* UPDATE_WINDOW_TITLE = "Yeniləmə";
inline constexpr const char* ASKING_TEXT = "Buraxılış saytdan soruşulur, imzası yoxlanılır…";
inline constexpr const char* CHECKED_TEXT = "✓ Fayl yükləndi və yoxlanıldı (imza + SHA-256).";

class UpdateWindow : public ui::Toplevel {
  public:
    // Builds the window over `owner` for the release record `rel` (version, id, size) and
    // starts the job.
    UpdateWindow(ui::Widget* owner, UpdateWindowHost host, Record rel);
    ~UpdateWindow() override;

    // Sets the status line (muted: work going on).
    void show_status(const std::string& text);
    const Record& release() const { return rel_; }
    // Expires when the window has gone, for work that ends after it.
    std::weak_ptr<bool> alive() const { return alive_; }

    // For tests.
    ui::Label* header() const { return header_; }
    ui::Label* status() const { return status_; }
    ui::ProgressBar* bar() const { return bar_; }
    ui::Button* button() const { return button_; }
    const std::shared_ptr<update::UpdateBox>& box() const { return box_; }

  private:
    UpdateWindowHost host_;
    Record rel_;
    std::shared_ptr<update::UpdateBox> box_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ui::Label* header_ = nullptr;
    ui::Label* status_ = nullptr;
    ui::ProgressBar* bar_ = nullptr;
    ui::Button* button_ = nullptr;

    void build();
    void stop_or_close();
    void schedule();
    // One tick: false when polling ends.
    bool tick();
    void failed(const std::string& message);
};

// The release record's size as a whole number of bytes, 0 when missing or unreadable.
std::uint64_t offered_size(const Record& rel);

}  // namespace varokan::app
