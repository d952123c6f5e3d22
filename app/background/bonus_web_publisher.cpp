#include "app/background/bonus_web_publisher.h"

#include <chrono>
#include <exception>
#include <nlohmann/json.hpp>

#include "net/maker_uploads.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/digest.h"

namespace varokan::app {

namespace {

// The store publishes only where the database is: a store of this computer that is not
// the demo shop (a LAN client's store is no DataStore).
DataStore* publishing_store(StoreInterface* store) {
    auto* own = dynamic_cast<DataStore*>(store);
    if (!own || own->is_demo()) return nullptr;
    return own;
}

// Seconds since the stored last success; none without one or for a text that is no time.
std::optional<int64_t> age_of(const std::string& last) {
    if (last.empty()) return std::nullopt;
    const std::optional<TimePoint> at = parse_iso_local(last);
    if (!at) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::seconds>(now() - *at).count();
}

std::string failure_stamp() { return format_local(now(), "%d.%m %H:%M"); }

}  // namespace

BonusWebPublisher::BonusWebPublisher(Host host) : host_(std::move(host)) {
    if (!host_.send)
        host_.send = [](const Record& payload, const std::string& app, const std::string& shop) {
            return net::bonus_send(payload, app, shop);
        };
    if (!host_.start)
        host_.start = [](BackgroundJob::Work work) {
            return std::make_shared<BackgroundJob>(std::move(work));
        };
}

std::string BonusWebPublisher::signature(const Record& payload) {
    // nlohmann::json keeps its keys sorted, so the same list always writes the same text.
    const nlohmann::json sorted = nlohmann::json::parse(payload.dump());
    return sha256_hex(sorted.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void BonusWebPublisher::_bonus_web_send(bool force, bool off, Done on_done) {
    StoreInterface* given = host_.store ? host_.store() : nullptr;
    DataStore* store = publishing_store(given);
    if (!store || busy_) return;
    if (!off && !truth_of(store->bonus_web_on())) return;
    Record payload;
    try {
        payload = store->bonus_web_payload();
    } catch (const std::exception&) {
        return;  // nothing is sent or recorded; the next tick tries again
    }
    if (off) payload["rows"] = Record::array();
    const std::string sig = signature(payload);
    const std::optional<int64_t> age = age_of(text_of(store->get_meta("bonus_web_last", "")));
    if (!force && age && *age < RESEND_AFTER_S && sig_ == sig) return;

    busy_ = true;
    const std::string app = store->mode();
    const std::string shop = payload.contains("shop") ? text_of(payload["shop"]) : "";
    std::shared_ptr<BackgroundJob> job;
    try {
        job = host_.start([send = host_.send, payload, app, shop] {
            const auto [ok, text] = send(payload, app, shop);
            return Record{{"ok", ok}, {"text", text}};
        });
    } catch (const std::exception& e) {
        // No worker: the send ends here as a failure, so publishing is not stuck busy.
        return finish(given, false, std::string("Thread: ") + e.what(), sig, on_done);
    }
    host_.schedule(POLL_MS, [this, job, given, sig, on_done] { poll(job, given, sig, on_done); });
}

void BonusWebPublisher::poll(std::shared_ptr<BackgroundJob> job, StoreInterface* store,
                             std::string sig, Done done) {
    if (job->running()) {
        host_.schedule(POLL_MS, [this, job, store, sig, done] { poll(job, store, sig, done); });
        return;
    }
    const Record& r = job->result();
    if (r.contains("err")) return finish(store, false, text_of(r["err"]), sig, done);
    finish(store, truth_of(member(r, "ok")), text_of(member(r, "text")), sig, done);
}

void BonusWebPublisher::finish(StoreInterface* store, bool ok, const std::string& text,
                               const std::string& sig, const Done& done) {
    busy_ = false;
    if (ok) sig_ = sig;
    // The store the send began on records it; one replaced meanwhile is not written to.
    StoreInterface* now_open = host_.store ? host_.store() : nullptr;
    if (store && store == now_open) {
        try {
            if (ok) {
                store->set_meta("bonus_web_last", iso_seconds(now()));
                store->set_meta("bonus_web_err", "");
            } else {
                store->set_meta("bonus_web_err", failure_stamp() + " — " + text);
            }
        } catch (const std::exception&) {
            // A record that cannot be written is left for the next send.
        }
    }
    if (done) done(ok, text);
}

}  // namespace varokan::app
