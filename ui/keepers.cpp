/*
 * Makes hidden Tk windows on demand under one path prefix, and keeps a table of allocated fonts by
 * name. A window is looked up in Tk at each call, so it is made again when it no longer stands.
 * The font table is tied to Tk::generation() instead and is emptied when that changes. Nothing
 * here releases a single window or font.
 */
#include "ui/keepers.h"

#include <cstring>
#include <unordered_map>

#include "ui/tcl.h"
#include "ui/window_exists.h"

// After our headers: the X11 headers under Tk's define macros such as RootWindow.
#include <tk.h>

namespace varokan::ui {

namespace {
const std::string PREFIX = ".vr_keep";

// Makes the hidden window of `kind` unless it stands.
void keeper(const std::string& kind, const std::string& path) {
    if (window_exists(path)) return;
    Tk& tk = Tk::get();
    if (kind == "canvas")
        tk.call({"canvas", path, "-width", 1, "-height", 1});
    else
        tk.call({kind, path});
}
}  // namespace

bool is_keeper(const std::string& path) { return path.rfind(PREFIX, 0) == 0; }

const std::string& picture_keeper() {
    static const std::string PATH = PREFIX + "_pictures";
    keeper("canvas", PATH);
    return PATH;
}

void keep_class_defaults() {
    picture_keeper();
    keeper("entry", PREFIX + "_entry");
    keeper("text", PREFIX + "_text");
}

Tk_Font kept_font(const std::string& font) {
    static std::unordered_map<std::string, Tk_Font> fonts;
    static int generation = -1;
    // This must come before the lookup, or a handle of the ended interpreter could be returned.
    if (generation != Tk::generation()) {  // the fonts of an ended interpreter are gone
        fonts.clear();
        generation = Tk::generation();
    }
    if (auto it = fonts.find(font); it != fonts.end()) return it->second;
    Tcl_Interp* interp = Tk::get().interp();
    const Arg name(font);
    Tk_Font handle = Tk_AllocFontFromObj(interp, Tk_MainWindow(interp), name.obj());
    // Thrown before the table is touched, so a failed font is tried afresh next time.
    if (!handle) throw TclError(Tcl_GetStringResult(interp));
    fonts.emplace(font, handle);
    return handle;
}

void keep_fonts_of(const Words& options) {
    // A last option without a value is skipped.
    for (size_t i = 0; i + 1 < options.size(); i += 2)
        if (std::strcmp(Tcl_GetString(options[i].obj()), "-font") == 0)
            kept_font(Tcl_GetString(options[i + 1].obj()));
}

}  // namespace varokan::ui
