// Hosts-file lines: fields split at white space, "#" ending a line's content.
#include "devices/hosts_fix/hosts_lines.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace varokan::devices {

namespace {

// Without a "#", `find` gives npos and `substr` takes the whole line. Reading with `>>` skips runs
// of blanks and tabs, and also the "\r" that `getline` leaves on lines ending in CRLF.
std::vector<std::string> host_fields(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> fields;
    for (std::string f; in >> f;) fields.push_back(f);
    return fields;
}

// Folds just A to Z, independent of the locale, so "s0001" equals "S0001" and other bytes must
// match exactly.
bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// Whether the line's host fields (those after the address) name `host`.
bool names_host(const std::vector<std::string>& fields, const std::string& host) {
    // Starts at 1 because field 0 is the address.
    for (size_t i = 1; i < fields.size(); ++i)
        if (same_name(fields[i], host)) return true;
    return false;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// One line giving the host another address makes the answer false, even after a matching line, so
// the loop can't stop at the first match. Addresses are compared as text.
bool hosts_text_ok(const std::string& text, const std::string& address, const std::string& host) {
    bool found = false;
    for (const std::string& line : lines_of(text)) {
        const std::vector<std::string> fields = host_fields(line);
        // Passes over blank lines, comments and an address with no name after it.
        if (fields.size() < 2 || !names_host(fields, host)) continue;
        if (fields[0] != address) return false;
        found = true;
    }
    return found;
}

// An empty file gives false as well, since no line in it names the host.
bool hosts_ok(const std::string& hosts_file, const std::string& address, const std::string& host) {
    std::ifstream in(hosts_file, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    return !in.bad() && hosts_text_ok(text.str(), address, host);
}

// For an address and a host that are single fields, the result passes `hosts_text_ok`, and
// applying it again changes nothing. Kept lines are written back with their comments, and a last
// line without a line break gains one, so the new entry starts on its own line.
std::string hosts_with(const std::string& text, const std::string& address, const std::string& host) {
    std::string out;
    for (const std::string& line : lines_of(text)) {
        const std::vector<std::string> fields = host_fields(line);
        if (fields.size() >= 2 && names_host(fields, host)) continue;
        out += line + "\n";
    }
    return out + address + "    " + host + "\n";
}

// Takes one number per turn, with `at` at its first digit and `end` just past its last.
bool is_ipv4(const std::string& address) {
    int parts = 0;
    size_t at = 0;
    while (parts < 4) {
        size_t end = at;
        while (end < address.size() && address[end] >= '0' && address[end] <= '9') ++end;
        const std::string num = address.substr(at, end - at);
        // The order matters: the empty check guards `num[0]`, and the limit of three digits keeps
        // `stoi` from overflowing. "0" passes, "01" and "256" do not.
        if (num.empty() || num.size() > 3 || (num.size() > 1 && num[0] == '0') || std::stoi(num) > 255)
            return false;
        ++parts;
        // The fourth number must end the text, so a further dot, blank or line break is refused.
        if (parts == 4) return end == address.size();
        if (end >= address.size() || address[end] != '.') return false;
        // After a trailing dot `at` equals the size, which `substr` allows; the empty number it
        // gives is refused on the next turn.
        at = end + 1;
    }
    return false;
}

// The length check comes first so that indexes 3 and 4 exist. Unlike the name matching above, this
// is case-sensitive: "s0001" is refused.
bool is_scale_host(const std::string& host) {
    return host.size() == 5 && host.compare(0, 3, "S00") == 0 && host[3] >= '0' && host[3] <= '9' &&
           host[4] >= '0' && host[4] <= '9' && host != "S0000";
}

}  // namespace varokan::devices
