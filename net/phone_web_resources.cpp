#include "net/phone_web_resources.h"

#include "store/editions.h"
#include "store/record.h"

namespace varokan::net {

namespace {

constexpr const char* PHONE_ICON_SVG =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 96 96\">"
    "<rect width=\"96\" height=\"96\" rx=\"22\" fill=\"#0B0F0D\"/>"
    "<text x=\"48\" y=\"62\" font-family=\"Arial\" font-weight=\"900\" font-size=\"44\" "
    "text-anchor=\"middle\"><tspan fill=\"#fff\">V</tspan><tspan fill=\"#34D17A\">R</tspan></text>"
    "</svg>";

std::string phone_manifest_json() {
    const Record manifest = {
        {"name", "Varokan Mobil kassa"},
        {"short_name", "Varokan"},
        {"start_url", "/"},
        {"display", "standalone"},
        {"background_color", "#0B0F0D"},
        {"theme_color", "#0B0F0D"},
        {"icons", Record::array({Record{{"src", "/icon.svg"}, {"sizes", "any"}, {"type", "image/svg+xml"}}})},
    };
    return manifest.dump();
}

// The worker's only variable part: its cache name, "vrm-" and the program version, so a new
// version makes the phones drop their old copy of the page.
std::string phone_worker_with_version() {
    std::string text(phone_web_worker());
    const std::string mark = "__V__";
    const std::string version = APP_VERSION;
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + version.size()))
        text.replace(at, mark.size(), version);
    return text;
}

}  // namespace

PhoneWebReply phone_web_resource(const std::string& path) {
    if (path == "/" || path == "/index.html")
        return {200, std::string(phone_web_page()), "text/html; charset=utf-8"};
    if (path == "/manifest.webmanifest")
        return {200, phone_manifest_json(), "application/manifest+json", "max-age=86400"};
    if (path == "/icon.svg") return {200, PHONE_ICON_SVG, "image/svg+xml", "max-age=86400"};
    if (path == "/sw.js") return {200, phone_worker_with_version(), "text/javascript; charset=utf-8"};
    return {404, "not found", "text/plain"};
}

}  // namespace varokan::net
