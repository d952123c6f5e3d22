// A themed check box: a rounded square that fills and shows a tick when on, with an
// optional text to its right. Clicking the box or the text flips it.
//
// The state lives in a Tcl variable holding the on value ("1") or the off value ("0"),
// either one the caller names or one of the box's own. A write to the variable from
// anywhere redraws the box; only a click (or toggle()) runs the command.
#pragma once

#include <memory>

#include "ui/content.h"
#include "ui/themed.h"
#include "ui/variable.h"

namespace varokan::ui {

class CheckBox : public Themed {
   public:
    // Options: text, font, text_color, text_color_disabled, variable (a Tcl variable
    // name), onvalue ("1"), offvalue ("0"), checkbox_width and checkbox_height (24),
    // corner_radius, border_width, fg_color (the filled box), hover_color, border_color,
    // checkmark_color, width and height (minimums of the whole widget), state, cursor.
    // Sizes are logical pixels.
    CheckBox(Widget* parent, const Record& options = Record::object(), Callback command = {});

    void set_command(Callback command) { command_ = std::move(command); }
    // Tick or clear without running the command.
    void select();
    void deselect();
    // What a click does: flips the state and runs the command; nothing when disabled.
    void toggle();
    bool get() const;
    const std::string& variable() const { return var_name_; }
    bool hovered() const { return hovered_; }
    const std::string& text_item() const { return content_.text_item(); }
    // The canvas item of the tick (a line; hidden while off).
    const std::string& tick_item() const { return tick_; }

   protected:
    void draw(int width, int height) override;
    void request_size() override;
    bool take_option(const std::string& key, const Record& value) override;

   private:
    void use_variable(const std::string& name);
    void set_hover(bool on);
    void refresh();
    std::string on_value() const;
    std::string off_value() const;

    RoundRect box_;
    ContentItems content_;
    std::string tick_;
    std::unique_ptr<Variable> own_var_;  // when no variable was given
    std::string var_name_;
    Callback command_;
    bool hovered_ = false;
};

}  // namespace varokan::ui
