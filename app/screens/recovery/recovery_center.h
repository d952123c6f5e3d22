// The recovery centre: before the main window shows, when the edition's database has
// vanished or does not open, it lists the copies found on this computer, in the extra
// folder and on removable drives (newest last sale first), lets the user pick a database
// file by hand or start with an empty one, and puts the choice in place. The file that was
// there is never deleted: recovery_install moves it into `backups` as a "zedeli_" copy.
//
// Threads: the window thread; `run` waits in the event loop until the window is gone.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/recovery.h"
#include "ui/window.h"

namespace varokan::ui {
class Label;
class ScrollableFrame;
}  // namespace varokan::ui

namespace varokan::app {

class Dialogs;

// What the centre asks of the world: the searches and the installation (recovery.h), a
// copy's summary (backup_summary), the file chooser and the computer's code.
struct RecoveryCenterContext {
    Dialogs& dialogs;
    std::function<std::vector<RecoveryCandidate>(const std::string& mode)> candidates;
    std::function<std::optional<std::string>(const std::string& mode,
                                             const std::optional<std::string>& src)>
        install;
    std::function<Record(const std::string& path)> backup_info;
    // The chosen database file, "" when cancelled.
    std::function<std::string(const ui::Widget* owner)> pick_file;
    std::string computer_code;
    // The cloud copies of this computer (records with `day`, `size`, `shop`, `sha`), newest
    // first, and the download of one day's copy into `dest`; both run on worker threads and
    // raise their failures. Without `cloud_list` the centre lists no site copies.
    std::function<std::vector<Record>(const std::string& mode)> cloud_list;
    std::function<void(const std::string& mode, const Record& file, const std::string& dest)>
        cloud_download;
    // The installation file of the computer a copy came from, "" when cancelled: a copy
    // made under another installation opens with it (foreign_copy_step.h).
    std::function<std::string()> pick_installation;
};

// The context of the real world: the functions of recovery.h, the Tk file chooser and
// this computer's identifier.
RecoveryCenterContext real_recovery_context(Dialogs& dialogs);

// The last sale of a copy's summary as "05.03.2025 14:07"; "satış yoxdur" when there is
// none or it does not read as a date and time.
std::string recovery_last_sale(const Record& info);

class RecoveryCenter : public ui::Toplevel {
  public:
    // The most copies listed.
    static constexpr size_t MAX_ROWS = 30;

    RecoveryCenter(ui::Widget* owner, RecoveryCenterContext ctx, std::string mode,
                   const std::string& why);
    ~RecoveryCenter() override;

    // Waits until the window is gone: true when a copy or an empty database was put in
    // place, with `recovered` (what was installed, for the audit row) set.
    bool run(std::string& recovered);

    // For tests: the reason, the status line and the "♻ Bərpa et" buttons of the listed copies.
    ui::Label* reason() const { return reason_; }
    ui::Label* status() const { return msg_; }
    const std::vector<ui::Widget*>& restore_buttons() const { return restore_buttons_; }
    // The site section's heading and the buttons of the site copies, once the list came.
    ui::Label* cloud_heading() const { return cloud_heading_; }
    const std::vector<ui::Widget*>& cloud_buttons() const { return cloud_buttons_; }
    void pick();
    void fresh();
    void leave();

  private:
    RecoveryCenterContext ctx_;
    std::string mode_;
    // What was put in place; it outlives the window, which ends when it closes.
    struct Outcome {
        bool ok = false;
        std::string label;
    };
    std::shared_ptr<Outcome> out_ = std::make_shared<Outcome>();
    ui::ScrollableFrame* list_ = nullptr;
    ui::Label* reason_ = nullptr;
    ui::Label* msg_ = nullptr;
    std::vector<ui::Widget*> restore_buttons_;
    ui::Widget* cloud_box_ = nullptr;
    ui::Label* cloud_heading_ = nullptr;
    std::vector<ui::Widget*> cloud_buttons_;
    // False once the window is gone: the workers' answers that come later are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    void list_copies();
    void row(const std::string& title, const std::string& sub, std::function<void()> cmd);
    void install(const std::optional<std::string>& src, const std::string& label,
                 bool confirmed, const std::string& cleanup = "");
    void list_site_copies();
    void show_site_copies(const std::string& err, const std::vector<Record>& files);
    void site_download(const Record& file);
    void site_downloaded(const std::string& err, const std::string& dest, const std::string& day);
    void fail(const std::string& text);
    // `path`, unreadable here, opened as another installation's copy: the path of its copy
    // under this installation's key, or "" with the failure shown (`unreadable` when the
    // file is no such copy or the user declined).
    std::string opened_elsewhere(const std::string& path, const std::string& unreadable);
};

}  // namespace varokan::app
