// A themed single-line entry: a rounded field around a real Tk entry (so Tk's entry
// bindings, "insert" and "sel.first" work), with placeholder text shown while the field
// is empty and has no focus. The placeholder is never part of the value.
//
// The placeholder is a text item on the widget's own canvas, not a window of its own: a
// window costs the X server a round trip or two when it is first mapped, and screens
// are full of entries. While it shows, the empty Tk entry above it is narrowed to a
// pixel, so it stays mapped, in the Tab order and able to take the focus; a press
// anywhere on the field's canvas puts the focus into it.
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
    // The canvas text item showing the placeholder; made when it first shows.
    const std::string& placeholder_item() const { return placeholder_item_; }
    // Hides the placeholder at once (before text is put in from elsewhere).
    void remove_placeholder();

  protected:
    void draw(int width, int height) override;
    void request_size() override;
    bool take_option(const std::string& key, const Record& value) override;
    std::vector<std::string> event_targets() const override { return {path(), entry_}; }
    void part_focus(bool in) override;
    void pressed() override { focus(); }

  private:
    // The options of the Tk entry and of the placeholder text item for the present look.
    std::vector<std::string> entry_style() const;
    std::vector<std::string> placeholder_style() const;
    void style_entry();
    // Puts the field's window item in its box (a pixel wide while the placeholder
    // shows) and the placeholder where it belongs; only what moved goes to Tk.
    void place_field();
    void place_placeholder();
    // Shows or hides the placeholder. A write of the variable passes the value written:
    // the Tk entry may take it only after this runs.
    void update_placeholder(const std::optional<std::string>& value = std::nullopt);
    void show_placeholder(bool show);
    RoundRect shape_;
    std::string entry_, entry_item_, placeholder_item_;
    std::vector<std::string> entry_style_, placeholder_style_;  // what the parts were given
    std::array<int, 4> field_room_{};  // x, middle y, width, height of the whole field
    std::array<int, 4> field_box_{};   // what the window item was given
    std::array<int, 2> placeholder_at_{};
    std::string placeholder_anchor_;   // what the placeholder item was given
    std::unique_ptr<Variable> own_var_;  // when no textvariable was given
    std::string var_name_;
    bool placeholder_shown_ = false;
    bool focused_ = false;
};

}  // namespace varokan::ui
