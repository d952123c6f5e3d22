// Publishing the customers' bonus balances to the customer bonus page of the maker's site,
// from the computer that holds the database: the send the web bonus timer runs every ten
// minutes and the bonus settings page forces when its switch changes, and the outcome
// recorded in the meta keys `bonus_web_last` (time of the last success) and `bonus_web_err`
// (time and text of the last failure, cleared by a success).
//
// A send builds the list on the window thread (`bonus_web_payload`), skips it when it is
// unchanged since the last success of this run and that success is under 6 hours old,
// and hands it to a worker that only does the network exchange. A poll every 700 ms picks
// the outcome up. At most one send is in flight: the busy mark lasts from the start until
// the poll has recorded the outcome, also when no worker could be started.
//
// Window thread only (the worker touches neither the store nor this object).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/background/background_work.h"
#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

class BonusWebPublisher {
  public:
    using Done = std::function<void(bool ok, const std::string& text)>;
    using Sender = std::function<std::pair<bool, std::string>(const Record& payload,
                                                              const std::string& app,
                                                              const std::string& shop)>;
    using JobStarter = std::function<std::shared_ptr<BackgroundJob>(BackgroundJob::Work)>;

    struct Host {
        // The window's store now: only a database store of this computer that is not the
        // demo shop publishes.
        std::function<StoreInterface*()> store;
        // Runs `fn` on the window thread `ms` later.
        std::function<void(int ms, std::function<void()> fn)> schedule;
        // The network exchange, run on the worker; the maker site's bonus upload when empty.
        Sender send;
        // Starts the worker; a BackgroundJob when empty.
        JobStarter start;
    };

    static constexpr int POLL_MS = 700;
    static constexpr int64_t RESEND_AFTER_S = 21600;  // an unchanged list again after 6 h

    explicit BonusWebPublisher(Host host);

    // `force` skips the change test; `off` sends an empty row list and skips the switch
    // test; `on_done` gets the outcome on the window thread, only for a send that started.
    void _bonus_web_send(bool force = false, bool off = false, Done on_done = {});

    bool busy() const { return busy_; }
    const std::optional<std::string>& last_signature() const { return sig_; }

    // The signature of a payload: SHA-256, lower-case hex, of its JSON with sorted keys.
    static std::string signature(const Record& payload);

  private:
    Host host_;
    bool busy_ = false;                 // _bw_busy
    std::optional<std::string> sig_;    // _bw_sig: the last list sent successfully this run
    void poll(std::shared_ptr<BackgroundJob> job, StoreInterface* store, std::string sig, Done done);
    void finish(StoreInterface* store, bool ok, const std::string& text, const std::string& sig,
                const Done& done);
};

}  // namespace varokan::app
