/*
 * Runs one ping as a chain: send builds the body on the window thread and starts the worker, poll
 * schedules itself again until the job ends, and take stores the reply. busy_ stays set until poll
 * sees the job ended, so a send called meanwhile returns at once.
 */
#include "app/background/panel_pinger.h"

#include "net/panel_ping.h"
#include "store/data_store.h"
#include "store/editions.h"

namespace varokan::app {

PanelPinger::PanelPinger(Host host) : host_(std::move(host)) {
    if (!host_.exchange) host_.exchange = net::panel_ping_exchange;
    if (!host_.start)
        host_.start = [](BackgroundJob::Work work) {
            return std::make_shared<BackgroundJob>(std::move(work));
        };
}

bool PanelPinger::present(const Record& r) {
    if (r.is_null()) return false;
    if (r.is_boolean()) return r.get<bool>();
    if (r.is_number()) return r != 0;
    if (r.is_string()) return !r.get_ref<const std::string&>().empty();
    return !r.empty();
}

void PanelPinger::send() {
    if (busy_) return;
    StoreInterface* store = host_.store ? host_.store() : nullptr;
    auto* own = dynamic_cast<DataStore*>(store);
    if (!own) return;
    const std::string body = net::panel_ping_body(net::panel_ping_payload(*own));
    const std::string agent = "Varokan/" + app_version(own->mode());
    // Set only after the payload is built: an error raised there would otherwise leave busy_ set
    // and block later pings.
    busy_ = true;
    Exchange exchange = host_.exchange;
    std::shared_ptr<BackgroundJob> job = host_.start([exchange, body, agent] {
        const std::optional<Record> reply = exchange(body, agent);
        Record out = Record::object();
        // No reply becomes a null record, which present() rejects.
        out["res"] = reply ? *reply : Record();
        return out;
    });
    host_.schedule(POLL_MS, [this, job, store] { poll(job, store); });
}

void PanelPinger::poll(std::shared_ptr<BackgroundJob> job, StoreInterface* store) {
    if (job->running()) {
        host_.schedule(POLL_MS, [this, job, store] { poll(job, store); });
        return;
    }
    // Cleared before the reply is handled, so neither an early return nor an error from the
    // notices blocks the next ping.
    busy_ = false;
    const Record& out = job->result();
    // The key is checked first because reading a missing key of a const record is undefined; an
    // outcome without it counts as no reply.
    const Record reply = out.is_object() && out.contains("res") ? out["res"] : Record();
    if (!present(reply)) return;
    // The demo shop (or another database) took the store's place meanwhile: the shop's
    // reply does not belong there.
    if (!host_.store || host_.store() != store) return;
    take(store, reply);
    if (host_.notices) host_.notices();
}

void PanelPinger::take(StoreInterface* store, const Record& reply) {
    try {
        store->panel_apply_response(reply);
        if (host_.chat_paint) host_.chat_paint();
    } catch (...) {
        // What was stored before the error stays; the notices are still refreshed.
    }
}

}  // namespace varokan::app
