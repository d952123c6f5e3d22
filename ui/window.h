// Themed windows: the root window of the program and top-level windows (dialogs).
//
// Each window has its own scaling factor; widgets inside ask their window. A window's
// geometry text "WxH+X+Y" has W and H in logical pixels (multiplied by the factor) and
// X, Y in screen pixels, so that what `geometry()` gives back can be set again without
// growing on every reopen.
#pragma once

#include <optional>
#include <string>

#include "ui/widget.h"

namespace varokan::ui {

class Window : public Widget {
  public:
    ~Window() override;

    double scaling_factor() const { return scaling_; }
    // Sets the factor and redraws the window's widgets at the new size.
    void set_scaling(double factor);

    void title(const std::string& text);
    std::string title() const;
    // "WxH", "WxH+X+Y" or "+X+Y" with W, H logical.
    void geometry(const std::string& want);
    std::string geometry() const;
    void minsize(int w, int h);
    void resizable(bool width, bool height);
    // Runs `fn` when the window manager's close box is pressed (instead of closing).
    void protocol_close(Callback fn);
    void attribute(const std::string& name, const Record& value);  // "-alpha", "-topmost"...
    Record attribute(const std::string& name) const;
    void state(const std::string& s);  // "normal", "zoomed", "iconic", "withdrawn"
    std::string state() const;
    void withdraw();
    void deiconify();
    void iconify();
    void fullscreen(bool on);
    bool fullscreen() const;
    void overrideredirect(bool on);

    void configure(const Record& options) override;  // "fg_color"
    Record cget(const std::string& key) const override;
    std::string fill_for_children() const override;

    // Called after each appearance change with the new mode ("light"/"dark"), so that a
    // platform title bar can follow. Nothing to do on X11.
    virtual void set_titlebar_color(const std::string&) {}

  protected:
    Window(std::string path, const std::string& kind, const Record& options);
    Window(Widget* parent, const std::string& kind, const Record& options);
    void redraw() override;
    void setup(const Record& options);
    Record fg_color_;

  private:
    int round_px(int logical) const;
    double scaling_ = 1.0;
};

// The program's main window: Tk's "." .
class RootWindow : public Window {
  public:
    explicit RootWindow(const Record& options = Record::object());
};

// A top-level window (dialog). Ends with its parent.
class Toplevel : public Window {
  public:
    Toplevel(Widget* parent, const Record& options = Record::object());
    void transient(const Widget& master);
    void grab_set();
    void grab_release();
    // Lets go of the grab (when the window still has one to let go of) and destroys the
    // window: the object ends here.
    void release_and_destroy();
    // Runs events until this window is gone (a modal dialog's wait); the caller must not
    // touch the object afterwards unless it knows it still lives.
    void wait_window();

  private:
    std::shared_ptr<bool> ended_flag_ = std::make_shared<bool>(false);

  public:
    ~Toplevel() override { *ended_flag_ = true; }
};

// The window that has the grab now, or "".
std::string grab_current();

// Where the keyboard goes back to when the popup window `popup` closes: `previous` (where
// it was before the popup took it) while that window still exists outside the popup,
// else `fallback`.
std::string focus_return_target(const std::string& previous, const std::string& popup,
                                const std::string& fallback);

}  // namespace varokan::ui
