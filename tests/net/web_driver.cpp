/*
 * Runs chromedriver as a child process on a free loopback port and talks to it in JSON over HTTP.
 * The constructor starts the process, waits until it answers and opens a browser session; the
 * session id it keeps is then put in front of the commands' paths. The public calls are thin
 * wrappers that go through command(), which turns a missing answer or an error status into an
 * exception. Elements are not kept between calls: a click or typing looks its element up by CSS
 * selector first. The destructor ends the session before the process that serves it.
 */
#include "tests/net/web_driver.h"

#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "store/digest.h"
#include "tests/net/loopback_server.h"

extern char** environ;

namespace varokan::testing {

namespace {

// Gives the full path of the first executable match in PATH, or "" when there is none. An empty
// entry stands for the current folder: "/usr/bin::/bin" tries /usr/bin, then ".", then /bin.
std::string on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The <= lets a trailing colon count as one last empty entry: for "/bin:" start becomes 5, the
    // length of the string, and "." is still tried.
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string full = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(full.c_str(), X_OK) == 0) return full;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return "";
}

std::string browser_binary() {
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
        const std::string found = on_path(name);
        if (!found.empty()) return found;
    }
    return "";
}

// The WebDriver standard fixes this key; the id of a found element comes back under it.
constexpr const char* ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf";

}  // namespace

bool WebDriver::available() { return !browser_binary().empty() && !on_path("chromedriver").empty(); }

WebDriver::WebDriver(const std::string& profile) {
    port_ = free_port_with_next();
    const std::string exe = on_path("chromedriver");
    const std::string port_arg = "--port=" + std::to_string(port_);
    // The array points into exe and port_arg, so both must live until the spawn has returned. The
    // closing nullptr marks its end.
    char* argv[] = {const_cast<char*>(exe.c_str()), const_cast<char*>(port_arg.c_str()), nullptr};
    // posix_spawn does not search PATH, hence the full path from on_path(). It returns an error
    // number, with 0 for success.
    if (posix_spawn(&driver_, exe.c_str(), nullptr, nullptr, argv, environ) != 0)
        throw std::runtime_error("chromedriver did not start");
    http_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    http_->set_read_timeout(60);
    // Up to 200 tries with 50 ms between them give chromedriver about ten seconds to listen. If it
    // never does, the loop just ends and the session request below throws.
    for (int i = 0; i < 200; ++i) {
        if (auto r = http_->Get("/status"); r && r->status == 200) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::filesystem::create_directories(profile);
    Record args = Record::array();
    for (const std::string& a : {std::string("--headless=new"), std::string("--no-sandbox"),
                                 std::string("--disable-gpu"), std::string("--disable-dev-shm-usage"),
                                 std::string("--window-size=412,915"), "--user-data-dir=" + profile})
        args.push_back(a);
    Record options{{"binary", browser_binary()}, {"args", args}};
    // With "ignore" an open alert or prompt stays on the page until a test answers it. The
    // standard's default would close it on the next command, and alert_text() or answer_prompt()
    // would find nothing.
    Record caps{{"capabilities", Record{{"alwaysMatch", Record{{"browserName", "chrome"},
                                                                  {"goog:chromeOptions", options},
                                                                  {"unhandledPromptBehavior", "ignore"}}}}}};
    const Record reply = command("POST", "/session", caps);
    session_ = field(member(reply, "value"), "sessionId");
    if (session_.empty()) throw std::runtime_error("no WebDriver session: " + reply.dump());
}

WebDriver::~WebDriver() {
    // The session goes first, while chromedriver is still there to close the browser.
    if (!session_.empty()) http_->Delete("/session/" + session_);
    // The check also keeps the initial -1 away from kill(), where it would mean every process this
    // user may signal.
    if (driver_ > 0) {
        ::kill(driver_, SIGTERM);
        int status = 0;
        ::waitpid(driver_, &status, 0);
    }
}

Record WebDriver::command(const std::string& method, const std::string& path, const Record& body) {
    // With a session open, "/url" becomes "/session/<id>/url". The request that opens the session
    // goes out as it stands.
    const std::string full = session_.empty() || path.rfind("/session", 0) == 0 ? path : "/session/" + session_ + path;
    auto r = method == "GET" ? http_->Get(full) : http_->Post(full, body.dump(), "application/json");
    if (!r) throw std::runtime_error("WebDriver did not answer: " + full);
    Record reply = Record::parse(r->body, nullptr, false);
    // Asking for the text of a box when none is open is answered with an error status. That reply
    // is let through so that alert_text() can give "". The start of the body goes into the
    // exception's text, which click() searches.
    if (r->status != 200 && path != "/alert/text")
        throw std::runtime_error("WebDriver " + full + ": " + r->body.substr(0, 400));
    return reply;
}

void WebDriver::go(const std::string& url) { command("POST", "/url", Record{{"url", url}}); }

Record WebDriver::run(const std::string& script, const Record& args) {
    return member(command("POST", "/execute/sync", Record{{"script", script}, {"args", args}}), "value");
}

bool WebDriver::wait_for(const std::string& condition, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (std::chrono::steady_clock::now() < end) {
        // A failed script counts as "not yet", for instance while a page is loading. A condition
        // with a syntax error therefore does not throw either: it ends as false when the time is
        // up.
        try {
            if (run("return !!(" + condition + ");").get<bool>()) return true;
        } catch (const std::exception&) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// A selector that matches nothing is an error status, so command() throws and no empty id is used
// in a path.
std::string WebDriver::element(const std::string& css) {
    const Record found = command("POST", "/element", Record{{"using", "css selector"}, {"value", css}});
    return field(member(found, "value"), ELEMENT_KEY);
}

// A page that redraws between the look-up and the click leaves a stale element: look it up again.
void WebDriver::click(const std::string& css) {
    for (int tries = 1;; ++tries) {
        try {
            command("POST", "/element/" + element(css) + "/click");
            return;
        } catch (const std::runtime_error& e) {
            // Only a stale element is worth another look-up; other errors go straight to the test.
            // The twentieth failure is thrown too, after 19 pauses of 50 ms, about a second.
            if (tries >= 20 || std::string(e.what()).find("stale element") == std::string::npos) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

void WebDriver::type(const std::string& css, const std::string& text) {
    std::string keys;
    // The three bytes are U+E007, the WebDriver code for the Enter key. Other bytes are copied in
    // order, so letters of several UTF-8 bytes stay whole.
    for (char c : text) keys += c == '\n' ? std::string("\xee\x80\x87") : std::string(1, c);
    command("POST", "/element/" + element(css) + "/value", Record{{"text", keys}});
}

std::string WebDriver::alert_text() {
    // With no box open the value is an error object and not a string, which gives the empty text.
    const Record v = member(command("GET", "/alert/text"), "value");
    return v.is_string() ? v.get<std::string>() : "";
}

void WebDriver::answer_prompt(const std::string& text) {
    // The text must be in the prompt before it is accepted, since accepting closes it.
    command("POST", "/alert/text", Record{{"text", text}});
    accept_alert();
}

void WebDriver::accept_alert() { command("POST", "/alert/accept"); }

void WebDriver::dismiss_alert() { command("POST", "/alert/dismiss"); }

void WebDriver::screenshot(const std::string& png_path) {
    const std::string b64 = field(command("GET", "/screenshot"), "value");
    // A picture that does not decode leaves an empty file and does not fail the test.
    std::ofstream(png_path, std::ios::binary) << base64_decode(b64).value_or("");
}

}  // namespace varokan::testing
