// The static resources of the phone till: the web app page, its service worker with the
// program version in its cache name, the app manifest and the icon, with their types and
// cache times. All are built into the program from web/phone/; nothing is read from disk.
#pragma once

#include <string>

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

}  // namespace varokan::net
