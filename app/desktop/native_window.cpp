#include "app/desktop/native_window.h"

#include "ui/tcl.h"

// Last: the toolkit's C header brings the window system's macros with it.
#include <tk.h>

namespace varokan::app {

platform::NativeWindow native_window(const std::string& tk_path) {
    platform::NativeWindow window;
    if (Tk_Window main = Tk_MainWindow(ui::Tk::get().interp())) window.display = Tk_Display(main);
    window.id = [tk_path] {
        return std::stoull(ui::Tk::get().call({"winfo", "id", tk_path}), nullptr, 16);
    };
    return window;
}

}  // namespace varokan::app
