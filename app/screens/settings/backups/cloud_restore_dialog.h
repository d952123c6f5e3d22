// The cloud restore dialog: the copies the maker's site keeps for one computer code and
// edition (one a day, the last three days), listed in a table; the chosen day downloaded,
// checked against its digest, into a private folder of its own, and handed to the backups
// page's restore step after the dialog has closed and the download has been audited. The
// list and the download run on workers; their answers are picked up every 400 ms and
// dropped once the dialog has gone (a late download's file goes with them). Only the
// service login may type another computer's code.
//
// Window thread only (the workers touch no widget and no store).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/record.h"
#include "ui/window.h"

namespace varokan::ui {
class Entry;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;

// What the dialog asks of the world: the edition, this computer's code, whether the service
// login is in use, the site's list and download (run on workers, raising their failures),
// the audit row after a download and the table kit.
struct CloudRestoreContext {
    AppContext& app;
    std::string mode;
    std::string computer_code;
    bool service = false;
    std::function<std::vector<Record>(const std::string& mode, const std::string& code)> list;
    // Writes the copy `copy` of computer `code` to `dest`, checked against its digest.
    std::function<void(const std::string& mode, const Record& copy, const std::string& dest,
                       const std::string& code)>
        download;
    std::function<void(const std::string& action, const std::string& details)> audit;
};

// The context of the real world for the window behind `app`.
CloudRestoreContext real_cloud_restore_context(AppContext& app);

// Opens the dialog over the main window, or, on a computer that does not hold the database,
// the box that says a restore is done on the server. `on_file` gets the downloaded copy's
// path once the dialog has closed; the file goes when it returns.
void open_cloud_restore_dialog(AppContext& app, std::function<void(const std::string&)> on_file);

// A row of the table as the dialog shows a copy record: the day as DD.MM.YYYY, the upload
// time as "DD.MM HH:MM", the size as "n.n MB" and the shop (texts that do not read so are
// shown as they came).
Record cloud_copy_cells(const Record& copy);

class CloudRestoreDialog : public ui::Toplevel {
  public:
    static constexpr int POLL_MS = 400;
    static constexpr size_t ERROR_CHARS = 300;

    CloudRestoreDialog(ui::Widget* owner, CloudRestoreContext ctx,
                       std::function<void(const std::string&)> on_file);
    ~CloudRestoreDialog() override;

    // The code entry's text, trimmed and in capitals.
    std::string code() const;
    void load();
    void restore();

    ui::Entry* code_entry = nullptr;
    ListTable* table = nullptr;
    ui::Label* status = nullptr;

  private:
    CloudRestoreContext ctx_;
    std::function<void(const std::string&)> on_file_;
    std::map<std::string, Record> files_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    void say(const std::string& text, const std::string& color);
    void listed(const std::string& err, const std::vector<Record>& list);
    void downloaded(const std::string& err, const std::string& path, const std::string& day);
};

}  // namespace varokan::app
