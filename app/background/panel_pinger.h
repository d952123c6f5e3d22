// One exchange of the maker panel's ping at a time: the payload is read on the window
// thread, a worker does only the network exchange (net/panel_ping.h), and a poll every
// 500 ms hands a present reply to the store (`panel_apply_response`), then refreshes the
// update notices. The reply is stored only into the store the payload came from: when the
// demo shop took its place meanwhile, the reply is dropped.
//
// Window thread only (the worker touches neither the store nor this object).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/background/background_work.h"
#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

class PanelPinger {
  public:
    using Exchange =
        std::function<std::optional<Record>(const std::string& body, const std::string& agent)>;
    using JobStarter = std::function<std::shared_ptr<BackgroundJob>(BackgroundJob::Work)>;
    struct Host {
        // The window's store now; only a database of this computer pings.
        std::function<StoreInterface*()> store;
        // Runs `fn` on the window thread `ms` later.
        std::function<void(int ms, std::function<void()> fn)> schedule;
        // After a present reply was stored: the dashboard's chat button (may be empty).
        std::function<void()> chat_paint;
        // After a present reply: the update notice of the signed-in user, or the login
        // panel's notice when nobody is signed in.
        std::function<void()> notices;
        // The network exchange on the worker; the maker site's ping when empty.
        Exchange exchange;
        // Starts the worker; a BackgroundJob when empty.
        JobStarter start;
    };
    static constexpr int POLL_MS = 500;

    explicit PanelPinger(Host host);
    // Starts one exchange unless one is in flight or the store is no database of this
    // computer. Raises what reading the payload raises; nothing is sent then.
    void send();
    bool busy() const { return busy_; }

    // Whether a parsed reply counts as one: null, false, 0, "", [] and {} do not.
    static bool present(const Record& reply);

  private:
    Host host_;
    bool busy_ = false;
    void poll(std::shared_ptr<BackgroundJob> job, StoreInterface* store);
    void take(StoreInterface* store, const Record& reply);
};

}  // namespace varokan::app
