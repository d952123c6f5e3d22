// Stock in the shop's other stores (branches): whom this computer asks, the question on a
// worker thread with a time limit, and one store's answer as a line of text. The price check
// (F3) and the product list's stock window both ask through here.
//
// Each store is asked directly when this computer lists stores of its own (its network
// file's "branch_peers", then a network till's other shops); a network till that lists none
// asks its server, which asks the stores it lists, inside the session of the user logged in
// on the till. A store is proven to with this computer's pairing with it, never a join code.
//
// Window thread, except the asking itself (`BranchAsk`), which runs on a worker thread and
// touches no widget and no store.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

class AppContext;

// Asks the stores `peers` (empty: this computer's server) for the product `query`
// {barcode, name, mode}; one answer {name, ok, items, err} per store, in the peers' order.
// Runs on a worker thread; it may raise, which the lookup turns into a "Server" failure.
using BranchAsk = std::function<Records(const Records& peers, const Record& query)>;

// Whether the lookup is switched on in this shop: meta `branch_stock` is "1"; false when it
// cannot be read.
bool branch_stock_on(AppContext& ctx);

// The stores this computer asks itself: the network file's `branch_peers` with a host, then
// a network till's other shops not yet among them; every entry of the server `store` works
// with is left out. A store is told by its address and port.
Records branch_peers_of(StoreInterface* store);

// The stores are asked through this computer's server when it lists none itself and works
// with a server.
bool branch_via_server(const Records& peers, StoreInterface* store);

// The real asking for `store` (the open store of the window): direct questions with this
// computer's pairings, or one "branchq" to its server within 15 s.
BranchAsk lan_branch_ask(StoreInterface* store);

// One store's answer as one line of text; `unit` stands in for an item without its own.
std::string branch_txt(const Record& r, const std::string& unit);

// The lookups of one screen: one at a time. A lookup asked while another runs waits for
// it, and a later one takes the place of one still waiting (that one's `done` is dropped).
// Results come back through `later` (a timer of the screen, so that a screen gone takes its
// timers with it). `done` runs on the window thread, after the call has returned, with the
// answers, or a single "Server" failure when the worker failed or `limit_ms` passed (the
// worker is then left to end on its own; what it brings later is not read).
class BranchLookups {
  public:
    using Later = std::function<void(int ms, std::function<void()> fn)>;
    using Done = std::function<void(const Records& answers)>;
    static constexpr int POLL_MS = 15;

    BranchLookups(Later later, int limit_ms = 15000);
    ~BranchLookups();
    BranchLookups(const BranchLookups&) = delete;
    BranchLookups& operator=(const BranchLookups&) = delete;

    // Asks `peers` with `ask` for `query`; with nothing to ask (`ask` empty) `done` gets
    // an empty list. `peers` empty asks through the server (the `ask` knows how).
    void start(BranchAsk ask, Records peers, Record query, Done done);
    // Whether a lookup runs now.
    bool busy() const;
    void set_limit_ms(int ms) { limit_ms_ = ms; }

  private:
    struct Request;
    struct State;
    void run(std::shared_ptr<Request> req);
    void poll();
    Later later_;
    int limit_ms_;
    std::shared_ptr<State> state_;
};

// The one answer that stands for a question that failed as a whole.
Records branch_failed_answer(const std::string& err);

}  // namespace varokan::app
