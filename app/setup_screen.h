// The first-run setup: while the shop has no business name, the window opens on a form
// that asks for the name, address and phone before anyone can log in. The restaurant
// edition shows its own form ("Restoranınızı tanıyaq"), every other edition the retail
// card; both are dark whatever look was stored, save the same three shop settings and
// then give way to the login panel.
//
// Window thread only.
#pragma once

#include <map>
#include <string>

#include "store/record.h"
#include "ui/frame.h"

namespace varokan::ui {
class Entry;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

class MainWindow;

// The form's outer frame: it keeps the entry of each settings key and the error line, and
// ends with the window's content when the login panel replaces it.
class SetupForm : public ui::Frame {
  public:
    // The settings keys the form asks for, in screen order.
    static const Texts& KEYS();

    SetupForm(ui::Widget* parent, MainWindow& app, const Record& options);

    // The entry of `key`, made by the form's layout; Enter in it saves as the button does.
    void add_field(const std::string& key, ui::Entry* entry);
    void set_error_line(ui::Label* label) { error_ = label; }

    // Hands the texts as typed to the store. A refusal replaces the error line's text and
    // leaves everything typed in place; otherwise the window reads the stored settings
    // back, puts the name into its title and shows the login panel, which ends this form.
    void save();

    ui::Entry* field(const std::string& key) const;  // null for a key the form lacks
    ui::Label* error_line() const { return error_; }

  private:
    MainWindow& app_;
    std::map<std::string, ui::Entry*> fields_;
    ui::Label* error_ = nullptr;
};

// The setup form the window shows now, or null when it shows none.
SetupForm* shown_setup_form(MainWindow& app);

}  // namespace varokan::app
