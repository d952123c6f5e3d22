// A themed on/off switch: a pill-shaped track with a round knob that sits left (off) or
// right (on), and an optional text to the right of the track.
//
// The state lives in a Tcl variable holding the on value ("1") or the off value ("0"),
// either one the caller names or one of the switch's own. A write to the variable from
// anywhere moves the knob; only a click (or toggle()) runs the command.
#pragma once

#include <memory>

#include "ui/content.h"
#include "ui/themed.h"
#include "ui/variable.h"

namespace varokan::ui {

class Switch : public Themed {
   public:
    // Options: text, font, text_color, text_color_disabled, variable (a Tcl variable
    // name), onvalue ("1"), offvalue ("0"), width (overall, a minimum; 46), height (24),
    // switch_width (42), switch_height (22), fg_color (the track when off),
    // progress_color (the track when on), button_color (knob), button_hover_color,
    // state ("normal"/"disabled"), cursor. Sizes are logical pixels.
    Switch(Widget* parent, const Record& options = Record::object(), Callback command = {});

    void set_command(Callback command) { command_ = std::move(command); }
    // Turn on or off without running the command.
    void select();
    void deselect();
    // What a click does: flips the state and runs the command; nothing when disabled.
    void toggle();
    bool get() const;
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
    std::string on_value() const;
    std::string off_value() const;

    RoundRect track_, knob_;
    ContentItems content_;
    std::unique_ptr<Variable> own_var_;  // when no variable was given
    std::string var_name_;
    Callback command_;
    bool hovered_ = false;
    bool stacked_ = false;
};

}  // namespace varokan::ui
