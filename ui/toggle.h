// What the toggle widgets (check box, switch, radio button) have in common: a Tcl
// variable that holds their state, a hover look, a click that counts only when the mouse
// button is released over the widget, and an optional text to the right of the
// indicator.
//
// The variable is either one the caller names (the "variable" option) or one of the
// widget's own. A write to it from anywhere redraws the widget; only a click runs the
// command.
#pragma once

#include <functional>
#include <memory>

#include "ui/content.h"
#include "ui/themed.h"
#include "ui/variable.h"

namespace varokan::ui {

class Toggle : public Themed {
  public:
    void set_command(Callback command) { command_ = std::move(command); }
    const std::string& variable() const { return var_name_; }
    bool hovered() const { return hovered_; }
    const std::string& text_item() const { return content_.text_item(); }

  protected:
    // `on_off`: the variable holds the on value or the off value; the widget's own
    // variable starts off, and a named variable that does not exist yet is set off (as
    // Tk's own check buttons do). Otherwise the own variable starts empty and a named one
    // is left as it is.
    Toggle(Widget* parent, const std::string& kind, const Record& options, Callback command,
           bool on_off);

    // What a release over the widget does.
    virtual void click() = 0;
    bool take_option(const std::string& key, const Record& value) override;

    // The "onvalue" ("1") and "offvalue" ("0") options.
    std::string on_value() const;
    std::string off_value() const;
    // Whether the variable means "on": it holds the on value, or, while the on value is
    // the usual "1", any Tcl true ("true", "yes", "on", a non-zero number).
    bool is_on() const;
    // Writes the variable and redraws (also when its trace went away with an unset).
    void set_value(const std::string& value);
    std::string value_now() const { return var_get(var_name_); }
    // Flips between the on and off values and runs the command; nothing when disabled.
    void flip();
    // Runs the command, if any; it may destroy this widget, so nothing may follow.
    void run_command();
    // Draws at the drawn size (or the requested one before the first draw).
    void refresh();

    // Sets the text and asks for room for an indicator `indicator_right` wide (from the
    // left edge) and `indicator_h` high, with the text after it.
    void request_with_text(int indicator_right, int indicator_h);
    // Places the text after an indicator that ends at `indicator_right`.
    void place_text(int width, int height, int indicator_right);

    ContentItems content_;

  private:
    void use_variable(const std::string& name);
    void set_hover(bool on);

    bool on_off_;
    std::unique_ptr<Variable> own_var_;  // when no variable was given
    std::string var_name_;
    Callback command_;
    bool hovered_ = false;
};

}  // namespace varokan::ui
