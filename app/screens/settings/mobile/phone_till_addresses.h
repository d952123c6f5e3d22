// The addresses a phone opens for the phone till, as its settings page lists them.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace varokan::app {

struct PhoneTillPlace {
    bool lan_client = false;        // this computer works on the server's database
    std::string server_host;        // a LAN client's server, from the network file
    std::vector<std::string> ips;   // this computer's IPv4 addresses
    std::string https;              // the stored HTTPS address, blanks trimmed
    int port = 8780;
};

// The order of this computer's addresses as (rank, address): the shop's LAN (192.168.,
// 10., 172.16-31.) 0, the Tailscale range 100.64.0.0/10 1, any other address 2, a text
// that is no dotted address 3; addresses of one rank in text order.
std::pair<int, std::string> phone_ip_rank(const std::string& ip);

// The list: a LAN client's one server address; else the HTTPS address (when stored) and
// "http://ip:port" for each address by rank, or a placeholder when there is none.
std::vector<std::string> phone_till_addresses(const PhoneTillPlace& place);

// The row label and the QR caption of an address.
std::string phone_address_label(const std::string& address);
std::string phone_address_caption(const std::string& address);

}  // namespace varokan::app
