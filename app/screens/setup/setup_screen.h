// The first-run setup: while the shop has no business name, the window opens on a form
// that asks for the name, address and phone before anyone can log in. The restaurant
// edition shows its own form ("Restoranınızı tanıyaq"), every other edition the retail
// card; both are dark whatever look was stored, save the same three shop settings and
// then give way to the login panel.
//
// It is not a view of the page area (nobody is signed in yet), so it is a plain class the
// main window builds with its context and a small host of two window steps.
//
// Window thread only.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/app_context.h"
#include "store/record.h"
#include "ui/frame.h"

namespace varokan::ui {
class Entry;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

// What the setup asks of the window that shows it.
struct SetupHost {
    // Empties the window for a start screen in the background colour `bg` and gives the
    // window to build into.
    std::function<ui::Widget&(const std::string& bg)> clear_window;
    // The settings were stored: the window reads them back, titles itself and shows the
    // login panel, which ends the form.
    std::function<void()> saved;
};

// The form's outer frame: it keeps the entry of each settings key and the error line, and
// ends with the window's content when the login panel replaces it.
class SetupForm : public ui::Frame {
  public:
    // The settings keys the form asks for, in screen order.
    static const Texts& KEYS();

    SetupForm(ui::Widget* parent, AppContext& ctx, SetupHost host, const Record& options);

    // The entry of `key`, made by the form's layout; Enter in it saves as the button does.
    void add_field(const std::string& key, ui::Entry* entry);
    // The line a refusal is shown in; typing into a field empties it again. Called once
    // the fields are added.
    void set_error_line(ui::Label* label);

    // Hands the texts as typed to the store. A refusal replaces the error line's text and
    // leaves everything typed in place; otherwise the host takes over (settings read
    // back, title, login panel), which ends this form.
    void save();

    ui::Entry* field(const std::string& key) const;  // null for a key the form lacks
    ui::Label* error_line() const { return error_; }

  private:
    AppContext& ctx_;
    SetupHost host_;
    std::map<std::string, ui::Entry*> fields_;
    ui::Label* error_ = nullptr;
};

// The first-run screen of the edition in force.
class SetupScreen {
  public:
    SetupScreen(AppContext& ctx, SetupHost host) : ctx_(ctx), host_(std::move(host)) {}
    // Builds the edition's form over the whole window, the name field focused.
    void show_setup();

  private:
    AppContext& ctx_;
    SetupHost host_;
};

// The setup form the window `root` shows now, or null when it shows none.
SetupForm* shown_setup_form(ui::Widget& root);

}  // namespace varokan::app
