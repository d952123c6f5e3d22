// Stock in the shop's other stores, as the price check asks it: whether the lookup is on,
// which stores this computer asks, the question on a worker thread with a time limit, and
// one store's answer as a line of text.
#include <chrono>
#include <memory>

#include "app/app_context.h"
#include "app/background/background_work.h"
#include "app/kits/text_format.h"
#include "app/screens/pos/sale_till.h"
#include "net/network_config.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

double now_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The one answer that stands for a question that failed as a whole.
Records failed_answer(const std::string& err) {
    return Records{Record{{"name", "Server"},
                          {"ok", false},
                          {"items", Record::array()},
                          {"err", err.substr(0, 160)}}};
}

std::string text_field(const Record& r, const char* key) {
    if (!r.is_object() || !r.contains(key) || !r[key].is_string()) return "";
    return r[key].get<std::string>();
}

double number_field(const Record& r, const char* key) {
    if (!r.is_object() || !r.contains(key) || !r[key].is_number()) return 0.0;
    return r[key].get<double>();
}

// Waits for `job` on the window thread, by short timers, until it ends or `deadline` passes.
void wait_for_answer(TillHost& host, std::shared_ptr<BackgroundJob> job, double deadline,
                     std::function<void(const Records&)> done) {
    if (job->running()) {
        if (now_ms() >= deadline) {
            // The worker is left to end on its own; what it brings later is not read.
            done(failed_answer("vaxt bitdi: filiallar cavab vermədi"));
            return;
        }
        host.schedule("_branch_wait", SaleTill::BRANCH_POLL_MS,
                      [&host, job, deadline, done] { wait_for_answer(host, job, deadline, done); });
        return;
    }
    const Record& r = job->result();
    if (r.is_object() && r.contains("err")) {
        done(failed_answer(r["err"].is_string() ? r["err"].get<std::string>() : r["err"].dump()));
        return;
    }
    Records answers;
    if (r.is_array())
        for (const Record& a : r) answers.push_back(a);
    done(answers);
}

}  // namespace

bool SaleTill::_branch_on() {
    try {
        const Record v = ctx_._get_meta("branch_stock", "0");
        return v.is_string() && v.get<std::string>() == "1";
    } catch (const std::exception&) {
        return false;
    }
}

Records SaleTill::_branch_peers() {
    Records peers;
    const Record cfg = net::load_config();
    if (!cfg.is_object() || !cfg.contains("branch_peers") || !cfg["branch_peers"].is_array())
        return peers;
    for (const Record& peer : cfg["branch_peers"])
        if (!text_field(peer, "host").empty()) peers.push_back(peer);
    return peers;
}

void SaleTill::_branch_stock_async(const Record& p, std::function<void(const Records&)> done) {
    const Records peers = _branch_peers();
    if (peers.empty() || !_branch_ask) {
        // Nobody to ask, or no way to reach the stores from this till: every store reads
        // as not reachable. The answer still comes from the event loop, as every answer does.
        Records answers;
        for (const Record& peer : peers)
            answers.push_back(Record{{"name", text_field(peer, "name")},
                                     {"ok", false},
                                     {"items", Record::array()},
                                     {"err", "sorğu bu kassadan göndərilə bilmir"}});
        host_.schedule("_branch_answer", 0, [done, answers] { done(answers); });
        return;
    }
    const Record query{{"barcode", trim(text_field(p, "barcode"))},
                       {"name", trim(text_field(p, "name"))},
                       {"mode", ctx_.mode()}};
    // The worker gets copies only: it touches no widget and no store.
    auto job = std::make_shared<BackgroundJob>([ask = _branch_ask, peers, query] {
        Record out = Record::array();
        for (const Record& a : ask(peers, query)) out.push_back(a);
        return out;
    });
    wait_for_answer(host_, std::move(job), now_ms() + _branch_limit_ms, std::move(done));
}

std::string SaleTill::_branch_txt(const Record& r, const std::string& unit) {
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

}  // namespace varokan::app
