// A themed option menu: a button-like face showing the chosen value, with an arrow
// part on its right; a press opens the drop-down list of values under it. The face has
// a fixed width whatever value it shows: a value too long for it ends in "…".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/dropdown_menu.h"
#include "ui/themed.h"
#include "ui/variable.h"

namespace varokan::ui {

class OptionMenu : public Themed {
  public:
    using Command = std::function<void(const std::string&)>;
    // Options: values (list of texts), variable (a Tcl variable name holding the choice),
    // width, height, corner_radius, font, state ("normal"/"disabled"), anchor ("w" or
    // "center" for the text), fg_color, button_color, button_hover_color, text_color,
    // text_color_disabled, dropdown_font and dropdown_fg_color / dropdown_hover_color /
    // dropdown_text_color (else the theme's "DropdownMenu" colours).
    // Without a variable the first value is chosen; a given variable that does not exist
    // yet is set to the first value, one that exists keeps what it holds.
    // `command` runs with the value after the user chose one from the list.
    OptionMenu(Widget* parent, const Record& options = Record::object(), Command command = {});

    // Shows `value` as the choice (also when it is not among the values); runs no command.
    void set(const std::string& value);
    std::string get() const;
    const std::vector<std::string>& values() const { return values_; }
    void set_command(Command command) { command_ = std::move(command); }
    const std::string& variable() const { return var_name_; }

    // Opens and closes the list as a press on the face does.
    void open();
    void close();
    bool is_open() const { return menu_->is_open(); }
    DropdownMenu& dropdown() { return *menu_; }
    bool hovered() const { return hovered_; }
    // The canvas item showing the value (its text may be shortened with "…").
    const std::string& text_item() const { return text_; }

  protected:
    void draw(int width, int height) override;
    void request_size() override;
    bool take_option(const std::string& key, const Record& value) override;

  private:
    void use_variable(const std::string& name);
    void show_value();
    void set_hover(bool on);
    void sync_dropdown_options();
    int button_width(int width, int height) const;

    PartRoundRect left_, right_;
    std::string text_, arrow_;
    DropdownMenu* menu_ = nullptr;
    Command command_;
    std::vector<std::string> values_;
    std::unique_ptr<Variable> own_var_;
    std::string var_name_;
    bool hovered_ = false;
    int face_w_ = 1, face_h_ = 1;  // the size last drawn at
};

}  // namespace varokan::ui
