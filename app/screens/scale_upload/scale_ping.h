// Whether a label scale answers on the network: one echo request through the system's
// `ping`, started with an argument list (no shell), the address checked first as a dotted
// IPv4 address or a host name so that no text typed into the field reaches the command as
// an option.
//
// Threads: any thread; `scale_answers` blocks its caller for at most `timeout_s` seconds,
// so the dialog calls it from a background job.
#pragma once

#include <string>
#include <vector>

namespace varokan::app {

// A dotted IPv4 address, or a host name of letters, digits, "-" and "." (labels of 1..63
// characters, neither beginning nor ending with "-", 253 characters at most).
bool scale_address_ok(const std::string& address);
// The command line: ping -c 1 -W 1 -- address.
std::vector<std::string> scale_ping_argv(const std::string& address);
// Whether the ping output counts as an answer: exit code 0 and "TTL=" in the upper-cased
// standard output.
bool ping_answered(int exit_status, const std::string& out);
// Runs the ping (false for an unchecked address, a ping that cannot start or runs over).
bool scale_answers(const std::string& address, double timeout_s = 5);

}  // namespace varokan::app
