// The support chat's service client and its unread-replies check, one per main window.
//
// `call` sends one chat request on a worker of its own and hands the reply record to `done`
// on the window thread through a 300 ms poll; every failure arrives as {"error": text}. The
// request, the token and the shop name are read on the window thread before the worker
// starts; the worker touches only the request and the network. In the demo shop nothing is
// sent and `done` runs at once.
//
// `poll` starts the check (once: a second call while it runs does nothing): 20 s later and
// then every 120 s, while somebody is signed in, an administrator on a computer that has
// written to support and whose chat window is closed asks how many replies wait, stores the
// count under meta "chat_unread" and repaints the dashboard's chat button.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/background/background_work.h"
#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

class ChatService {
  public:
    using Done = std::function<void(const Record& reply)>;
    using Exchange = std::function<Record(const Record& request, const std::string& agent)>;
    using JobStarter = std::function<std::shared_ptr<BackgroundJob>(BackgroundJob::Work)>;
    struct Host {
        std::function<StoreInterface*()> store;  // the window's store now (may be null)
        std::function<void(int ms, std::function<void()> fn)> schedule;
        std::function<bool()> is_demo;
        std::function<bool()> signed_in;
        std::function<bool()> is_admin;
        std::function<void()> chat_paint;        // the dashboard's chat button; may be empty
        Exchange exchange;                       // net::chat_exchange when empty
        JobStarter start;                        // a BackgroundJob when empty
    };
    static constexpr int CALL_POLL_MS = 300;
    static constexpr int FIRST_TICK_MS = 20000;
    static constexpr int TICK_MS = 120000;

    explicit ChatService(Host host);

    void call(const Record& payload, Done done);
    // This computer's chat token, made and stored first when the stored one is shorter
    // than 32 characters.
    std::string token();
    // Whether this computer has made a chat request (it has a token then).
    bool has_token() const;
    void poll();
    bool polling() const { return poll_on_; }
    // The stored unread count, never below 0.
    int64_t unread() const;
    // The chat window exists (it keeps the count itself meanwhile).
    void set_window_open(bool open) { window_open_ = open; }
    // The chat window's life flag: the window counts as open while the flag lives and holds
    // true, so a window that ends in any way (also with the main window) is closed here
    // without calling back into a window being torn down.
    void watch_window(std::weak_ptr<bool> alive) { window_alive_ = std::move(alive); }
    bool window_open() const {
        if (window_open_) return true;
        const std::shared_ptr<bool> alive = window_alive_.lock();
        return alive && *alive;
    }

  private:
    Host host_;
    bool poll_on_ = false;
    bool window_open_ = false;
    std::weak_ptr<bool> window_alive_;
    void wait(std::shared_ptr<BackgroundJob> job, Done done);
    void tick();
    void take_count(const Record& reply);
    std::string meta(const std::string& key) const;
};

}  // namespace varokan::app
