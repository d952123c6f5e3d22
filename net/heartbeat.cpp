#include "net/heartbeat.h"

#include <utility>

#include "net/client_store.h"
#include "net/lan_link.h"

namespace varokan::net {

namespace {

// Runs a step whose failure the heartbeat leaves to the next beat.
template <class Fn>
void quietly(const Fn& fn) noexcept {
    if (!fn) return;
    try {
        fn();
    } catch (...) {
    }
}

// Clears the sending mark however the sending ends.
class FlushTurn {
  public:
    explicit FlushTurn(std::atomic<bool>& flag) : flag_(flag) {}
    ~FlushTurn() { flag_.store(false); }
    FlushTurn(const FlushTurn&) = delete;
    FlushTurn& operator=(const FlushTurn&) = delete;

  private:
    std::atomic<bool>& flag_;
};

}  // namespace

Record hello_request(const std::string& terminal, const std::string& user, int64_t pending,
                     int64_t failed, const std::function<Records()>& failed_ops) {
    Record errors = Record::array();
    if (failed != 0 && failed_ops) {
        const Records ops = failed_ops();
        for (size_t i = 0; i < ops.size() && i < HELLO_ERRORS_MAX; ++i) errors.push_back(ops[i]);
    }
    return Record{{"kind", kinds::HELLO},
                  {"info",
                   {{"name", terminal},
                    {"pending", pending},
                    {"failed", failed},
                    {"user", user},
                    {"errors", std::move(errors)}}}};
}

Heartbeat::Heartbeat(HeartbeatHooks hooks, HeartbeatTimes times)
    : hooks_(std::move(hooks)), times_(times) {
    thread_ = std::thread([this] { run(); });
}

Heartbeat::~Heartbeat() {
    stop();
    // Only when destroyed by one of its own steps, which its store must not do.
    if (thread_.joinable()) thread_.detach();
}

void Heartbeat::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Stopped from one of its own steps, the loop ends when that step returns.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

bool Heartbeat::flush() {
    bool idle = false;
    if (!flushing_.compare_exchange_strong(idle, true)) return false;
    FlushTurn turn(flushing_);
    if (hooks_.flush) hooks_.flush();
    return true;
}

void Heartbeat::end_first_warming() {
    {
        std::lock_guard lock(mutex_);
        if (first_warming_done_) return;
        first_warming_done_ = true;
    }
    wake_.notify_all();
}

void Heartbeat::wait_warmings() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] {
        return stopping_ || (first_warming_done_ && !warm_asked_ && !warming_);
    });
}

void Heartbeat::set_warming(bool on) {
    {
        std::lock_guard lock(mutex_);
        warming_ = on;
    }
    wake_.notify_all();
}

void Heartbeat::warm_now() {
    {
        std::lock_guard lock(mutex_);
        warm_asked_ = true;
    }
    wake_.notify_all();
}

bool Heartbeat::take_warm_request() {
    std::lock_guard lock(mutex_);
    return std::exchange(warm_asked_, false);
}

bool Heartbeat::pause(std::chrono::milliseconds d) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, d, [&] { return stopping_ || warm_asked_; });
    return !stopping_;
}

bool Heartbeat::is_offline() const { return hooks_.offline && hooks_.offline(); }

void Heartbeat::run() {
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> warmed;
    for (;;) {
        const bool asked = take_warm_request();
        if (!is_offline() && (asked || !warmed || Clock::now() - *warmed > times_.warm_every)) {
            // The hour counts from the start of the warming.
            warmed = Clock::now();
            set_warming(true);
            quietly(hooks_.warm);
            // What a login let the till read is kept at once, not a beat later, and the rows
            // queued meanwhile go now that there is a session to replay them in.
            if (asked) {
                quietly(hooks_.save_reads);
                if (!is_offline()) quietly(std::function<void()>([this] { flush(); }));
            }
            set_warming(false);
        }
        end_first_warming();
        if (!pause(is_offline() ? times_.offline_wait : times_.online_wait)) return;
        // A warming asked for goes first; the beat's own steps follow at their next turn.
        {
            std::lock_guard lock(mutex_);
            if (warm_asked_) continue;
        }
        maybe_search();
        report();
        quietly(hooks_.save_reads);
    }
}

void Heartbeat::maybe_search() {
    if (!is_offline() || !hooks_.search || !hooks_.offline_since) return;
    try {
        const std::optional<WallTime> since = hooks_.offline_since();
        if (!since) return;
        const WallTime now = std::chrono::system_clock::now();
        const std::optional<WallTime> last = hooks_.last_search ? hooks_.last_search() : std::nullopt;
        if (last && now - *last <= times_.search_every) return;
        if (now - *since <= times_.search_after) return;
        hooks_.search();
    } catch (...) {
    }
}

void Heartbeat::report() {
    if (!hooks_.send) return;
    try {
        const auto [pending, failed] = hooks_.counts ? hooks_.counts() : std::pair<int64_t, int64_t>{};
        const Record hello =
            hello_request(hooks_.terminal ? hooks_.terminal() : "Kassa",
                          hooks_.user ? hooks_.user() : "", pending, failed, hooks_.failed);
        const bool was_offline = is_offline();
        try {
            hooks_.send(hello);
        } catch (const ServerUnavailable&) {
            throw;
        } catch (...) {
            // An error reply is an answer all the same: the server is back.
            if (was_offline && hooks_.link_back) hooks_.link_back();
            throw;
        }
        if (was_offline && hooks_.link_back) hooks_.link_back();
        if (pending != 0 && !is_offline()) flush();
    } catch (...) {
    }
}

}  // namespace varokan::net
