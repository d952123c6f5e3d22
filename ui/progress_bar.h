// A themed determinate progress bar: a rounded trough filled from the left up to the
// value (0 to 1).
#pragma once

#include "ui/themed.h"

namespace varokan::ui {

class ProgressBar : public Themed {
  public:
    // Options: width (200), height (8; screens use 5 to 12), corner_radius, border_width,
    // border_color, fg_color (the trough), progress_color. Sizes are logical pixels.
    ProgressBar(Widget* parent, const Record& options = Record::object());

    // Sets the value; kept within 0…1 (a value that is not a number counts as 0).
    void set(double value);
    double get() const { return value_; }
    // The tag of the filled part's canvas items.
    const std::string& progress_tag() const { return bar_.tag(); }

  protected:
    void draw(int width, int height) override;
    void request_size() override;

  private:
    void refresh();
    RoundRect trough_, bar_;
    double value_ = 0;
    bool stacked_ = false;
};

}  // namespace varokan::ui
