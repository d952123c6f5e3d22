// A themed single-line entry: a rounded field around a real Tk entry (so Tk's entry
// bindings, "insert" and "sel.first" work), with placeholder text shown while the field
// is empty and has no focus. The placeholder is never part of the value.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "ui/themed.h"
#include "ui/variable.h"

namespace varokan::ui {

class Entry : public Themed {
  public:
    // Options: placeholder_text, show ("•" masks), justify, width, height, corner_radius,
    // fg_color, border_color, border_width, text_color, placeholder_text_color,
    // text_color_disabled, font, textvariable (a Tcl variable name), state.
    Entry(Widget* parent, const Record& options = Record::object());

    std::string get() const;
    void insert(const std::string& index, const std::string& text);         // "0", "end", "insert"
    void erase(const std::string& first, const std::string& last = "end");  // Tk's delete
    void select_all();  // selects the text and puts the cursor at its end
    void icursor(const std::string& index);
    // The inner Tk entry (class bindings, selection).
    const std::string& entry_path() const { return entry_; }
    const std::string& variable() const { return var_name_; }

    bool placeholder_showing() const { return placeholder_shown_; }
    std::string placeholder() const { return text("placeholder_text"); }
    // Hides the placeholder at once (before text is put in from elsewhere).
    void remove_placeholder();

  protected:
    void draw(int width, int height) override;
    void request_size() override;
    bool take_option(const std::string& key, const Record& value) override;
    std::vector<std::string> event_targets() const override { return {path(), entry_}; }
    void part_focus(bool in) override;
    void part_pressed() override { focus(); }

  private:
    // The options of the Tk entry and of the placeholder label for the present look.
    std::vector<std::string> entry_style() const;
    std::vector<std::string> label_style() const;
    void style_entry();
    // Puts the field's window item at (x, y), w × h; only what moved goes to Tk.
    void place_field(int x, int y, int w, int h);
    // Shows or hides the placeholder. A write of the variable passes the value written:
    // the Tk entry may take it only after this runs.
    void update_placeholder(const std::optional<std::string>& value = std::nullopt);
    RoundRect shape_;
    std::string entry_, entry_item_, placeholder_label_;
    std::vector<std::string> entry_style_, label_style_;  // what the two parts were given
    std::array<int, 4> field_box_{};
    std::string placeholder_justify_;  // where the shown placeholder was put
    std::unique_ptr<Variable> own_var_;  // when no textvariable was given
    std::string var_name_;
    bool placeholder_shown_ = false;
    bool focused_ = false;
};

}  // namespace varokan::ui
