// A themed combo box: an editable field around a real Tk entry (so Tk's entry bindings,
// "insert" and the selection work, and callers bind <Return> on it), with an arrow part
// on its right that opens the drop-down list of values. Choosing a value puts it in the
// field and runs the command; typing runs nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/dropdown_menu.h"
#include "ui/themed.h"
#include "ui/variable.h"

namespace varokan::ui {

class ComboBox : public Themed {
  public:
    using Command = std::function<void(const std::string&)>;
    // Options: values (list of texts), variable (a Tcl variable name for the text),
    // width, height, corner_radius, border_width, font, justify, state
    // ("normal"/"disabled"), fg_color, border_color, button_color, button_hover_color,
    // text_color, text_color_disabled, dropdown_font and dropdown_fg_color /
    // dropdown_hover_color / dropdown_text_color (else the theme's "DropdownMenu").
    ComboBox(Widget* parent, const Record& options = Record::object(), Command command = {});

    // Replaces the text (also while disabled); runs no command.
    void set(const std::string& value);
    std::string get() const;
    const std::vector<std::string>& values() const { return values_; }
    void set_command(Command command) { command_ = std::move(command); }
    // The inner Tk entry (bind <Return> here; selection and cursor).
    const std::string& entry_path() const { return entry_; }
    const std::string& variable() const { return var_name_; }

    void open();
    void close();
    bool is_open() const { return menu_->is_open(); }
    DropdownMenu& dropdown() { return *menu_; }
    bool button_hovered() const { return hovered_; }
    // Where the arrow part starts, in screen pixels from the left edge.
    int button_left() const;

  protected:
    void draw(int width, int height) override;
    void request_size() override;
    bool take_option(const std::string& key, const Record& value) override;
    std::vector<std::string> event_targets() const override { return {path(), entry_}; }

  private:
    void style_entry();
    void set_hover(bool on);
    void sync_dropdown_options();
    int button_width(int height) const;

    RoundRect field_;
    PartRoundRect button_;
    std::string entry_, entry_item_, arrow_;
    DropdownMenu* menu_ = nullptr;
    Command command_;
    std::vector<std::string> values_;
    std::unique_ptr<Variable> own_var_;
    std::string var_name_;
    bool hovered_ = false;
    int face_w_ = 1, face_h_ = 1;
};

}  // namespace varokan::ui
