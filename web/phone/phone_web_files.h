// The phone till's web app: the one page (style and script inline) and its service worker,
// built into the program from web/phone so the phone till serves them without any files.
#pragma once

#include <string>

namespace varokan::phone_web {

// The page sent for "/" and "/index.html".
std::string page();
// The web app manifest and the app's icon.
std::string manifest();
std::string icon();
// The service worker's script with "__V__" where the program version goes in its cache name.
std::string worker_template();
// The service worker for this program version: the version put into its cache name.
std::string worker(const std::string& version);

// What a GET of `path` gets: body and content type; an empty type for a path not served here.
struct PhoneWebFile {
    std::string body, type;
};
PhoneWebFile file_for(const std::string& path, const std::string& version);

}  // namespace varokan::phone_web
