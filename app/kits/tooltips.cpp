// Hover tooltips: a small dark box with a text, shown next to a widget while the pointer
// is over it. The box is a plain Tk top-level window without decoration, kept above other
// windows; its colours and font are the same in the light and the dark design.
#include "app/main_window.h"
#include "ui/fonts.h"

namespace varokan::app {

namespace {

void destroy_quietly(const std::string& path) {
    try {
        ui::Tk::get().call({"destroy", path});
    } catch (const std::exception&) {
        // Gone already (with its widget).
    }
}

}  // namespace

void MainWindow::_tip(ui::Widget* widget, const std::string& text) {
    if (!widget) return;
    // The box now shown for this widget ("" for none).
    auto shown = std::make_shared<std::string>();
    auto counter = std::make_shared<int>(0);
    auto hide = [shown](const ui::Event&) {
        if (shown->empty()) return ui::Flow::Go;
        destroy_quietly(*shown);
        shown->clear();
        return ui::Flow::Go;
    };
    auto show = [this, widget, text, shown, counter](const ui::Event&) {
        ui::Tk& tk = ui::Tk::get();
        if (!shown->empty() && tk.call({"winfo", "exists", *shown}) == "1") return ui::Flow::Go;
        shown->clear();
        // A child of the widget's own window, so that it ends with the widget when the
        // menu is rebuilt under the pointer.
        const std::string box = widget->path() + ".tip" + std::to_string(++*counter);
        try {
            tk.call({"toplevel", box, "-background", "#1d2a23", "-borderwidth", 0,
                     "-highlightthickness", 0});
            tk.call({"wm", "overrideredirect", box, 1});
            tk.call({"wm", "attributes", box, "-topmost", 1});
            tk.call({"label", box + ".text", "-text", text, "-background", "#1d2a23", "-foreground",
                     "#e9f0ec", "-font", ui::tk_font(ui::FontSpec{"Segoe UI", 10, true}, scaling()),
                     "-padx", px(10), "-pady", px(5)});
            tk.call({"pack", box + ".text"});
            const int x = widget->root_x() + widget->width() + px(6);
            const int y = widget->root_y() + px(8);
            tk.call({"wm", "geometry", box, "+" + std::to_string(x) + "+" + std::to_string(y)});
            *shown = box;
        } catch (const std::exception&) {
            // No tooltip this time; the next entry tries again.
            destroy_quietly(box);
        }
        return ui::Flow::Go;
    };
    widget->bind("<Enter>", show, true);
    widget->bind("<Leave>", hide, true);
    widget->bind("<Button-1>", hide, true);
}

}  // namespace varokan::app
