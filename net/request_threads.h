// The request threads of the LAN server: a connection is served by a thread of its own from
// the moment it is accepted, threads being made as connections need them, up to a ceiling.
//
// A fixed set of threads lets a few hundred connections that each stay within their time
// limits (a body that trickles, a connection left idle) keep a till's request waiting
// behind them for all of those limits; with threads made on demand the till is served at
// once, and the ceiling still bounds what any number of connections can take.
//
// Threads: any thread; the pool's state is guarded by a mutex.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace varokan::net {

class RequestThreads : public httplib::TaskQueue {
  public:
    // At most `most` threads; work beyond them waits for the first that is free.
    explicit RequestThreads(size_t most);
    ~RequestThreads() override;

    // Runs `fn` on a free thread, a new one when none is free and the ceiling allows.
    void enqueue(std::function<void()> fn) override;
    // Runs the work already given, then ends and joins every thread.
    void shutdown() override;

    size_t threads() const;

  private:
    void serve();

    const size_t most_;
    mutable std::mutex mutex_;
    std::condition_variable work_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;
    bool ending_ = false;
};

}  // namespace varokan::net
