// Opening a web page, or a page this program wrote, in the user's browser.
//
// Threads: any thread; it only starts the desktop's opener, waits for nothing and keeps no
// state.
#pragma once

#include <string>

namespace varokan::platform {

// Hands an http or https address to the desktop's browser and returns at once. Any other
// text (a file path, another scheme, control characters) is refused: false, nothing runs.
bool open_url(const std::string& url);

// Whether `url` is an address open_url hands on.
bool is_web_address(const std::string& url);

// The file URL of an absolute path: "file://" and the path with every byte outside the
// unreserved characters and "/" percent-encoded. Empty for a path that is not absolute.
std::string file_url(const std::string& path);

// Hands a page the program wrote to the desktop's opener as its file URL and returns at
// once. Refused (false, nothing runs) unless `path` is absolute and names a regular file
// itself, not through a symbolic link; false too when the opener cannot be started.
bool open_local_page(const std::string& path);

// The same facility as the window reaches it (tests put a fake in that records the
// addresses and pages). The system's one answers with open_url and open_local_page above.
class Browser {
  public:
    virtual ~Browser() = default;
    virtual bool open_url(const std::string& url) = 0;
    virtual bool open_local_page(const std::string& path) = 0;
};

}  // namespace varokan::platform
