// The base of the themed widgets: a Tk canvas the widget draws itself on, with options
// merged from the theme tree at creation and redrawn only when a value changed.
//
// The widget's own event handlers (its size, the pointer over it, the focus of its inner
// parts) are not bound widget by widget: one handler per event on the class tag of its
// Tk windows (Canvas, Entry) finds the widget by the window's path. They run
// after the bindings screens give the widget itself, and `bind`/`unbind` from screens
// never replace them.
#pragma once

#include <functional>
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
    ~Themed() override;

  protected:
    // When the canvas is made: at once, or by the first `request`, in its size (one
    // command fewer; for kinds whose constructor touches no Tk window before it).
    enum class Making { Now, AtFirstRequest };
    // `default_cursor` is the kind's own cursor, used when the options name none.
    Themed(Widget* parent, const std::string& kind, const Record& options,
           const std::string& default_cursor = "", Making making = Making::Now);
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
    // `hover(true/false)` when the pointer enters and leaves the canvas; `click()` when
    // mouse button 1 is released inside it (a press dragged out and released elsewhere
    // does nothing).
    void on_hover_and_click(std::function<void(bool)> hover, std::function<void()> click);
    // An inner Tk window of this widget (an entry's field, of class Entry): its focus
    // changes reach `part_focus`.
    void watch_part(const std::string& path);
    virtual void part_focus(bool /*in*/) {}
    // A press of mouse button 1 on the widget's canvas.
    virtual void pressed() {}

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
    friend struct ThemedEvents;
    void on_canvas_size(int w, int h);
    void on_release(int x, int y);
    void set_background(const std::string& color);
    void make_canvas(int w, int h);
    std::string background_;  // what the canvas was given
    std::string cursor_;      // what it is made with
    bool made_ = false;
    int requested_w_ = 0, requested_h_ = 0;
    std::function<void(bool)> hover_;
    std::function<void()> click_;
    std::vector<std::string> parts_;  // watched inner windows
};

}  // namespace varokan::ui
