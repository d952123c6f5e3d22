// Hands store work from network threads to the window thread, which owns the store and its
// database connection, and lets the calling thread wait for the result.
//
// Threads: `call` on any thread but the window thread, which runs the work handed to it by
// `post` (that callable must be safe on any thread); each job's state is guarded by its own
// mutex.
#pragma once

#include <functional>
#include <stdexcept>

#include "store/record.h"

namespace varokan::net {

// The window thread did not take the work up within the caller's limit. The work was
// withdrawn: it never runs afterwards.
class InvokerTimeout : public std::runtime_error {
  public:
    InvokerTimeout() : std::runtime_error("Server məşğuldur") {}
    static constexpr const char* kind() { return "TimeoutError"; }
};

class MainThreadInvoker {
  public:
    // `post` hands a callable to the window thread, which runs it there later (the window
    // polls a queue on its own timer); it must be safe to call from any thread.
    using Post = std::function<void(std::function<void()>)>;
    using Work = std::function<Record()>;

    explicit MainThreadInvoker(Post post);

    // Runs `work` on the window thread and gives its result, or raises what it raised.
    // When the window thread has not started the work within `timeout_s` seconds, the work
    // is withdrawn and InvokerTimeout raised; work already started is waited for, so the
    // caller never hears "busy" about work that ran. Never call it on the window thread.
    Record call(Work work, double timeout_s = 60);

  private:
    Post post_;
};

}  // namespace varokan::net
