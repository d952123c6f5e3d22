// The customer display's card of the settings window's look page, "🖥  Müştəri ekranı":
// on or off, where it goes, the advert folder, the seconds a picture stays and the
// greeting, with its own save, try and close buttons. The settings belong to this
// computer (its settings file), not to the shop's database.
//
// The card reads the file once when it is built; what is changed stays on the card until
// one of its save buttons writes the file, then the display is opened again with what was
// saved (on, or for a test) or closed.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "store/record.h"
#include "ui/variable.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class OptionMenu;
class Switch;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class SettingsPageKit;

class CustomerDisplayCard {
  public:
    // Builds the card into the page `body` at grid (`row`, `col`) across two columns.
    CustomerDisplayCard(AppContext& ctx, SettingsPageKit& kit, ui::Widget* body, int row, int col);

    // The folder button: the chooser, then the folder and its picture count on the card.
    void pick();
    // Writes the card's values and opens the display again (on, or `test`) or closes it.
    void save(bool test);

    // The folder chooser ("" when cancelled); tests put their own in.
    std::function<std::string()> choose_folder;

    // The controls, for tests.
    ui::Switch* on_switch = nullptr;
    ui::OptionMenu* where_menu = nullptr;
    ui::Label* folder_label = nullptr;
    ui::Entry* secs_entry = nullptr;
    ui::Entry* welcome_entry = nullptr;
    ui::Button *save_button = nullptr, *test_button = nullptr, *close_button = nullptr;
    const std::string& folder() const { return folder_; }

  private:
    AppContext& ctx_;
    std::unique_ptr<ui::Variable> on_var_;
    std::string folder_;
};

}  // namespace varokan::app
