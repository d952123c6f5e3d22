// A themed radio button: a smooth ring that thickens in the accent colour while selected,
// with an optional text to its right.
//
// Buttons of one group share a Tcl variable; a button is selected while the variable
// holds its value, so selecting one deselects the others. A write to the variable from
// anywhere redraws the group; only a click (or invoke()) runs the command.
#pragma once

#include "ui/toggle.h"

namespace varokan::ui {

class RadioButton : public Toggle {
  public:
    // Options: text, font, text_color, text_color_disabled, variable (a Tcl variable
    // name), value (text or number), radiobutton_width and radiobutton_height (22),
    // border_width_unchecked (3), border_width_checked (6), fg_color (the ring while
    // selected), hover_color, border_color (the ring otherwise), width and height
    // (minimums of the whole widget), state, cursor. Sizes are logical pixels.
    RadioButton(Widget* parent, const Record& options = Record::object(), Callback command = {});

    // Puts this button's value in the variable, without running the command.
    void select() { set_value(value()); }
    // Empties the variable if it holds this button's value.
    void deselect();
    // What a click does: selects and runs the command; nothing when disabled.
    void invoke();
    bool selected() const { return value_now() == value(); }
    std::string value() const { return text("value"); }

  protected:
    void click() override { invoke(); }
    void draw(int width, int height) override;
    void request_size() override;

  private:
    RoundRect ring_;
};

}  // namespace varokan::ui
