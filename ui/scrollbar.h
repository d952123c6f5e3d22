// A themed scroll bar: a rounded thumb on a trough, dragged with the mouse.
//
// It drives any scrollable thing through a command that gets Tk's scroll words
// ({"moveto", "0.25"}), and follows it through set(first, last) or through the Tcl
// command `set_command_name()`, which a Tk widget takes as its -yscrollcommand.
// `attach(path)` wires both directions to a Tk widget (listbox, canvas, ttk::treeview).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/themed.h"

namespace varokan::ui {

class Scrollbar : public Themed {
  public:
    using Command = std::function<void(const std::vector<std::string>& args)>;

    // Options: orientation ("vertical" or "horizontal"), width and height (16×200
    // vertical, 200×16 horizontal), fg_color (the trough; "transparent"), button_color,
    // button_hover_color, corner_radius, border_spacing (around the thumb),
    // minimum_pixel_length (the shortest thumb). Sizes are logical pixels.
    Scrollbar(Widget* parent, const Record& options = Record::object(), Command command = {});

    // Replaces what dragging drives.
    void set_command(Command command) { command_ = std::move(command); }
    // Drives the yview (xview when horizontal) of the Tk widget `tk_path` and takes its
    // -yscrollcommand (-xscrollcommand), so that the thumb follows its view.
    void attach(const std::string& tk_path);
    // The visible part as fractions of the whole (Tk's view words); kept in order, 0…1.
    void set(double first, double last);
    std::pair<double, double> get() const { return {first_, last_}; }
    // A Tcl command taking "first last": a Tk widget's -yscrollcommand / -xscrollcommand.
    const std::string& set_command_name() const { return set_cmd_; }

    bool vertical() const { return text("orientation") != "horizontal"; }
    bool hovered() const { return hovered_; }
    bool dragging() const { return dragging_; }
    // The thumb's start and length along the bar, in screen pixels of the bar's canvas.
    std::pair<int, int> thumb() const;

  protected:
    void draw(int width, int height) override;
    void request_size() override;

  private:
    std::pair<int, int> thumb_span(int length) const;
    int length() const;
    void press(int pos);
    void move(int pos);
    void set_hover(bool on);
    void refresh();

    RoundRect trough_, thumb_;
    Command command_;
    std::string set_cmd_;
    double first_ = 0, last_ = 1;
    int grab_ = 0;  // where in the thumb it was grabbed
    bool dragging_ = false, inside_ = false, hovered_ = false, stacked_ = false;
};

}  // namespace varokan::ui
