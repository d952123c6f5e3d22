// A headless Chromium driven over WebDriver (chromedriver) for the phone web app's tests: a
// private profile in the test's folder, a phone-sized window, and the few commands the tests
// use. `available()` is false when Chromium or chromedriver is not installed.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "store/record.h"

namespace httplib {
class Client;
}

namespace varokan::testing {

class WebDriver {
  public:
    static bool available();
    // Starts chromedriver and a browser session; `profile` is a folder of the test's own.
    explicit WebDriver(const std::string& profile);
    ~WebDriver();
    WebDriver(const WebDriver&) = delete;
    WebDriver& operator=(const WebDriver&) = delete;

    void go(const std::string& url);
    // Runs `script` (a function body; `arguments` holds `args`) and gives its return value.
    Record run(const std::string& script, const Record& args = Record::array());
    // Waits up to `seconds` for `condition` (a JavaScript expression) to be true.
    bool wait_for(const std::string& condition, double seconds = 10);
    void click(const std::string& css);
    // Types into the element `css`; "\n" presses Enter.
    void type(const std::string& css, const std::string& text);
    // The text of the open prompt or confirm box; empty when none is open.
    std::string alert_text();
    void answer_prompt(const std::string& text);
    void accept_alert();
    void dismiss_alert();
    void screenshot(const std::string& png_path);

  private:
    Record command(const std::string& method, const std::string& path, const Record& body = Record::object());
    std::string element(const std::string& css);
    pid_t driver_ = -1;
    int port_ = 0;
    std::string session_;
    std::unique_ptr<httplib::Client> http_;
};

}  // namespace varokan::testing
