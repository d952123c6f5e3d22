// A themed radio button: a smooth ring that thickens in the accent colour while selected,
// with an optional text to its right.
//
// Buttons of one group share a Tcl variable; a button is selected while the variable
// holds its value, so selecting one deselects the others. A write to the variable from
// anywhere redraws the group; only a click (or invoke()) runs the command.
#pragma once

#include <memory>

#include "ui/content.h"
#include "ui/themed.h"
#include "ui/variable.h"

namespace varokan::ui {

class RadioButton : public Themed {
   public:
    // Options: text, font, text_color, text_color_disabled, variable (a Tcl variable
    // name), value (text or number), radiobutton_width and radiobutton_height (22),
    // border_width_unchecked (3), border_width_checked (6), fg_color (the ring while
    // selected), hover_color, border_color (the ring otherwise), width and height
    // (minimums of the whole widget), state, cursor. Sizes are logical pixels.
    RadioButton(Widget* parent, const Record& options = Record::object(), Callback command = {});

    void set_command(Callback command) { command_ = std::move(command); }
    // Puts this button's value in the variable, without running the command.
    void select();
    // Empties the variable if it holds this button's value.
    void deselect();
    // What a click does: selects and runs the command; nothing when disabled.
    void invoke();
    bool selected() const;
    std::string value() const { return text("value"); }
    const std::string& variable() const { return var_name_; }
    bool hovered() const { return hovered_; }
    const std::string& text_item() const { return content_.text_item(); }

   protected:
    void draw(int width, int height) override;
    void request_size() override;
    bool take_option(const std::string& key, const Record& value) override;

   private:
    void use_variable(const std::string& name);
    void set_hover(bool on);
    void refresh();

    RoundRect ring_;
    ContentItems content_;
    std::unique_ptr<Variable> own_var_;  // when no variable was given
    std::string var_name_;
    Callback command_;
    bool hovered_ = false;
};

}  // namespace varokan::ui
