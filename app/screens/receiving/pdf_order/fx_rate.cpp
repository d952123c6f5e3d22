/*
 * Builds the address of a day's rates file, downloads it within size and time limits, and reads
 * one currency's rate from the XML. The fetch splits the address into an origin for the HTTP
 * client and a path for the request, collects the body piece by piece, and parses it only after a
 * complete answer with status 200. Bad addresses, failed requests and unusable numbers all end as
 * an empty optional, so a caller has one case to handle.
 */
#include "app/screens/receiving/pdf_order/fx_rate.h"

#include <httplib.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdio>

#include "app/screens/receiving/pdf_order/pdf_order_pricing.h"

namespace varokan::app {

namespace {

// In bytes: 1 << 20 is 1048576.
constexpr std::size_t MAX_RATES_FILE = 1 << 20;

// The scheme with host and port, and the path with its query, of an http(s) address.
bool split_address(const std::string& url, std::string& origin, std::string& path) {
    const std::size_t scheme_end = url.find("://");
    if (scheme_end == std::string::npos) return false;
    const std::string scheme = url.substr(0, scheme_end);
    if (scheme != "http" && scheme != "https") return false;
    // The search starts behind "://", so the slashes of the scheme are not taken for the start of
    // the path.
    const std::size_t slash = url.find('/', scheme_end + 3);
    origin = url.substr(0, slash);
    path = slash == std::string::npos ? "/" : url.substr(slash);
    return origin.size() > scheme_end + 3;
}

}  // namespace

std::string fx_rates_address(const std::string& pattern, const std::tm& day) {
    char date[40];
    std::snprintf(date, sizeof date, "%02d.%02d.%04d", day.tm_mday, day.tm_mon + 1, day.tm_year + 1900);
    std::string out = pattern;
    const std::string mark = "{date}";
    // The search goes on behind the 10 characters of the date just written, as in "05.03.2025", so
    // inserted text is not searched again.
    for (std::size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + 10))
        out.replace(at, mark.size(), date);
    return out;
}

std::optional<double> rate_in_rates_xml(const std::string& xml, const std::string& code) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return std::nullopt;
    for (const pugi::xpath_node& n : doc.select_nodes("//Valute")) {
        const pugi::xml_node v = n.node();
        if (code != v.attribute("Code").value()) continue;
        const double value = entry_number(v.child_value("Value"), 0);
        // A missing nominal is one unit; one that is no number gives no rate.
        const std::string nominal_text = v.child_value("Nominal");
        const bool no_nominal = nominal_text.find_first_not_of(" \t\r\n") == std::string::npos;
        const double nominal = no_nominal ? 1 : entry_number(nominal_text, 0);
        // Written as !(x > 0) so that a NaN is refused along with zero and negative numbers; the
        // division below then has a positive divisor.
        if (!(value > 0) || !(nominal > 0)) return std::nullopt;
        // A Value of 1.9 for a Nominal of 100 gives 0.019 for one unit.
        const double rate = value / nominal;
        return std::isfinite(rate) ? std::optional<double>(rate) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> fetch_fx_rate(const std::string& url, const std::string& code,
                                    std::chrono::milliseconds limit) {
    std::string origin, path;
    if (!split_address(url, origin, path)) return std::nullopt;
    try {
        httplib::Client client(origin);
        if (!client.is_valid()) return std::nullopt;
        const auto secs = std::chrono::duration_cast<std::chrono::seconds>(limit);
        // The rest after whole seconds: a limit of 1500 ms becomes 1 s and 500000 µs.
        const auto usecs = std::chrono::duration_cast<std::chrono::microseconds>(limit - secs);
        client.set_connection_timeout(secs.count(), usecs.count());
        client.set_read_timeout(secs.count(), usecs.count());
        client.set_write_timeout(secs.count(), usecs.count());
        client.set_follow_location(false);
        std::string body;
        bool too_big = false;
        const auto started = std::chrono::steady_clock::now();
        auto res = client.Get(path, [&](const char* data, std::size_t n) {
            // The timeouts above apply to single waits, so a body that trickles in is stopped here
            // by the time since the start. The size is tested before appending, which keeps the
            // body within the maximum. Either case sets the flag and ends the transfer.
            if (body.size() + n > MAX_RATES_FILE || std::chrono::steady_clock::now() - started > limit) {
                too_big = true;
                return false;
            }
            body.append(data, n);
            return true;
        });
        if (!res || res->status != 200 || too_big) return std::nullopt;
        return rate_in_rates_xml(body, code);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace varokan::app
