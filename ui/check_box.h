// A themed check box: a rounded square that fills and shows a tick when on, with an
// optional text to its right. Clicking the box or the text flips it.
//
// The state lives in a Tcl variable holding the on value ("1") or the off value ("0"),
// either one the caller names or one of the box's own. A write to the variable from
// anywhere redraws the box; only a click (or toggle()) runs the command.
#pragma once

#include "ui/toggle.h"

namespace varokan::ui {

class CheckBox : public Toggle {
  public:
    // Options: text, font, text_color, text_color_disabled, variable (a Tcl variable
    // name), onvalue ("1"), offvalue ("0"), checkbox_width and checkbox_height (24),
    // corner_radius, border_width, fg_color (the filled box), hover_color, border_color,
    // checkmark_color, width and height (minimums of the whole widget), state, cursor.
    // Sizes are logical pixels.
    CheckBox(Widget* parent, const Record& options = Record::object(), Callback command = {});

    // Tick or clear without running the command.
    void select() { set_value(on_value()); }
    void deselect() { set_value(off_value()); }
    // What a click does: flips the state and runs the command; nothing when disabled.
    void toggle() { flip(); }
    bool get() const { return is_on(); }
    // The canvas item of the tick (a line; hidden while off).
    const std::string& tick_item() const { return tick_; }

  protected:
    void click() override { toggle(); }
    void draw(int width, int height) override;
    void request_size() override;

  private:
    RoundRect box_;
    std::string tick_;
};

}  // namespace varokan::ui
