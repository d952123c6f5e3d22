// A themed frame: a filled rectangle with rounded corners and an optional border that
// holds other widgets. "transparent" shows what is behind it.
#pragma once

#include "ui/themed.h"

namespace varokan::ui {

class Frame : public Themed {
  public:
    // Options: fg_color, corner_radius, border_width, border_color, width, height
    // (logical; children resize the frame unless propagation is turned off).
    Frame(Widget* parent, const Record& options = Record::object());

  protected:
    Frame(Widget* parent, const std::string& kind, const Record& options);
    void draw(int width, int height) override;
    void request_size() override;

  private:
    RoundRect shape_;
};

}  // namespace varokan::ui
