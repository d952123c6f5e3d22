// Which mount holds a folder, and the removable media mounted now, over a mount table.
#include "platform/volumes.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace varokan::platform {

namespace {

std::atomic<const Volumes*> volumes_in_force{nullptr};

// "\040" and the like of a mountinfo field back to their bytes.
std::string unescape_octal(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                           std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                                       [](char c) { return c >= '0' && c <= '7'; });
        if (octal) {
            out += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// Whether `path` is `folder` or lies below it, part by part.
bool within(const fs::path& path, const fs::path& folder) {
    auto p = path.begin(), f = folder.begin();
    for (; f != folder.end(); ++f, ++p)
        if (p == path.end() || *p != *f) return false;
    return true;
}

size_t depth_below(const fs::path& path, const fs::path& folder) {
    return static_cast<size_t>(std::distance(path.begin(), path.end()) -
                               std::distance(folder.begin(), folder.end()));
}

fs::path normal(const std::string& p) { return fs::path(p).lexically_normal(); }

// A trailing separator gives an empty last part; the folder itself without it.
fs::path folder_form(const std::string& p) {
    fs::path n = normal(p);
    if (n.has_relative_path() && n.filename().empty()) n = n.parent_path();
    return n;
}

}  // namespace

std::vector<std::string> system_mount_points();  // platform/unix/mountinfo.cpp

namespace {

class SystemVolumes final : public Volumes {
  public:
    std::vector<std::string> mount_points() const override { return system_mount_points(); }
    std::vector<MediaRoot> media_roots() const override {
        return {{"/media", 2}, {"/run/media", 2}, {"/mnt", 1}};
    }
};

}  // namespace

const Volumes& volumes() {
    static const SystemVolumes system;
    const Volumes* v = volumes_in_force.load();
    return v ? *v : system;
}

void use_volumes(const Volumes* v) { volumes_in_force.store(v); }

std::vector<std::string> parse_mountinfo(const std::string& text) {
    std::vector<std::string> points;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string id, parent, dev, root, point;
        if (fields >> id >> parent >> dev >> root >> point && point.starts_with("/"))
            points.push_back(unescape_octal(point));
    }
    return points;
}

std::optional<MediaRoot> media_root_of(const Volumes& v, const std::string& path) {
    const fs::path p = folder_form(path);
    for (const MediaRoot& root : v.media_roots()) {
        const fs::path r = folder_form(root.folder);
        if (within(p, r) && p != r) return root;
    }
    return std::nullopt;
}

bool on_mounted_medium(const Volumes& v, const std::string& path) {
    const std::optional<MediaRoot> root = media_root_of(v, path);
    if (!root) return false;
    const fs::path p = folder_form(path), r = folder_form(root->folder);
    // The mount that holds the folder is its deepest mount point above it.
    fs::path holder("/");
    for (const std::string& point : v.mount_points()) {
        const fs::path m = folder_form(point);
        if (within(p, m) && depth_below(m, holder) > 0 && within(m, holder)) holder = m;
    }
    return within(holder, r) && depth_below(holder, r) >= static_cast<size_t>(root->depth);
}

std::vector<Medium> mounted_media(const Volumes& v) {
    std::vector<Medium> media;
    const std::vector<std::string> points = v.mount_points();
    for (const MediaRoot& root : v.media_roots()) {
        const fs::path r = folder_form(root.folder);
        std::vector<Medium> here;
        for (const std::string& point : points) {
            const fs::path m = folder_form(point);
            if (within(m, r) && m != r && depth_below(m, r) == static_cast<size_t>(root.depth))
                here.push_back({m.string(), m.filename().string()});
        }
        std::sort(here.begin(), here.end(),
                  [](const Medium& a, const Medium& b) { return a.path < b.path; });
        here.erase(std::unique(here.begin(), here.end(),
                               [](const Medium& a, const Medium& b) { return a.path == b.path; }),
                   here.end());
        media.insert(media.end(), here.begin(), here.end());
    }
    return media;
}

}  // namespace varokan::platform
