// A LAN client store's background heartbeat: every few seconds it reports this till to the
// server with a "hello" (till name, user, offline queue and its first failed operations),
// notices the server's return while offline, looks for a moved server, sends the queued
// operations and saves the read cache. It never touches the window thread: everything it
// does goes through the store's callbacks, on its own thread. Destroying it stops it.
//
// Threads: made and destroyed on the store's thread (destroying waits for the heartbeat's
// thread); the hooks run on the heartbeat's thread. `flush` waits for the server, so it is kept
// off the window thread; `warm_now` may be called on any thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "net/client_product_cache.h"
#include "store/record.h"

namespace varokan::net {

using WallTime = std::chrono::system_clock::time_point;

// What the heartbeat reads of its store and asks of it, each at the moment of use. An empty
// member skips its step (and reads as online, no queue, no name).
struct HeartbeatHooks {
    LanSend send;                                          // the quick request of the link
    std::function<bool()> offline;
    std::function<std::optional<WallTime>()> offline_since;
    std::function<std::optional<WallTime>()> last_search;  // start of the last search, if any
    std::function<void()> search;                          // looks for the server elsewhere
    std::function<std::string()> terminal;                 // the till name
    std::function<std::string()> user;                     // the signed-in user's name
    std::function<std::pair<int64_t, int64_t>()> counts;   // queued, and failed of them
    std::function<Records()> failed;                       // failed queued operations, in order
    std::function<void()> link_back;                       // the server answered while offline
    std::function<void()> flush;                           // sends the queued operations
    std::function<void()> warm;                            // refills the read cache
    std::function<void()> save_reads;                      // saves the read cache if it changed
};

struct HeartbeatTimes {
    std::chrono::milliseconds online_wait{10000};
    std::chrono::milliseconds offline_wait{4000};
    // A moved server is looked for after this long offline, and no more often than the next.
    std::chrono::milliseconds search_after{15000};
    std::chrono::milliseconds search_every{30000};
    std::chrono::milliseconds warm_every{3600000};
};

// At most this many failed operations travel with one hello.
inline constexpr size_t HELLO_ERRORS_MAX = 20;

// The "hello" request of a till; `failed_ops` is read only when `failed` is not zero.
Record hello_request(const std::string& terminal, const std::string& user, int64_t pending,
                     int64_t failed, const std::function<Records()>& failed_ops);

class Heartbeat {
  public:
    // Starts the thread; the first beat warms the read cache at once when online.
    explicit Heartbeat(HeartbeatHooks hooks, HeartbeatTimes times = {});
    // Stops the thread and waits for it: a hello under way ends within the link's short
    // time limit. The store keeps its heartbeat as its last member, so it stops first.
    ~Heartbeat();
    Heartbeat(const Heartbeat&) = delete;
    Heartbeat& operator=(const Heartbeat&) = delete;

    void stop();

    // Sends the queued operations unless a sending already runs (from the heartbeat or
    // another thread of the store): then returns false at once. Errors pass to the caller.
    bool flush();

    // Returns once the first beat's warming of the read cache has ended (or was passed
    // over, the store being offline) and no warming runs or is asked for, or the heartbeat
    // stopped.
    void wait_warmings();

    // Asks for a warming of the read cache at the next turn of the loop, at once (a login
    // lets the server answer the reads that need a session), followed by a sending of the
    // queued operations; passed over while offline.
    void warm_now();

  private:
    void run();
    // Waits `d` or until stopped; false when stopped.
    bool pause(std::chrono::milliseconds d);
    bool is_offline() const;
    void maybe_search();
    void report();
    void end_first_warming();
    void set_warming(bool on);
    // True once after warm_now was called.
    bool take_warm_request();

    HeartbeatHooks hooks_;
    HeartbeatTimes times_;
    std::atomic<bool> flushing_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool first_warming_done_ = false;
    bool warm_asked_ = false;
    bool warming_ = false;
    std::thread thread_;
};

}  // namespace varokan::net
