// Opening a web page, or a page this program wrote, in the user's browser.
//
// Threads: any thread; it only starts the desktop's opener, waits for nothing and keeps no
// state.
#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace varokan::platform {

// What became of a page handed to the desktop's opener: the opener still at work, done
// with the page, or failed (it could not start, or ended with an error, as xdg-open does
// on a computer with no program for the page). Read and set from any thread.
class PageOpening {
  public:
    enum class State { Working, Opened, Failed };
    explicit PageOpening(State state = State::Working) : state_(state) {}
    State state() const { return state_.load(); }
    void finish(bool ok) { state_.store(ok ? State::Opened : State::Failed); }

  private:
    std::atomic<State> state_;
};

// Hands an http or https address to the desktop's browser and returns at once. Any other
// text (a file path, another scheme, control characters) is refused: false, nothing runs.
bool open_url(const std::string& url);

// Whether `url` is an address open_url hands on.
bool is_web_address(const std::string& url);

// Hands a link of an application's own scheme ("whatsapp://send?...") to the program the
// desktop has registered for that scheme and returns once it is started. False, and nothing
// runs, when no program is registered (asked of the desktop within a second), when it cannot
// be started, or for a link that is not an application's (a web or file address, a scheme
// that is no plain word, blanks or control characters).
bool open_app_link(const std::string& url);

// Whether `url` is a link open_app_link hands on, and its scheme.
bool is_app_link(const std::string& url);
std::string link_scheme(const std::string& url);

// The file URL of an absolute path: "file://" and the path with every byte outside the
// unreserved characters and "/" percent-encoded. Empty for a path that is not absolute.
std::string file_url(const std::string& path);

// Hands a page the program wrote to the desktop's opener as its file URL and returns at
// once. Refused (false, nothing runs) unless `path` is absolute and names a regular file
// itself, not through a symbolic link; false too when the opener cannot be started.
bool open_local_page(const std::string& path);
// The same, with the opener's outcome to watch: Failed at once for a refused page or an
// opener that cannot start, else Working until the opener ends (Opened when it ends well).
std::shared_ptr<PageOpening> open_local_page_watched(const std::string& path);
// Hands a folder to the desktop's opener (its file manager) as its file URL and returns at
// once. Refused (false, nothing runs) unless `path` is absolute and names a folder itself,
// not through a symbolic link; false too when the opener cannot be started.
bool open_local_folder(const std::string& path);

// Hands a folder to the desktop's file browser and returns at once. Refused (false, nothing
// runs) unless `path` is absolute and names a folder itself, not through a symbolic link.
bool open_local_folder(const std::string& path);

// The same facility as the window reaches it (tests put a fake in that records the
// addresses and pages). The system's one answers with open_url and open_local_page above.
class Browser {
  public:
    virtual ~Browser() = default;
    virtual bool open_url(const std::string& url) = 0;
    virtual bool open_local_page(const std::string& path) = 0;
    // An application's own link; by default none is registered.
    virtual bool open_app_link(const std::string& url) {
        (void)url;
        return false;
    }
    // The page with its opener's outcome to watch; by default what open_local_page
    // answers, known at once.
    virtual std::shared_ptr<PageOpening> open_local_page_watched(const std::string& path) {
        return std::make_shared<PageOpening>(open_local_page(path) ? PageOpening::State::Opened
                                                                   : PageOpening::State::Failed);
    }
};

}  // namespace varokan::platform
