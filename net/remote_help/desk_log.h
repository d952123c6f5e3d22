// The remote-help log: events of the background threads (refused requests, failed input,
// broken sessions) appended to "vrdesk.log", one line each, so that a failure on a shop
// computer can be found afterwards. Never read back; never fails.
//
// Threads: any; each entry is one append of its own.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>

namespace varokan::remote_help {

// The log folder; empty (the default) is the user's data folder + "Varokan/Komek". The
// remote-help window sets it to the program's data folder before it starts a host.
void set_desk_log_dir(const std::filesystem::path& dir);
std::filesystem::path desk_log_dir();

// Appends the local time "%Y-%m-%d %H:%M:%S ", `text` and a line feed. Every failure is
// swallowed: the entry is lost and the caller goes on.
void desk_log_line(const std::string& text) noexcept;

// The parts joined by single spaces, each in its plain text form.
template <typename... Parts>
void desk_log(const Parts&... parts) noexcept {
    try {
        std::ostringstream out;
        bool first = true;
        ((out << (first ? "" : " ") << parts, first = false), ...);
        desk_log_line(out.str());
    } catch (...) {
    }
}

}  // namespace varokan::remote_help
