// The list tables' dialogs and popups as Tk shows them.
#include "app/list_tables/table_dialogs.h"

#include "app/dialogs/dialogs_service.h"
#include "app/list_tables/table_host.h"
#include "ui/dialogs.h"
#include "ui/tcl.h"
#include "ui/widget.h"

namespace varokan::app {

// Shows the tables' file dialogs, message boxes and popup menus. The file dialogs hand back the
// chosen path, boxes go through the host's dialogs over the given parent, and menus go straight to
// Tk. Without a host a box is silently skipped.
std::string TableDialogs::_table_save_dialog(const ui::FileDialog& dialog) {
    return ui::ask_save_file(dialog);
}

std::string TableDialogs::_table_open_dialog(const ui::FileDialog& dialog) {
    return ui::ask_open_file(dialog);
}

void TableDialogs::_table_box(const ui::Widget* parent, bool error, const std::string& title,
                              const std::string& message) {
    if (!host_) return;
    Dialogs& over = host_->dialogs().over(parent);
    if (error)
        over.error(title, message);
    else
        over.info(title, message);
}

void TableDialogs::_table_popup(ui::Widget* menu, int x_root, int y_root) {
    ui::Tk& tk = ui::Tk::get();
    try {
        tk.call({"tk_popup", menu->path(), x_root, y_root});
    } catch (const ui::TclError&) {
        // Nothing to show; the grab is released all the same.
    }
    // A grab left on the menu would keep clicks from other widgets, so the release has its own try
    // and runs even when the popup failed.
    try {
        tk.call({"grab", "release", menu->path()});
    } catch (const ui::TclError&) {
    }
}

}  // namespace varokan::app
