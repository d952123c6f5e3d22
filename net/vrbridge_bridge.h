// The phone app's bridge through the maker's relay: one background thread ("vr-bridge")
// that pulls what the paired phones sent, books it in the store for each phone's employee,
// and pushes the replies and the snapshots (the catalogue) back, sealed for each phone under
// that phone's own key.
//
// Pairing: an administrator asks for a pairing text for an employee; it carries a one-time
// code and a fresh key made for that one phone. The relay learns only the code's digest; the
// phone's join is sealed under the key, which binds the phone to that employee. Removing a
// phone drops it at the relay and forgets its key, so it reads nothing more and nothing it
// sends is accepted.
//
// Every message acts as the employee bound at pairing, whose user record and rights are
// read afresh for each message (an inactive user is refused); names in the message count
// for nothing. Replays add nothing: a sale's id comes from the message's id, a receipt's
// client id likewise, a count's id is kept once handled.
//
// Threads: the bridge thread makes every relay call, with time limits, and hands all store
// work to the window thread through the invoker; `new_pair` and `revoke` run on a worker
// thread (they call the relay too); `handle_msg` on the window thread; the state readers
// on any thread, each reading one whole value under the lock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "net/vrbridge.h"
#include "net/vrbridge_relay.h"
#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::net {

class MainThreadInvoker;

class MobileBridge {
  public:
    // After a pull that brought stock counts: ("counts", their number), on the window thread.
    using OnEvent = std::function<void(const std::string& kind, int n)>;

    static constexpr double POLL_S = 3;          // between cycles
    static constexpr double RETRY_S = 15;        // after a failed cycle
    static constexpr double SNAPSHOT_S = 600;    // a snapshot is pushed again at least this often
    // A changed catalogue waits this long after the last push of it to a phone: a shop that
    // sells all the time moves the product list on with every sale.
    static constexpr double CATALOGUE_GAP_S = 30;
    static constexpr double PAIR_VALID_S = 1800; // a pairing text is good for this long
    static constexpr double STORE_WAIT_S = 60;   // the most the bridge waits for the window

    // Made on the window thread; `url` empty: the store's "mb_url", else the maker's relay.
    MobileBridge(StoreInterface& store, MainThreadInvoker& invoker, std::string url = "",
                 OnEvent on_event = {});
    // Stops the thread and waits for it; never on the window thread while the bridge may
    // wait for it (the window keeps serving its queue meanwhile, see lan_server_start.h).
    ~MobileBridge();
    MobileBridge(const MobileBridge&) = delete;
    MobileBridge& operator=(const MobileBridge&) = delete;

    // Starts the loop; nothing while it runs.
    void start();
    // Tells the loop to end, cuts a relay call under way and wakes it; store work the
    // thread asks for from now on is refused. Does not wait.
    void stop();
    bool running() const;
    // Every snapshot is due again; wakes the loop. No network work here.
    void push_now();

    // A pairing text for the active employee `username` (administrators only): compact
    // JSON {v, u, s, c, k, n}. Raises with the message to show; nothing kept then.
    std::string new_pair(const std::string& username);
    // Drops the phone at the relay, then forgets it (administrators only). Raises with the
    // message to show when the relay refuses; the phone stays paired then.
    void revoke(const std::string& dev);

    double last_ok() const;
    std::string last_error() const;
    Records devs_online() const;
    const std::string& url() const { return url_; }
    // Packets the bridge did not accept: from an unpaired phone or not opening under its key.
    int refused() const { return refused_; }

    // One exchange cycle on the calling thread (never the window thread): the loop's work.
    void cycle();
    // One opened message of paired device `dev`; the reply for the phone. Window thread.
    Record handle_msg(const std::string& dev, const Record& msg);

    // Shorter waits for tests.
    void set_periods(double poll_s, double retry_s, double catalogue_gap_s = CATALOGUE_GAP_S);

  private:
    struct Pending {
        std::string username, key;
        double until = 0;
    };

    StoreInterface& store_;
    MainThreadInvoker& invoker_;
    std::string url_;
    OnEvent on_event_;
    vrbridge::RelayExchange relay_;

    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex m_;
    std::condition_variable wake_cv_;
    bool wake_ = false;
    double poll_s_ = POLL_S, retry_s_ = RETRY_S, gap_s_ = CATALOGUE_GAP_S;
    double last_ok_ = 0;
    std::string last_error_;
    Records online_;
    std::map<std::string, Pending> pending_;  // by the code's digest
    std::map<std::string, std::pair<std::string, double>> pushed_;  // dev -> (version, when)
    std::atomic<int> refused_{0};

    // Bridge thread only.
    Record acks_ = Record::array();
    Record outbox_ = Record::array();
    std::mutex login_m_;  // one registration at a time

    void loop();
    void wait(double seconds);
    void wake();
    Record on_window(const std::function<Record()>& work);
    vrbridge::RelayLogin ensure_login(vrbridge::RelayExchange& relay);
    void check_admin();
    Record handle_packet(const std::string& shop, const Record& packet);
    Record join_packet(const std::string& shop, const Record& packet);
    void push_due(const vrbridge::RelayLogin& login);
    void record_outcome(const std::string& error);
};

}  // namespace varokan::net
