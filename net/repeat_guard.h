// Answers a repeated request id with the first answer instead of running the request again:
// a client that did not hear the answer to a write sends the same id once more.
//
// Threads: any thread: the request threads share one guard, guarded by a mutex; a repeat waits
// on its own thread for the first to finish.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "store/record.h"

namespace varokan::net {

class RepeatGuard {
  public:
    // Work gives its answer and whether it is the request's answer for good: false when
    // the request did not run at all (withdrawn before it started), so a repeat may run it.
    using Work = std::function<std::pair<Record, bool>()>;

    explicit RepeatGuard(size_t capacity = 5000) : capacity_(capacity) {}

    // Runs `work` for the first request of `key`; a repeat, also one that arrives while the
    // first still runs, waits for it and gets its answer. The newest `capacity` answers
    // are kept.
    Record answer_once(const std::string& key, const Work& work);

  private:
    struct Slot;
    std::shared_ptr<Slot> claim(const std::string& key, bool& first);
    void settle(const std::string& key, const std::shared_ptr<Slot>& slot, Record answer, bool keep);

    size_t capacity_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Slot>> slots_;
    std::deque<std::string> order_;
};

}  // namespace varokan::net
