/*
 * Turns what is known about this computer into the ordered list of addresses a phone may open, and
 * names each one for the page. Sorting goes through phone_ip_rank, which reads the first two parts
 * of an address with first_two. The order matters to the caller, since the page draws QR pictures
 * for the first two entries. The label and the caption are worked out later from the address text
 * alone, so no rank travels with the list.
 */
#include "app/screens/settings/mobile/phone_till_addresses.h"

#include <algorithm>
#include <optional>

namespace varokan::app {

namespace {

bool starts(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

// The host part of an address: what follows its first "//".
std::string host_of(const std::string& address) {
    const size_t at = address.find("//");
    return at == std::string::npos ? address : address.substr(at + 2);
}

// The first two parts of a dotted address as whole numbers, or none.
std::optional<std::pair<long, long>> first_two(const std::string& ip) {
    const size_t dot = ip.find('.');
    if (dot == std::string::npos) return std::nullopt;
    // With no second dot, find gives npos and min brings it down to the text's end: "10.5" has dot
    // 2 and next 4, so b is the one character "5".
    const size_t next = std::min(ip.find('.', dot + 1), ip.size());
    const std::string a = ip.substr(0, dot), b = ip.substr(dot + 1, next - dot - 1);
    const auto whole = [](const std::string& t) {
        // Fewer than ten digits keeps the number below a billion, which fits a 32-bit long, so
        // stol below can neither overflow nor meet an empty text.
        return !t.empty() && t.size() < 10 && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!whole(a) || !whole(b)) return std::nullopt;
    return std::make_pair(std::stol(a), std::stol(b));
}

}  // namespace

std::pair<int, std::string> phone_ip_rank(const std::string& ip) {
    const auto ab = first_two(ip);
    if (!ab) return {3, ip};
    const auto [a, b] = *ab;
    if ((a == 192 && b == 168) || a == 10 || (a == 172 && b >= 16 && b <= 31)) return {0, ip};
    if (a == 100 && b >= 64 && b <= 127) return {1, ip};
    return {2, ip};
}

std::vector<std::string> phone_till_addresses(const PhoneTillPlace& place) {
    const std::string port = std::to_string(place.port);
    if (place.lan_client)
        return {"http://" + (place.server_host.empty() ? std::string("?") : place.server_host) + ":" + port};
    std::vector<std::string> ips = place.ips;
    std::sort(ips.begin(), ips.end(),
              [](const std::string& a, const std::string& b) { return phone_ip_rank(a) < phone_ip_rank(b); });
    std::vector<std::string> out;
    if (!place.https.empty()) out.push_back(place.https);
    for (const std::string& ip : ips) out.push_back("http://" + ip + ":" + port);
    if (ips.empty()) out.push_back("http://<IP>:" + port);
    return out;
}

std::string phone_address_label(const std::string& address) {
    // Tested first, so an https address keeps this label whatever its host begins with.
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
