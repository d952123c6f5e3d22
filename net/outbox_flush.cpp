/*
 * Replays a client's queued operations against its server and records what became of each row. A
 * pass takes the pending rows in turn: a row is turned into a request, the answer is read for a
 * refusal, and the row is marked done or failed in the outbox. A refusal is carried as its text
 * throughout, so an empty text means acceptance. A lost link ends the pass early, while a refused
 * row does not.
 */
#include "net/outbox_flush.h"

#include "net/client_store.h"
#include "store/errors.h"

namespace varokan::net {

namespace {

constexpr const char* NOT_TAKEN = "Server qəbul etmədi";

std::string or_not_taken(const std::string& refusal) {
    return refusal.empty() ? NOT_TAKEN : refusal;
}

Record list_or_empty(const Record& v) { return v.is_array() ? v : Record::array(); }
Record record_or_empty(const Record& v) { return v.is_object() ? v : Record::object(); }

}  // namespace

Record replay_request(const QueuedCall& row) {
    // Arguments of the wrong type travel as an empty list or record. The request id follows the
    // row's id and tries: row "7" with 2 tries goes as "ob-7-2".
    Record request{{"name", row.name},
                   {"args", list_or_empty(member(row.payload, "args"))},
                   {"kwargs", record_or_empty(member(row.payload, "kwargs"))},
                   {"rid", "ob-" + row.id + "-" + std::to_string(row.tries)}};
    const Record& by = member(row.payload, "by");
    if (by.is_object() && !text_of(member(by, "username")).empty()) request["by"] = by;
    return request;
}

std::string refusal_of(const Record& result) {
    if (result.is_boolean() && !result.get<bool>()) return NOT_TAKEN;
    // A record without "ok" counts as accepted; when "ok" is false, a non-empty "error" wins over
    // "message".
    if (!result.is_object() || !result.contains("ok") || truth_of(result["ok"])) return "";
    for (const char* field : {"error", "message"}) {
        const std::string text = text_of(member(result, field));
        if (!text.empty()) return text;
    }
    return NOT_TAKEN;
}

std::string refusal_of(const std::string& name, const Record& result) {
    if (name == "partial_return" && !result.is_array()) return or_not_taken(text_of(result));
    // So [false, "x"] gives "x" and [false] gives the general text; other answers fall through to
    // the common check.
    if (name == "check_return_attempt" && result.is_array() && !result.empty() &&
        result[0] == Record(false))
        return or_not_taken(result.size() > 1 ? text_of(result[1]) : "");
    return refusal_of(result);
}

// Call it only inside a catch block: the bare throw raises the current error again to sort it by
// type, and with no current error it would end the program.
std::string error_kind_text() {
    try {
        throw;
    } catch (const ValidationError& e) {
        return std::string(ValidationError::kind()) + ": " + e.what();
    } catch (const PermissionError& e) {
        return std::string(PermissionError::kind()) + ": " + e.what();
    } catch (const std::exception& e) {
        return std::string("RuntimeError: ") + e.what();
    } catch (...) {
        return "RuntimeError: ?";
    }
}

OutboxFlush::OutboxFlush(std::shared_ptr<OfflineBox> box, OutboxLink link)
    : box_(std::move(box)), link_(std::move(link)) {}

int OutboxFlush::flush() {
    std::unique_lock turn(flushing_, std::try_to_lock);
    if (!turn.owns_lock()) return 0;
    // A hook that is not set is skipped, so the pass then runs without this check.
    if (link_.has_session && !link_.has_session()) return 0;
    int sent = 0;
    // The pass is the outbox as it stands now; rows queued meanwhile wait for the next.
    for (const QueuedCall& row : box_->pending()) {
        if (link_.offline && link_.offline()) break;
        if (!send_row(row, sent)) break;
    }
    if (sent > 0 && link_.reload_products) {
        try {
            link_.reload_products();
        } catch (...) {
            // The next reply's product version brings the list up to date all the same.
        }
    }
    return sent;
}

int OutboxFlush::catch_up() {
    if (link_.reload_products) {
        try {
            link_.reload_products();
        } catch (...) {
            // The queued sales go all the same; a later reply's product version brings the
            // list up to date.
        }
    }
    return flush();
}

bool OutboxFlush::send_row(const QueuedCall& row, int& sent) {
    std::string refusal;
    try {
        refusal = refusal_of(row.name, member(link_.call(replay_request(row)), "result"));
    } catch (const ServerUnavailable&) {
        // This handler must stand before the general one, or a lost link would be recorded as the
        // row's refusal.
        return false;  // this row and the later ones stay as they are
    } catch (...) {
        refusal = error_kind_text();
    }
    if (!refusal.empty()) {
        box_->fail(row.id, refusal);
        return true;
    }
    try {
        box_->done(row.id);
        ++sent;
    } catch (...) {
        box_->fail(row.id, error_kind_text());
    }
    return true;
}

}  // namespace varokan::net
