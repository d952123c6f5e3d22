/*
 * Checks the form of a typed address, then runs one ping as a child process and judges its exit
 * status and output. A refused address ends the call before any process starts, and no state is
 * kept between calls.
 */
#include "app/screens/scale_upload/scale_ping.h"

#include <cctype>

#include "devices/child_program.h"
#include "devices/hosts_fix/hosts_lines.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

bool label_ok(const std::string& label) {
    // The empty test must come first, since front() and back() are undefined on an empty string.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
    for (char c : label)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    return true;
}

bool all_digits_and_dots(const std::string& s) {
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
    return true;
}

}  // namespace

bool scale_address_ok(const std::string& address) {
    if (devices::is_ipv4(address)) return true;
    // Numbers and dots that are no IPv4 address ("192.168.1.300") are a typing slip, not a name.
    if (address.empty() || address.size() > 253 || all_digits_and_dots(address)) return false;
    size_t start = 0;
    while (true) {
        const size_t dot = address.find('.', start);
        // "a..b" yields an empty middle label and "scale." an empty last one (start 6 equals the
        // size, which substr accepts), so both are refused.
        if (!label_ok(address.substr(start, dot == std::string::npos ? std::string::npos : dot - start))) return false;
        if (dot == std::string::npos) return true;
        start = dot + 1;
    }
}

std::vector<std::string> scale_ping_argv(const std::string& address) {
    return {"ping", "-c", "1", "-W", "1", "--", address};
}

bool ping_answered(int exit_status, const std::string& out) {
    if (exit_status != 0) return false;
    // Folding the case lets "ttl=64" match as well as "TTL=64".
    return pyupper(out).find("TTL=") != std::string::npos;
}

bool scale_answers(const std::string& address, double timeout_s) {
    if (!scale_address_ok(address)) return false;
    const devices::ProgramRun run = devices::run_program(scale_ping_argv(address), "", timeout_s);
    // The exit status and output count only once the program has started and ended in time.
    return run.started && !run.timed_out && ping_answered(run.exit_status, run.out);
}

}  // namespace varokan::app
