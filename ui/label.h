// A themed label: text and/or a picture on an optional rounded fill (pills, chips).
#pragma once

#include "ui/content.h"
#include "ui/themed.h"

namespace varokan::ui {

class Label : public Themed {
  public:
    // Options: text, font, text_color, fg_color, corner_radius, anchor ("center", "w",
    // "e"...), justify, wraplength (logical), width, height, image (a Tk image or a
    // [light, dark] pair), compound, padx, keep_height (true: the label asks for its
    // height alone whatever its text needs, so a longer text never makes it taller; what
    // does not fit is cut at its edges).
    Label(Widget* parent, const Record& options = Record::object());
    // The canvas item holding the text (tests and screens read its colour and text).
    const std::string& text_item() const { return content_.text_item(); }

  protected:
    void draw(int width, int height) override;
    void request_size() override;

  private:
    RoundRect shape_;
    ContentItems content_;
};

}  // namespace varokan::ui
