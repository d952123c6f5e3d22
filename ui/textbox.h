// A themed multi-line text box: a rounded field around a real Tk text widget (so Tk's
// text bindings, indices, tags and the selection work). With state "disabled" the text
// is read-only for the user yet can be selected and copied; writes from code still work
// (the state is lifted around each write).
#pragma once

#include "ui/themed.h"

namespace varokan::ui {

class Textbox : public Themed {
  public:
    // Options: width, height, corner_radius, border_width, border_color, border_spacing
    // (logical space between the field's edge and the text), fg_color, text_color,
    // font, wrap ("word", "char" or "none"), state ("normal"/"disabled").
    Textbox(Widget* parent, const Record& options = Record::object());

    // Tk's text indices: get("1.0", "end") keeps the final "\n" Tk always has;
    // without `last`, the one character at `first`.
    std::string get(const std::string& first = "1.0", const std::string& last = "end") const;
    void insert(const std::string& index, const std::string& text);
    // Tk's delete: without `last`, the one character at `first`.
    void erase(const std::string& first, const std::string& last = "");
    void see(const std::string& index);
    // The inner Tk text widget.
    const std::string& text_path() const { return text_; }

  protected:
    void draw(int width, int height) override;
    void request_size() override;
    std::vector<std::string> event_targets() const override { return {path(), text_}; }

  private:
    void style_text();
    // Runs a write with the text's state "normal" and gives it back afterwards.
    void writable(const Words& command);

    RoundRect shape_;
    std::string text_, text_item_;
};

}  // namespace varokan::ui
