// A themed on/off switch: a pill-shaped track with a round knob that sits left (off) or
// right (on), and an optional text to the right of the track.
//
// The state lives in a Tcl variable holding the on value ("1") or the off value ("0"),
// either one the caller names or one of the switch's own. A write to the variable from
// anywhere moves the knob; only a click (or toggle()) runs the command.
#pragma once

#include "ui/toggle.h"

namespace varokan::ui {

class Switch : public Toggle {
  public:
    // Options: text, font, text_color, text_color_disabled, variable (a Tcl variable
    // name), onvalue ("1"), offvalue ("0"), width (overall, a minimum; 46), height (24),
    // switch_width (42), switch_height (22), fg_color (the track when off),
    // progress_color (the track when on), button_color (knob), button_hover_color,
    // state ("normal"/"disabled"), cursor. Sizes are logical pixels.
    Switch(Widget* parent, const Record& options = Record::object(), Callback command = {});

    // Turn on or off without running the command.
    void select() { set_value(on_value()); }
    void deselect() { set_value(off_value()); }
    // What a click does: flips the state and runs the command; nothing when disabled.
    void toggle() { flip(); }
    bool get() const { return is_on(); }

  protected:
    void click() override { toggle(); }
    void draw(int width, int height) override;
    void request_size() override;

  private:
    // Where the track starts: centred in the "width" minimum.
    int track_x() const;

    RoundRect track_, knob_;
    bool stacked_ = false;
};

}  // namespace varokan::ui
