/*
 * Maps the phone app's fixed paths to built-in content and its content type, filling the program
 * version into the service worker script.
 */
#include "web/phone/phone_web_files.h"

namespace varokan::phone_web {

std::string worker(const std::string& version) {
    std::string js = worker_template();
    const std::string mark = "__V__";
    // The search resumes after the inserted text, so a version that itself contained the mark
    // could not make the loop endless.
    for (size_t at = js.find(mark); at != std::string::npos; at = js.find(mark, at + version.size()))
        js.replace(at, mark.size(), version);
    return js;
}

PhoneWebFile file_for(const std::string& path, const std::string& version) {
    if (path == "/" || path == "/index.html") return {page(), "text/html; charset=utf-8"};
    if (path == "/sw.js") return {worker(version), "application/javascript; charset=utf-8"};
    if (path == "/manifest.webmanifest") return {manifest(), "application/manifest+json"};
    if (path == "/icon.svg") return {icon(), "image/svg+xml"};
    // Both members stay empty; the empty type tells the caller that the path is not served here.
    return {};
}

}  // namespace varokan::phone_web
