// The base of every widget: a Tk path name, its place in the widget tree, geometry,
// bindings and timers that end with it.
//
// A widget is owned by its parent (made with `parent->make<Kind>(...)`) and ends with it;
// `destroy()` ends one widget and its children and deletes the object. Callbacks and
// timers a widget registered are freed when it ends, so no Tcl command outlives the
// C++ object it calls.
//
// Units: sizes and paddings given to themed widgets (and to pack/grid/place through
// them) are logical pixels, multiplied by the window's scaling factor; what Tk reports
// (width(), root_x()...) is in screen pixels.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "store/record.h"
#include "ui/tcl.h"

namespace varokan::ui {

class Window;

class Widget {
  public:
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    const std::string& path() const { return path_; }
    Widget* parent() const { return parent_; }
    // The kind of widget: "Button", "Frame", "Entry"... ; plain Tk widgets give their
    // Tk class command ("canvas", "ttk::treeview").
    const std::string& kind() const { return kind_; }
    // The themed window this widget lives in (itself for a window).
    Window* window() const;
    // The scaling factor of the window (1.0 when there is none).
    double scaling() const;
    // Logical pixels to screen pixels at this widget's scaling (truncated, as Tk sizes are).
    int px(double logical) const;

    // Makes a child owned by this widget.
    template <class W, class... A>
    W* make(A&&... args) {
        auto child = std::unique_ptr<W>(new W(this, std::forward<A>(args)...));
        W* raw = child.get();
        children_.push_back(std::move(child));
        return raw;
    }
    // Children in the order they were made.
    const std::vector<std::unique_ptr<Widget>>& children() const { return children_; }
    // Ends this widget and its children and deletes the object.
    void destroy();
    bool exists() const;

    // Options. Themed widgets keep their options and redraw only what changed.
    virtual void configure(const Record& options);
    virtual Record cget(const std::string& key) const;

    // Geometry. Padding numbers (or [before, after] pairs) are logical pixels for themed
    // widgets and are applied again when the scaling changes.
    void pack(const Record& options = Record::object());
    void grid(const Record& options = Record::object());
    void place(const Record& options = Record::object());
    void pack_forget();
    void grid_forget();
    void grid_remove();
    void place_forget();
    void pack_propagate(bool on);
    void grid_propagate(bool on);
    void columnconfigure(int index, const Record& options);
    void rowconfigure(int index, const Record& options);
    std::string manager() const;  // "pack", "grid", "place" or ""

    // Events reach the widget and its inner parts (a themed entry's Tk entry...).
    // `add` appends to what is bound (Tk's "+"); otherwise it replaces it.
    void bind(const std::string& sequence, EventCallback fn, bool add = false);
    void unbind(const std::string& sequence);
    // Timers that end with the widget.
    std::string after(int ms, Callback fn);
    std::string after_idle(Callback fn);
    void after_cancel(const std::string& id);

    void focus();
    void focus_force();
    void lift();
    void lower();

    // What Tk reports, in screen pixels.
    int width() const;
    int height() const;
    int req_width() const;
    int req_height() const;
    int root_x() const;
    int root_y() const;
    bool mapped() const;

    // A bag of values screen code attaches to a widget.
    Record& attrs() { return attrs_; }

    // Calls a method of the Tk widget: `call("yview", "moveto", 0)`.
    std::string call(const std::string& method, const Words& args = {}) const;

    // The colour children of this widget show through "transparent" (its fill, or what is
    // behind it when it has none).
    virtual std::string fill_for_children() const;
    // Where children's Tk windows go (a scrollable frame puts them in its inner area).
    virtual const std::string& inner() const { return path_; }
    // The Tk window geometry calls act on (a scrollable frame's outer container).
    virtual const std::string& outer() const { return path_; }
    // Redraws after a change of appearance mode or scaling; children follow.
    void redraw_tree();

  protected:
    Widget(Widget* parent, std::string kind);
    // A window without a parent: the root "." or a separate top level.
    Widget(std::string path, std::string kind);

    // Tk windows that bindings must reach: the widget and its inner parts.
    virtual std::vector<std::string> event_targets() const { return {path_}; }
    // Draws the widget again from its options (mode or scaling changed).
    virtual void redraw() {}
    // A command that lives as long as the widget.
    std::string own(Callback fn);
    std::string own(CommandProc proc);
    std::string own_event(EventCallback fn);
    // Runs `fn` after each write of the global Tcl variable `var`; removed with the widget.
    void trace_write(const std::string& var, Callback fn);
    // Whether the interpreter this widget was made in still runs.
    bool alive() const;
    void forget_tk_side();

  private:
    friend class Window;
    Record scaled_geometry(const Record& options) const;
    void apply_geometry();

    Widget* parent_ = nullptr;
    Window* window_ = nullptr;  // the window holding this widget (a window: itself)
    std::string path_;
    std::string kind_;
    int generation_ = 0;
    std::vector<std::unique_ptr<Widget>> children_;
    std::vector<std::string> commands_;
    std::set<std::string> timers_;
    std::vector<std::pair<std::string, std::string>> traces_;  // variable, command
    Record attrs_ = Record::object();
    std::string geometry_manager_;  // the last of pack/grid/place, to re-apply on scaling
    Record geometry_options_;
    bool ended_ = false;
    std::shared_ptr<bool> live_ = std::make_shared<bool>(true);
};

// A plain Tk widget (canvas, text, listbox, ttk::treeview, scrollbar, menu...), made with
// Tk's own options in screen pixels: `make<TkWidget>("canvas", Words{"-bg", "#fff"})`.
class TkWidget : public Widget {
  public:
    TkWidget(Widget* parent, const std::string& tk_class, const Words& options = {});
    void configure(const Record& options) override;  // {"-bg": "#fff"} or {"bg": ...}
    Record cget(const std::string& key) const override;
};

// Redraws every live widget of every window (after the appearance mode changed).
void redraw_all_widgets();
// Windows register here while they live.
void register_window(Window* w);
void unregister_window(Window* w);

// Whether the Tk window `path` is `root` or lies inside it ("" is inside nothing). A plain
// text prefix would count ".w41" as inside ".w4".
bool path_within(const std::string& path, const std::string& root);

// The widget of this layer whose Tk path is `path`, searched from `root` down along the
// path (through a scrollable frame's inner area too); null when none lives there.
Widget* find_widget(Widget& root, const std::string& path);

// The same widget while its Tk window exists too: null for one being destroyed, so that a
// handler that runs meanwhile never touches it.
Widget* find_live_widget(Widget& root, const std::string& path);

}  // namespace varokan::ui
