// The base of the themed widgets: a Tk canvas the widget draws itself on, with options
// merged from the theme tree at creation and redrawn only when a value changed.
#pragma once

#include <string>

#include "ui/fonts.h"
#include "ui/shapes.h"
#include "ui/widget.h"

namespace varokan::ui {

class Themed : public Widget {
  public:
    // Options: what was given, over the theme's defaults for the kind.
    void configure(const Record& options) override;
    Record cget(const std::string& key) const override;
    // The colour behind this widget (what "transparent" shows).
    std::string behind() const;
    std::string fill_for_children() const override;
    const std::string& canvas() const { return path(); }

  protected:
    // `default_cursor` is the kind's own cursor, used when the options name none.
    Themed(Widget* parent, const std::string& kind, const Record& options,
           const std::string& default_cursor = "");
    // Draws the widget at the canvas's present size; called after option changes, size
    // changes and mode or scaling changes.
    virtual void draw(int width, int height) = 0;
    // The size the widget asks for, in screen pixels.
    virtual void request_size() = 0;
    // Options that need no redraw (a command, a variable) are handled here.
    virtual bool take_option(const std::string&, const Record&) { return false; }
    void redraw() override;
    // Asks Tk for this size (screen pixels); a size Tk has already is not sent again.
    void request(int w, int h);

    // Reading options.
    std::string color(const std::string& key) const;             // resolved; transparent -> behind
    int number(const std::string& key, int fallback = 0) const;  // logical, as given
    int scaled(const std::string& key, int fallback = 0) const;  // screen pixels
    std::string text(const std::string& key) const;
    bool has(const std::string& key) const;
    std::string font() const;  // the Tk font of the "font" option at this scaling
    bool disabled() const;

    Record opts_;
    int drawn_w_ = 0, drawn_h_ = 0;

  private:
    void on_canvas_size(int w, int h);
    void set_background(const std::string& color);
    std::string background_;  // what the canvas was given
    int requested_w_ = 0, requested_h_ = 0;
};

}  // namespace varokan::ui
