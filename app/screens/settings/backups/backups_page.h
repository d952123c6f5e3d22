// The backups page (`backup`): three cards. "Fləşka / ikinci disk": this computer's extra
// backup folder (stored by the save button or by "⬇  İndi köçür"), a copy into it now, the
// time of the last copy and the restore from a copy file. "Saytda nüsxə": the state of the
// daily encrypted copy on the maker's site, an upload now and the restore from a site copy
// (the cloud restore dialog hands its downloaded file to the same restore step).
// "Müştəri kabineti": the state of the owner's cabinet upload, a send now and the cabinet
// page in the browser. The uploads run on the window's network services and call back on
// the window thread; each callback first checks that its status line is still there.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/screens/settings/settings_page.h"
#include "store/record.h"

namespace varokan::ui {
class Entry;
class Label;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

// The cabinet's state line (text, colour) for the store `store`; `muted` is the design's
// muted colour.
struct BackupLine {
    std::string text, color;
};
BackupLine cabinet_status_text(StoreInterface* store, const std::string& muted);

// The folder a chooser answered made the extra folder's: normalised, with the component
// "Varokan_nusxe" added unless it is already the last one (compared exactly).
std::string extra_folder_of_choice(const std::string& chosen);

// The summary and question of a restore from `path` (backup summaries `copy` and `current`,
// the current one null when it could not be read): its title, its text and whether "no"
// is the careful answer (an empty copy).
struct RestoreQuestion {
    std::string title, text;
    bool empty_copy = false;
};
RestoreQuestion restore_question(const std::string& path, const Record& copy, const Record& current);

class BackupsPage : public SettingsPage {
  public:
    using Done = std::function<void(bool ok, const std::string& text)>;
    using OnFile = std::function<void(const std::string& path)>;
    using SiteSend = std::function<void(bool force, Done done)>;

    using SettingsPage::SettingsPage;
    ~BackupsPage() override { *alive_ = false; }
    void build(ui::ScrollableFrame* body) override;

    // What the page asks of the world; unless set before build, the window's network
    // services, the cloud restore dialog, Tk's choosers and the window's end.
    SiteSend cloud_backup, cabinet_send;
    std::function<void(OnFile on_file)> cloud_restore_dialog;
    std::function<std::string()> pick_folder;
    std::function<std::string(const std::string& initial_dir)> pick_file;
    std::function<void()> end_program;
    // The installation file of the computer a copy came from ("" cancelled).
    std::function<std::string()> pick_installation;

    void show_last();
    void pick();
    void copy_now();
    bool can_restore();
    void restore();
    void restore_file(const std::string& path);
    void cloud_show();
    void cloud_now();
    void cloud_restore();
    void cab_show();
    void cab_now();
    void open_cabinet();
    std::string save_folder();

    ui::Entry* folder = nullptr;
    ui::Label* status1 = nullptr;
    ui::Label* status2 = nullptr;
    ui::Label* status3 = nullptr;

  private:
    // False once the page has gone: an upload's late callback then changes nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // The callback of an upload by hand: `then` runs only while the page and `line` live.
    Done while_shown(ui::Label* line, std::function<void(bool ok, const std::string& m)> then);
    void show_copy(bool ok, const std::string& message);
    void set_line(ui::Label* line, const std::string& text, const std::string& color);
    void build_folder_card(ui::Widget* body);
    void build_cloud_card(ui::Widget* body, const std::string& host);
    void build_cabinet_card(ui::Widget* body, const std::string& host);
    void default_hooks();
};

}  // namespace varokan::app
