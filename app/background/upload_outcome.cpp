/*
 * Keeps the result of the last upload as two meta texts in the store, turns the stored time back
 * into display form, and picks out the store that is a local database.
 */
#include "app/background/upload_outcome.h"

#include <exception>

#include "net/client_store.h"
#include "store/clock.h"
#include "store/data_store.h"

namespace varokan::app {

DataStore* database_here(StoreInterface* store) {
    // A client link is ruled out first, so the cast decides only among the remaining stores; a
    // null `store` passed to the cast gives null.
    if (net::client_link(store)) return nullptr;
    return dynamic_cast<DataStore*>(store);
}

void record_upload_outcome(StoreInterface& store, UploadKeys keys, bool ok,
                           const std::string& text) {
    try {
        if (ok) {
            store.set_meta(keys.last, iso_seconds(now()));
            // Emptying this key after a success means that a non-empty text always belongs to a
            // failure later than the time under `last`.
            store.set_meta(keys.err, "");
        } else {
            store.set_meta(keys.err, format_local(now(), "%d.%m.%Y %H:%M") + " — " + text);
        }
    } catch (const std::exception&) {
        // Left for the next upload to record.
    }
}

std::string shown_upload_time(const std::string& iso) {
    const std::optional<TimePoint> at = parse_iso_local(iso);
    return at ? format_local(*at, "%d.%m.%Y %H:%M") : iso;
}

}  // namespace varokan::app
