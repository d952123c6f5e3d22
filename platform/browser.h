// Opening a web page in the user's browser.
#pragma once

#include <string>

namespace varokan::platform {

// Hands an http or https address to the desktop's browser and returns at once. Any other
// text (a file path, another scheme, control characters) is refused: false, nothing runs.
bool open_url(const std::string& url);

// Whether `url` is an address open_url hands on.
bool is_web_address(const std::string& url);

// The same facility as the window reaches it (tests put a fake in that records the
// addresses). The system's one answers with open_url above.
class Browser {
  public:
    virtual ~Browser() = default;
    virtual bool open_url(const std::string& url) = 0;
};

}  // namespace varokan::platform
