#include "desk_files.h"

#include <cstdlib>
#include <fstream>

#include "platform/user_dirs.h"

namespace varokan::remote_help {

namespace fs = std::filesystem;

namespace {

std::string desk_clean_part(const std::string& part, const std::string& forbidden) {
    std::string out;
    for (char c : part)
        if (forbidden.find(c) == std::string::npos)
            out += c;
    return out;
}

std::string desk_trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n\v\f"), b = s.find_last_not_of(" \t\r\n\v\f");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

void desk_walk_folder(const fs::path& dir, const fs::path& base, std::vector<DeskFileItem>& out) {
    std::error_code ec;
    std::vector<fs::path> subfolders;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::directory_entry& e = *it;
        std::error_code e2;
        if (e.is_symlink(e2) && fs::is_directory(e.path(), e2))
            continue;
        if (e.is_directory(e2)) {
            subfolders.push_back(e.path());
            continue;
        }
        uintmax_t size = fs::file_size(e.path(), e2);
        if (!e2)
            out.push_back({e.path(), fs::relative(e.path(), base, e2).generic_string(), size});
    }
    for (const fs::path& sub : subfolders)
        desk_walk_folder(sub, base, out);
}

}  // namespace

std::vector<DeskFileItem> desk_walk_items(const std::vector<fs::path>& paths) {
    std::vector<DeskFileItem> out;
    for (const fs::path& chosen : paths) {
        std::string text = chosen.string();
        while (text.size() > 1 && (text.back() == '/' || text.back() == '\\'))
            text.pop_back();
        fs::path p = fs::absolute(fs::path(text)).lexically_normal();
        if (fs::is_directory(p))
            desk_walk_folder(p, p.parent_path(), out);
        else if (fs::is_regular_file(p))
            out.push_back({p, p.filename().string(), fs::file_size(p)});
    }
    return out;
}

fs::path desk_safe_join(const fs::path& root, const std::string& rel) {
    std::string text = rel;
    for (char& c : text)
        if (c == '\\')
            c = '/';
    fs::path out = root;
    bool any = false;
    size_t start = 0;
    while (start <= text.size()) {
        size_t slash = text.find('/', start);
        std::string part = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? text.size() + 1 : slash + 1;
        if (part.empty() || part == "." || part == "..")
            continue;
        part = desk_clean_part(part, "<>:\"|?*");
        out /= part.empty() ? "_" : part;
        any = true;
    }
    return any ? out : root / "fayl";
}

fs::path desk_unique_path(const fs::path& folder, const std::string& name) {
    size_t cut = name.find_last_of("/\\");
    std::string base = desk_trim(desk_clean_part(cut == std::string::npos ? name : name.substr(cut + 1),
                                                 "<>:\"/\\|?*"));
    if (base.empty())
        base = "fayl";
    size_t dot = base.rfind('.');
    std::string stem = base, ext;
    if (dot != std::string::npos && dot > 0) {
        stem = base.substr(0, dot);
        ext = base.substr(dot);
    }
    fs::path candidate = folder / base;
    std::error_code ec;
    for (int i = 1; fs::exists(fs::symlink_status(candidate, ec)); ++i)
        candidate = folder / (stem + " (" + std::to_string(i) + ")" + ext);
    return candidate;
}

fs::path desk_desktop() { return platform::user_dir("DESKTOP", "Desktop"); }

}  // namespace varokan::remote_help
