// The hosts-file lines of the shop's DIGI scales: reading whether a host name maps to one
// address, and the text with that name's line replaced. Used by the program and by the small
// helper that rewrites the system hosts file with administrator rights, so this file needs
// nothing but the standard library.
//
// Threads: any thread; pure functions except `hosts_ok`, which reads a file.
#pragma once

#include <string>

namespace varokan::devices {

// Whether `text` maps `host` (letter case ignored; "#" starts a comment) to `address` and
// to no other address.
bool hosts_text_ok(const std::string& text, const std::string& address, const std::string& host);
// The same for the file at `hosts_file`; false when it cannot be read.
bool hosts_ok(const std::string& hosts_file, const std::string& address, const std::string& host);
// `text` without the lines whose host fields name `host` (comments and longer names stay),
// with the line `address` + four spaces + `host` at its end.
std::string hosts_with(const std::string& text, const std::string& address, const std::string& host);
// A dotted IPv4 address of four numbers 0..255 without leading zeros or blanks.
bool is_ipv4(const std::string& address);
// One of the scale host names "S0001" .. "S0099".
bool is_scale_host(const std::string& host);

}  // namespace varokan::devices
