#include "ui/keepers.h"

#include "ui/tcl.h"

namespace varokan::ui {

namespace {
const std::string PREFIX = ".vr_keep";

// Makes the hidden window of `kind` unless it stands.
const std::string& keeper(const std::string& kind, const std::string& path) {
    Tk& tk = Tk::get();
    if (tk.call({"winfo", "exists", path}) != "1") {
        if (kind == "canvas")
            tk.call({"canvas", path, "-width", 1, "-height", 1});
        else
            tk.call({kind, path});
    }
    return path;
}
}  // namespace

bool is_keeper(const std::string& path) { return path.rfind(PREFIX, 0) == 0; }

const std::string& picture_keeper() {
    static const std::string PATH = PREFIX + "_pictures";
    return keeper("canvas", PATH);
}

void keep_class_defaults() {
    static int kept = -1;
    if (kept == Tk::generation()) return;
    kept = Tk::generation();
    picture_keeper();
    keeper("entry", PREFIX + "_entry");
    keeper("text", PREFIX + "_text");
}

}  // namespace varokan::ui
