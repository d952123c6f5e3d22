// A themed button: rounded fill with text and/or a picture; the fill changes while the
// pointer is over it. The command runs when the mouse button is released over the
// button (a press that leaves the button does nothing), as buttons do.
#pragma once

#include "ui/content.h"
#include "ui/themed.h"

namespace varokan::ui {

class Button : public Themed {
  public:
    // Options: text, fg_color, hover_color, text_color, text_color_disabled,
    // border_color, border_width, corner_radius, width (a minimum), height, font, anchor,
    // image, compound, state ("normal"/"disabled"), cursor, hover (false: no hover fill).
    Button(Widget* parent, const Record& options = Record::object(), Callback command = {});
    void set_command(Callback command) { command_ = std::move(command); }
    // Runs the command as a click would (nothing when disabled).
    void invoke();
    bool hovered() const { return hovered_; }
    const std::string& text_item() const { return content_.text_item(); }

  protected:
    Button(Widget* parent, const std::string& kind, const Record& options, Callback command);
    void draw(int width, int height) override;
    void request_size() override;
    std::string current_fill() const;

  private:
    void set_hover(bool on);
    RoundRect shape_;
    ContentItems content_;
    Callback command_;
    bool hovered_ = false;
};

}  // namespace varokan::ui
