// Loading PLUs into a DIGI SM-100 label scale (and scales of its family) through DIGI's own
// transfer program TWSWTCP.EXE, which the shop provides: the records are written as the F25
// data file "smNNf25.dat" in the work folder, the program is run there with "f25" and NN,
// reaches the host "S00NN" on TCP port 2000 + NN, and leaves its result code in the file
// "error" ("0" is success). NN is the scale's network number (1..99, two digits).
//
// On this computer the host name is mapped in the system hosts file, which only a small
// helper of ours rewrites, started through pkexec with the checked address and the name as
// its two arguments; the transfer program is a Windows program and runs under Wine when the
// shop installed it. Every program is started with an argument list, never through a shell.
//
// Threads: `upload` runs on a background thread of its caller and touches no widget or
// database; one upload at a time (the work folder is shared). `detect_number` blocks its
// caller for up to about two probe time-outs.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/hosts_fix/hosts_lines.h"
#include "store/record.h"

namespace varokan::devices {

inline constexpr const char* TOOL = "TWSWTCP.EXE";
inline constexpr int PORT_BASE = 2000;
// Where the set-up installs the helper that writes the scale's line into the hosts file.
inline constexpr const char* HOSTS_FIX_HELPER = "/usr/libexec/varokan/varokan-hosts-fix";

// What an upload uses of this computer; tests give their own.
struct DigiComputer {
    std::string hosts_file = "/etc/hosts";
    // The command that rewrites the hosts file; the address and the host name are added.
    std::vector<std::string> hosts_fixer;
    // How a Windows program is started (the Wine program), empty to run it directly; none
    // when this computer cannot run Windows programs.
    std::optional<std::vector<std::string>> windows_runner;
    std::string work_dir;  // "" is `work_dir()`
    double hosts_fix_timeout_s = 120;
};

// This computer: /etc/hosts, the helper through pkexec, Wine when it is on PATH.
DigiComputer this_computer();

using Answer = std::pair<bool, std::string>;

// "S00" + NN, "smNNf25.dat".
std::string host_name(int number);
std::string data_file_name(int number);

// The last number of the address when it is 10..99, else 99.
int scale_number(const std::string& address);
// Whether a TCP connection to the address and port opens within the time-out.
bool port_open(const std::string& address, int port, double timeout_s = 0.8);
// The scale number whose port answers: the guess alone first, else the smallest of 1..99
// probed 50 at a time; none when no port answers.
std::optional<int> detect_number(const std::string& address);

// Runs the hosts fixer and checks the file again: (true, "") when it now holds the line.
Answer hosts_fix(const DigiComputer& pc, const std::string& address, const std::string& host);

// The transfer program in one of the folders, searched depth first down to three levels
// below each, the file name matched in any letter case; none when no folder holds it.
std::optional<std::string> find_tool(const std::vector<std::string>& folders);
// The work folder Varokan/digi under the XDG data folder, created (owner only) when missing.
std::string work_dir();

// The whole upload (see the top of this file): (true, "N PLU tərəziyə yazıldı (address)")
// or (false, a message for the user); (false, "HOSTS") when the hosts file lacks the scale.
Answer upload(const DigiComputer& pc, const Records& items, const std::string& address,
              const std::string& tool, std::optional<int> number = std::nullopt, double timeout_s = 300);

}  // namespace varokan::devices
