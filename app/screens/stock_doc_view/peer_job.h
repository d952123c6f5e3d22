// One piece of work with another shop's server, off the window thread and within a time
// limit: a worker thread opens the connection, signs the user in there, and waits; the
// window thread, told that the other shop answers, decides what to send (it may write in
// this shop's store first, knowing that the other shop is there); the worker then runs the
// work on its connection and closes it. The window never waits: a timer polls the worker
// and hands the outcome to the window thread.
//
// The connection belongs to the worker from its opening to its closing, whatever way the
// work ends, also when the window stopped waiting for it.
//
// Window thread only (the work runs on the worker).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/lifecycle/peer_connector.h"
#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

class PeerJob {
  public:
    static constexpr int POLL_MS = 50;
    // How long the window waits for the connection, and then for the work.
    static inline int limit_ms = 20000;

    // Window thread, once the other shop answered and the user is signed in there: the
    // work's input, or none to stop (the worker closes the connection unused).
    using Ready = std::function<std::optional<Record>()>;
    // Worker thread: the work on the connection. It may throw.
    using Work = std::function<Record(StoreInterface& there, const Record& input)>;
    // Worker thread, after the sign-in and before the window is told: a question that
    // writes nothing and throws PermissionError when the user there may not do the work.
    using Check = std::function<void(StoreInterface& there)>;
    // Window thread: the outcome. One of
    //   {"unreachable": text}  the connection could not be opened (nothing done there);
    //   {"login": text}        that shop refused the user (nothing done there);
    //   {"rights": text}       the check was refused for the user's rights (nothing done);
    //   {"unchecked": text}    the check failed otherwise (nothing done);
    //   {"no_answer": true}    no connection within the limit (nothing done there);
    //   {"stopped": true}      `ready` gave none;
    //   {"late": true}         the work gave no answer within the limit (it may have run);
    //   {"err": text}          the work threw;
    //   else the work's value.
    using Done = std::function<void(const Record& outcome)>;

    // `username` and `password` sign in at the other shop (the password is kept only until
    // the worker has used it); `check` may be empty.
    static void start(PeerConnector connect, std::string username, std::string password, Ready ready,
                      Work work, Done done, Check check = {});
};

}  // namespace varokan::app
