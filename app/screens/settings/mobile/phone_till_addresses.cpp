#include "app/screens/settings/mobile/phone_till_addresses.h"

#include <algorithm>

namespace varokan::app {

namespace {

bool starts(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

// The host part of an address: what follows its first "//".
std::string host_of(const std::string& address) {
    const size_t at = address.find("//");
    return at == std::string::npos ? address : address.substr(at + 2);
}

bool in_172_private(const std::string& ip) {
    if (!starts(ip, "172.")) return false;
    const int second = std::atoi(ip.c_str() + 4);
    return second >= 16 && second <= 31;
}

}  // namespace

int phone_ip_rank(const std::string& ip) {
    if (starts(ip, "192.168.")) return 0;
    if (starts(ip, "10.")) return 1;
    if (in_172_private(ip)) return 2;
    if (starts(ip, "100.")) return 3;
    return 4;
}

std::vector<std::string> phone_till_addresses(const PhoneTillPlace& place) {
    const std::string port = std::to_string(place.port);
    if (place.lan_client)
        return {"http://" + (place.server_host.empty() ? std::string("?") : place.server_host) + ":" + port};
    std::vector<std::string> ips = place.ips;
    std::stable_sort(ips.begin(), ips.end(),
                     [](const std::string& a, const std::string& b) { return phone_ip_rank(a) < phone_ip_rank(b); });
    std::vector<std::string> out;
    if (!place.https.empty()) out.push_back(place.https);
    for (const std::string& ip : ips) out.push_back("http://" + ip + ":" + port);
    if (ips.empty()) out.push_back("http://<IP>:" + port);
    return out;
}

std::string phone_address_label(const std::string& address) {
    if (starts(address, "https://")) return "🔒 HTTPS (oflayn da açılır)";
    if (starts(host_of(address), "100.")) return "Tailscale (kənardan)";
    return "Telefonda açın";
}

std::string phone_address_caption(const std::string& address) {
    if (starts(address, "https://")) return "🔒 HTTPS (Tailscale) — oflayn da açılır";
    if (starts(host_of(address), "100.")) return "Kənardan (Tailscale qoşulu telefon)";
    return "Mağazanın Wi-Fi-ı ilə — kamera ilə oxudun";
}

}  // namespace varokan::app
