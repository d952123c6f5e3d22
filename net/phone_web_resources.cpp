#include "net/phone_web_resources.h"

#include "store/editions.h"
#include "web/phone/phone_web_files.h"

namespace varokan::net {

PhoneWebReply phone_web_resource(const std::string& path) {
    if (path == "/" || path == "/index.html") return {200, phone_web::page(), "text/html; charset=utf-8"};
    if (path == "/manifest.webmanifest")
        return {200, phone_web::manifest(), "application/manifest+json", "max-age=86400"};
    if (path == "/icon.svg") return {200, phone_web::icon(), "image/svg+xml", "max-age=86400"};
    // The worker's cache is named for the program version, so a new version makes the phones
    // drop their old copy of the page.
    if (path == "/sw.js") return {200, phone_web::worker(APP_VERSION), "text/javascript; charset=utf-8"};
    return {404, "not found", "text/plain"};
}

}  // namespace varokan::net
