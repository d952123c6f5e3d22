/*
 * Decides on the window thread whether the shop summary must go out, builds it there, and gives
 * the worker its own copies of payload, mode and shop name. The slot's finish callback keeps the
 * signature of a delivered summary and records the outcome in the store. The signature lives only
 * in this object, so until a send has succeeded in this run no summary is skipped as unchanged.
 */
#include "app/background/cabinet_run.h"

#include <chrono>

#include "app/background/upload_outcome.h"
#include "net/maker_uploads.h"
#include "store/cabinet.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/digest.h"

namespace varokan::app {

namespace {

// Seconds, with fractions, from the stored last success to now (negative when the clock
// went back); none when nothing usable is stored.
std::optional<double> last_success_age(const std::string& last) {
    if (last.empty()) return std::nullopt;
    const std::optional<TimePoint> at = parse_iso_local(last);
    if (!at) return std::nullopt;
    return std::chrono::duration<double>(now() - *at).count();
}

}  // namespace

CabinetRun::CabinetRun(Host host)
    : host_(std::move(host)), slot_(host_.schedule, host_.start, POLL_MS) {
    if (!host_.send)
        host_.send = [](const Record& payload, const std::string& app, const std::string& shop) {
            return net::cabinet_send(payload, app, shop);
        };
}

int CabinetRun::period_days(std::optional<double> age_s) {
    // Exactly 172800 s gives 2.0 and so the long history; 172799 s still gives the short span.
    return !age_s || *age_s / 86400.0 >= 2 ? CABINET_HISTORY : CABINET_DAYS;
}

std::string CabinetRun::signature(const Record& payload) {
    // Records keep their keys sorted, so the same figures always write the same text.
    const Record pair = Record::array({member(payload, "days"), member(payload, "stock")});
    // The replace handler writes invalid UTF-8 as a replacement character; the strict default
    // would throw.
    return sha256_hex(pair.dump(-1, ' ', true, Record::error_handler_t::replace));
}

void CabinetRun::_cabinet_send(bool force, Done on_done) {
    StoreInterface* store = host_.store ? host_.store() : nullptr;
    if (store && store->is_demo()) return;
    const char* refusal = nullptr;
    if (!database_here(store))
        refusal = "Kabinetə məlumatı bazanın olduğu kompüter (server) göndərir";
    else if (slot_.busy())
        refusal = "Göndərmə artıq gedir";
    if (refusal) {
        if (on_done) on_done(false, refusal);
        return;
    }
    const std::optional<double> age = last_success_age(text_of(store->get_meta(CABINET_KEYS.last, "")));
    const Record payload = store->cabinet_payload(period_days(age));
    const std::string sig = signature(payload);
    // At 3599 s an equal signature skips the send; at 3600 s the same summary goes out again.
    if (!force && age && *age < RESEND_AFTER_S && sig_ == sig) return;

    const std::string mode = store->mode();
    const std::string shop = text_of(member(payload, "shop"));
    slot_.launch(
        [send = host_.send, payload, mode, shop] {
            const auto [ok, text] = send(payload, mode, shop);
            return Record{{"ok", ok}, {"text", text}};
        },
        [this, store, sig, on_done](bool ok, const std::string& text) {
            // A failed send keeps the older signature, so changed figures still count as changed
            // at the next check.
            if (ok) sig_ = sig;
            // The captured pointer is compared before use: a store replaced during the send is not
            // touched.
            if (store == (host_.store ? host_.store() : nullptr))
                record_upload_outcome(*store, CABINET_KEYS, ok, text);
            if (on_done) on_done(ok, text);
        });
}

}  // namespace varokan::app
