// The save and open dialogs, message boxes and popup menus of the list tables. This class shows
// Tk's own file dialogs and popups and asks its boxes through the window's dialogs; tests put
// in one that answers from a script (tests/app/fake_table_dialogs.h) through
// TableKit::set_dialogs.
//
// Everything here runs on the window thread.
#pragma once

#include <string>

namespace varokan::ui {
struct FileDialog;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class TableHost;

class TableDialogs {
  public:
    // Its boxes are asked through the dialogs `host` has at the time; a kind made without a
    // host answers every box itself.
    TableDialogs() = default;
    explicit TableDialogs(TableHost& host) : host_(&host) {}
    virtual ~TableDialogs() = default;
    // The path the user chose to save to, "" when the dialog was cancelled.
    virtual std::string _table_save_dialog(const ui::FileDialog& dialog);
    // The file the user chose to open, "" when the dialog was cancelled.
    virtual std::string _table_open_dialog(const ui::FileDialog& dialog);
    // An information or error box over `parent` (the main window when null), waiting for OK,
    // asked through the window's dialogs.
    virtual void _table_box(const ui::Widget* parent, bool error, const std::string& title,
                            const std::string& message);
    // Pops `menu` up at a screen position and releases its grab afterwards.
    virtual void _table_popup(ui::Widget* menu, int x_root, int y_root);

  private:
    TableHost* host_ = nullptr;
};

}  // namespace varokan::app
