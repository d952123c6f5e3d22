// A themed segmented button: a row of joined segments inside a rounded frame, the first
// and last segment rounded on their outer side, one segment (or none) selected. The
// segments share the width the widget is given equally. A click on a segment selects it
// and runs the command when the choice changed; `set` from code runs nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/dropdown_menu.h"
#include "ui/themed.h"
#include "ui/variable.h"

namespace varokan::ui {

class SegmentedButton : public Themed {
  public:
    using Command = std::function<void(const std::string&)>;
    // Options: values (list of texts), variable (a Tcl variable name holding the chosen
    // value; "" or a value not among the values selects nothing), width (a minimum),
    // height, corner_radius, border_width, font, state, fg_color (the frame),
    // selected_color, selected_hover_color, unselected_color, unselected_hover_color,
    // text_color, text_color_disabled, wrap (true: a text too long for its segment goes on
    // two lines and the widget grows to hold them, instead of being cut with "…").
    SegmentedButton(Widget* parent, const Record& options = Record::object(), Command command = {});

    // Selects `value` ("" selects nothing); runs no command.
    void set(const std::string& value);
    std::string get() const;
    const std::vector<std::string>& values() const { return values_; }
    void set_command(Command command) { command_ = std::move(command); }
    const std::string& variable() const { return var_name_; }

    // The index of the selected segment, -1 for none.
    int selected() const;
    // The segment under the pointer, -1 for none.
    int hovered() const { return hover_; }
    // Where segment i starts and ends, in screen pixels from the left edge.
    std::pair<int, int> segment_span(int i) const;
    // The fill segment i is drawn with now, and the canvas item of its text.
    std::string segment_fill(int i) const;
    std::string text_item(int i) const;

  protected:
    void draw(int width, int height) override;
    void request_size() override;
    bool take_option(const std::string& key, const Record& value) override;

  private:
    void rebuild();
    void recolor();
    bool wraps() const;
    // The segments' edges across `inner` pixels from `left`, for texts in font `f`.
    void place_edges(int left, int inner, const std::string& f);
    void draw_segment(int i);
    std::string fill_of(int i) const;
    int segment_at(int x) const;

    RoundRect frame_;
    std::vector<std::unique_ptr<PartRoundRect>> parts_;
    std::vector<std::string> texts_;
    std::vector<int> edges_;  // n + 1 x positions of the segment borders
    std::vector<std::string> values_;
    Command command_;
    std::unique_ptr<Variable> own_var_;
    std::string var_name_;
    int hover_ = -1, pressed_ = -1;
    int face_w_ = 1, face_h_ = 1;
    int builds_ = 0;
    int lines_ = 1;  // text lines the widget is tall enough for (2 while a text wraps)
};

}  // namespace varokan::ui
