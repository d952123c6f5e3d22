// List-table dialogs that show nothing: every message box, save dialog and popup is
// recorded; the save dialog answers `save_answer` and the open dialog `open_answer` ("" is
// a cancel).
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/list_tables/list_tables.h"
#include "ui/dialogs.h"
#include "ui/widget.h"

namespace varokan::testing {

class FakeTableDialogs final : public app::TableDialogs {
  public:
    std::string _table_save_dialog(const ui::FileDialog& d) override {
        dialogs.push_back(d);
        return save_answer;
    }
    std::string _table_open_dialog(const ui::FileDialog& d) override {
        opened.push_back(d);
        return open_answer;
    }
    void _table_box(const ui::Widget*, bool error, const std::string& title,
                    const std::string& message) override {
        boxes.emplace_back(error, title, message);
    }
    // With `real_popups` the menu is also shown as Tk shows it (for a picture).
    void _table_popup(ui::Widget* menu, int x, int y) override {
        popups.push_back(menu->path());
        if (real_popups) TableDialogs::_table_popup(menu, x, y);
    }

    std::vector<std::tuple<bool, std::string, std::string>> boxes;  // error, title, message
    std::vector<ui::FileDialog> dialogs;
    std::string save_answer;
    std::vector<ui::FileDialog> opened;  // the open dialogs shown
    std::string open_answer;             // the open dialog's answer ("" is a cancel)
    std::vector<std::string> popups;  // Tk paths of the menus popped up
    bool real_popups = false;
};

// Puts a fake in place of the kit's dialogs; the kit owns it.
inline FakeTableDialogs& install_fake_table_dialogs(app::TableKit& kit) {
    auto fake = std::make_unique<FakeTableDialogs>();
    FakeTableDialogs& kept = *fake;
    kit.set_dialogs(std::move(fake));
    return kept;
}

}  // namespace varokan::testing
