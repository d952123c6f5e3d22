#include "app/background/branch_lookup.h"

#include <chrono>
#include <optional>

#include "app/app_context.h"
#include "app/background/background_work.h"
#include "app/kits/text_format.h"
#include "app/lifecycle/known_servers.h"
#include "net/branch_peers.h"
#include "net/client_link.h"
#include "net/client_store.h"
#include "net/lan_link.h"
#include "net/network_config.h"
#include "net/network_pairings.h"
#include "net/remote_store.h"
#include "net/stock_queries.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

constexpr size_t ERR_MAX = 160;
constexpr double VIA_SERVER_LIMIT_S = 15;

double now_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

std::string text_field(const Record& r, const char* key) {
    if (!r.is_object() || !r.contains(key) || !r[key].is_string()) return "";
    return r[key].get<std::string>();
}

double number_field(const Record& r, const char* key) {
    if (!r.is_object() || !r.contains(key) || !r[key].is_number()) return 0.0;
    return r[key].get<double>();
}

Records records_of(const Record& list) {
    Records out;
    if (list.is_array())
        for (const Record& r : list) out.push_back(r);
    return out;
}

}  // namespace

Records branch_failed_answer(const std::string& err) {
    return Records{Record{{"name", "Server"},
                          {"ok", false},
                          {"items", Record::array()},
                          {"err", cut_chars(err, ERR_MAX)}}};
}

bool branch_stock_on(AppContext& ctx) {
    try {
        const Record v = ctx._get_meta("branch_stock", "0");
        return v.is_string() && v.get<std::string>() == "1";
    } catch (const std::exception&) {
        return false;
    }
}

Records branch_peers_of(StoreInterface* store) {
    Records peers = net::branch_peer_entries(net::load_config());
    Records shops;
    try {
        shops = KnownServers::_store_peers(store).second;
    } catch (const std::exception&) {
        shops.clear();
    }
    // A store is a server at an address and a port: shops' servers may share a computer.
    const auto listed = [&](const Record& shop) {
        for (const Record& p : peers)
            if (net::same_server(p, net::cfg_text(shop, "host"), net::cfg_port(shop))) return true;
        return false;
    };
    Records from_shops;
    for (const Record& shop : shops)
        if (!net::cfg_text(shop, "host").empty() && !listed(shop)) from_shops.push_back(shop);
    peers.insert(peers.end(), from_shops.begin(), from_shops.end());
    const net::ClientLink* link = net::client_link(store);
    if (!link) return peers;
    Records out;
    for (const Record& p : peers)
        if (!net::same_server(p, link->host(), link->port())) out.push_back(p);
    return out;
}

bool branch_via_server(const Records& peers, StoreInterface* store) {
    return peers.empty() && dynamic_cast<net::RemoteStore*>(store) != nullptr;
}

BranchAsk lan_branch_ask(StoreInterface* store) {
    auto* remote = dynamic_cast<net::RemoteStore*>(store);
    std::shared_ptr<net::ServerLink> link = remote ? remote->shared_link() : nullptr;
    return [link](const Records& peers, const Record& query) -> Records {
        const std::string barcode = text_field(query, "barcode"), name = text_field(query, "name");
        if (peers.empty()) {
            if (!link) return {};
            const Record reply = link->call(
                Record{{"kind", net::kinds::BRANCHQ}, {"barcode", barcode}, {"name", name}}, false,
                VIA_SERVER_LIMIT_S);
            return records_of(member(reply, "result"));
        }
        const Record asked = net::peers_with_pairings(peers, *net::network_file_pairings());
        const std::string mode = text_field(query, "mode");
        return records_of(net::branch_stock(barcode, name, asked, mode.empty() ? "market" : mode));
    };
}

std::string branch_txt(const Record& r, const std::string& unit) {
    const bool ok = r.is_object() && r.contains("ok") && r["ok"].is_boolean() && r["ok"].get<bool>();
    if (!ok) return "əlaqə yoxdur";
    if (!r.contains("items") || !r["items"].is_array() || r["items"].empty()) return "bu mal yoxdur";
    const Record& it = r["items"][0];
    const std::string its_unit = text_field(it, "unit");
    std::string txt = trim(fmt_qty(number_field(it, "stock")) + " " + (its_unit.empty() ? unit : its_unit));
    const double wh = number_field(it, "wh");
    if (wh > 0)
        txt += "  (mağaza " + fmt_qty(number_field(it, "shop")) + " · anbar " + fmt_qty(wh) + ")";
    return txt;
}

// ----- One lookup at a time -----

struct BranchLookups::Request {
    BranchAsk ask;
    Records peers;
    Record query;
    Done done;
};

struct BranchLookups::State {
    Later later;
    std::shared_ptr<BackgroundJob> job;  // the running lookup's worker; null: none runs
    Done running_done;
    double deadline = 0;
    std::shared_ptr<Request> waiting;
};

BranchLookups::BranchLookups(Later later, int limit_ms)
    : later_(std::move(later)), limit_ms_(limit_ms), state_(std::make_shared<State>()) {
    state_->later = later_;
}

BranchLookups::~BranchLookups() = default;

bool BranchLookups::busy() const { return state_->job != nullptr; }

namespace {

// The answers of an ended worker.
Records answers_of(const BackgroundJob& job) {
    const Record& r = job.result();
    if (r.is_object() && r.contains("err"))
        return branch_failed_answer(r["err"].is_string() ? r["err"].get<std::string>() : r["err"].dump());
    return records_of(r);
}

}  // namespace

void BranchLookups::start(BranchAsk ask, Records peers, Record query, Done done) {
    auto req = std::make_shared<Request>(Request{std::move(ask), std::move(peers), std::move(query),
                                                 std::move(done)});
    if (state_->job) {
        state_->waiting = std::move(req);  // one that waited before is dropped
        return;
    }
    run(std::move(req));
}

void BranchLookups::run(std::shared_ptr<Request> req) {
    State& st = *state_;
    if (!req->ask) {
        // Nobody to ask: the answer still comes from the event loop, as every answer does.
        st.later(0, [done = req->done] { done({}); });
        return;
    }
    st.job = std::make_shared<BackgroundJob>([req] {
        Record out = Record::array();
        for (const Record& a : req->ask(req->peers, req->query)) out.push_back(a);
        return out;
    });
    st.running_done = req->done;
    st.deadline = now_ms() + limit_ms_;
    poll();
}

void BranchLookups::poll() {
    std::weak_ptr<State> weak = state_;
    state_->later(POLL_MS, [this, weak] {
        std::shared_ptr<State> st = weak.lock();
        if (!st) return;  // the screen's lookups are gone, and `this` with them
        std::optional<Records> answers;
        if (!st->job->running())
            answers = answers_of(*st->job);
        else if (now_ms() >= st->deadline)
            answers = branch_failed_answer("vaxt bitdi: filiallar cavab vermədi");
        if (!answers) return poll();
        Done done = std::move(st->running_done);
        st->job.reset();
        if (std::shared_ptr<Request> next = std::move(st->waiting)) run(std::move(next));
        done(*answers);
    });
}

}  // namespace varokan::app
