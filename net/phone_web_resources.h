// The static resources of the phone till: the web app page, its service worker with the
// program version in its cache name, the app manifest and the icon. All are held in the
// program (the page and worker are built in from web/phone/); nothing is read from disk.
#pragma once

#include <string>
#include <string_view>

namespace varokan::net {

// One GET reply of the phone till.
struct PhoneWebReply {
    int status = 404;
    std::string body;
    std::string content_type;
    std::string cache = "no-store";
};

// The reply for a GET of `path` (query already dropped); compared exactly.
PhoneWebReply phone_web_resource(const std::string& path);

// The built-in page and service-worker text (made by the build).
std::string_view phone_web_page();
std::string_view phone_web_worker();

}  // namespace varokan::net
