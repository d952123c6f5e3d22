// The window's title and icon: the edition's title with the shop's name, and the icon from
// a program file.
#include "app/desktop/title_and_icon.h"

#include <unistd.h>

#include <filesystem>

#include "store/editions.h"
#include "ui/tcl.h"

namespace varokan::app {

namespace fs = std::filesystem;

std::string with_shop_name(std::string title, const Record& settings) {
    const std::string name =
        settings.is_object() ? text_of(settings.value("business_name", Record(""))) : "";
    if (!name.empty()) title += " — " + name;
    return title;
}

std::string window_title(const std::string& mode, const Record& settings) {
    auto title = APP_TITLES.find(mode);
    return with_shop_name("Varokan " + (title == APP_TITLES.end() ? std::string() : title->second) +
                              " v" + app_version(mode),
                          settings);
}

std::string program_asset(const std::string& name) {
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::vector<fs::path> folders;
    if (n > 0) {
        exe[n] = 0;
        folders.push_back(fs::path(exe).parent_path());
    }
    folders.push_back(fs::path(data_dir()));
    for (const auto& dir : folders) {
        std::error_code ec;
        if (fs::exists(dir / name, ec)) return (dir / name).string();
    }
    return "";
}

void set_program_icon(const std::string& tk_path, const std::vector<std::string>& names) {
    std::string file;
    for (const std::string& name : names)
        if (file = program_asset(name); !file.empty()) break;
    if (file.empty()) return;
    try {
        const std::string img = ui::Tk::get().call({"image", "create", "photo", "-file", file});
        ui::Tk::get().call({"wm", "iconphoto", tk_path, "-default", img});
    } catch (const ui::TclError&) {
        // An unusable icon file: the window keeps its icon.
    }
}

}  // namespace varokan::app
