// Publishing the phone till over HTTPS through the mesh VPN's command-line program
// ("tailscale"), so that a phone in the same tailnet opens the phone web app at an https
// address, where its page is kept for opening without a connection.
//
// The program is looked for on PATH only and run without a shell, each command ended after
// 25 s. `tailscale_https_run` blocks: it runs on a worker thread and touches neither the
// store nor a widget; the window thread stores what it returns.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::app {

inline constexpr double TAILSCALE_COMMAND_SECONDS = 25;

// Runs the commands of switching the HTTPS address on (`on`: serve the local port in the
// background, then read the computer's tailnet name) or off. The outcome:
//   {"missing": true}     the program is not on PATH; nothing ran
//   {"err": text}         a command failed (its output, or "kod N"), timed out, could not
//                         start, or the name could not be read
//   {"address": "https://name"} switched on; {"address": ""} switched off
// Each command is ended after `limit_s` seconds.
Record tailscale_https_run(bool on, int port, double limit_s = TAILSCALE_COMMAND_SECONDS);

// The https address in the status output (JSON) of the program: "https://" and the DNS name
// of "Self" without its trailing dots. Throws std::runtime_error with the user's message
// when the output is no JSON or holds no name.
std::string tailscale_https_address(const std::string& status_json);

// The warning of a failed run: the error cut to 400 characters and the one-time hint.
std::string tailscale_failure_text(const std::string& error);
// The warning when the program is not on this computer.
std::string tailscale_missing_text();

}  // namespace varokan::app
