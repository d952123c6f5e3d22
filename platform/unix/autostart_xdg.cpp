// Start at login on Linux desktops: an XDG autostart entry, a desktop entry file in
// $XDG_CONFIG_HOME/autostart that the session starts when the user logs in.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/autostart.h"
#include "platform/unix/unix_facilities.h"

namespace varokan::platform {

namespace fs = std::filesystem;

namespace {

bool usable_base(const char* value) { return value && *value && fs::path(value).is_absolute(); }

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path (the
// base directory rules say a relative one is to be ignored), else ~/.config.
fs::path config_home() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); usable_base(xdg)) return xdg;
    if (const char* home = std::getenv("HOME"); usable_base(home))
        return fs::path(home) / ".config";
    if (const passwd* pw = getpwuid(getuid()); pw && usable_base(pw->pw_dir))
        return fs::path(pw->pw_dir) / ".config";
    throw std::runtime_error("İstifadəçinin qovluğu tapılmadı");
}

// "Varokan Market" -> "varokan-market.desktop": lower-case letters and digits stay, every
// other character becomes "-", so that no name can leave the folder.
fs::path entry_path(const std::string& name) {
    std::string file;
    for (unsigned char c : name) {
        if (c >= 'A' && c <= 'Z')
            file += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            file += static_cast<char>(c);
        else if (file.empty() || file.back() != '-')
            file += '-';
    }
    while (!file.empty() && file.back() == '-') file.pop_back();
    while (!file.empty() && file.front() == '-') file.erase(file.begin());
    if (file.empty()) throw std::invalid_argument("Avtomatik açılışın adı boşdur");
    return config_home() / "autostart" / (file + ".desktop");
}

bool has_control_char(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// A value of the desktop entry's string type: the backslash is its escape character.
std::string string_value(const std::string& text) {
    if (has_control_char(text)) throw std::invalid_argument("Avtomatik açılışda idarə simvolu");
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    if (!out.empty() && out.front() == ' ') out.replace(0, 1, "\\s");
    return out;
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

}  // namespace

std::string running_program() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) throw std::runtime_error("Proqramın yolu tapılmadı");
    std::string path(buf, static_cast<size_t>(n));
    // A program replaced by an update while it runs links to "<path> (deleted)"; the new
    // file at the same path is the one to start next time.
    const std::string gone = " (deleted)";
    if (path.size() > gone.size() &&
        path.compare(path.size() - gone.size(), gone.size(), gone) == 0) {
        std::error_code ec;
        const std::string kept = path.substr(0, path.size() - gone.size());
        if (fs::exists(kept, ec)) path = kept;
    }
    return path;
}

std::string autostart_command(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty()) throw std::invalid_argument("Başlatma əmri boşdur");
    std::string line;
    for (const std::string& word : argv) {
        if (has_control_char(word)) throw std::invalid_argument("Başlatma əmrində idarə simvolu");
        // Quoting of the Exec key: inside double quotes '"', '`', '$' and '\' take a
        // backslash; '%' starts a field code everywhere and is doubled.
        std::string quoted = "\"";
        for (char c : word) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
            if (c == '%') quoted += '%';
            quoted += c;
        }
        quoted += '"';
        if (!line.empty()) line += ' ';
        line += quoted;
    }
    // The key's value is of the string type too, whose own escape doubles each backslash.
    return string_value(line);
}

bool autostart_enabled(const std::string& name) {
    std::ifstream in(entry_path(name), std::ios::binary);
    if (!in) return false;
    // An entry the session was told to skip does not start anything.
    bool in_main_group = false;
    std::string line;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            in_main_group = line == "[Desktop Entry]";
            continue;
        }
        if (!in_main_group) continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = trimmed(line.substr(0, eq)), value = trimmed(line.substr(eq + 1));
        if (key == "Hidden" && value == "true") return false;
        if (key == "X-GNOME-Autostart-enabled" && value == "false") return false;
    }
    return !in.bad();
}

void autostart_enable(const std::string& name, const std::vector<std::string>& argv) {
    const fs::path target = entry_path(name);
    const std::string text = "[Desktop Entry]\nType=Application\nName=" + string_value(name) +
                             "\nExec=" + autostart_command(argv) +
                             "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
    // A fresh account has no autostart folder yet.
    fs::create_directories(target.parent_path());
    // Written beside the entry and renamed over it, so the session never reads half a file.
    const fs::path temp = target.string() + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("Avtomatik açılış faylı yazılmadı: " + temp.string());
        out << text;
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            fs::remove(temp, ec);
            throw std::runtime_error("Avtomatik açılış faylı yazılmadı: " + temp.string());
        }
    }
    std::error_code ec;
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw fs::filesystem_error("Avtomatik açılış faylı yazılmadı", target, ec);
    }
}

void autostart_disable(const std::string& name) {
    const fs::path target = entry_path(name);
    std::error_code ec;
    fs::remove(target, ec);  // a missing file is no error (no error code is set)
    if (ec) throw fs::filesystem_error("Avtomatik açılış faylı silinmədi", target, ec);
}

namespace unix_os {

namespace {

class XdgAutostart : public Autostart {
  public:
    std::string running_program() const override { return platform::running_program(); }
    std::string command(const std::vector<std::string>& argv) const override {
        return autostart_command(argv);
    }
    bool enabled(const std::string& name) const override { return autostart_enabled(name); }
    void enable(const std::string& name, const std::vector<std::string>& argv) override {
        autostart_enable(name, argv);
    }
    void disable(const std::string& name) override { autostart_disable(name); }
};

}  // namespace

Autostart& autostart() {
    static XdgAutostart xdg;
    return xdg;
}

}  // namespace unix_os

}  // namespace varokan::platform
