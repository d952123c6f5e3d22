// Goods of a posted transfer-out handed to the receiving shop over its server: what the
// worker sends, the delivery on its connection, and what the sender knows afterwards. The
// sender's document is cancelled only on a definite "not booked"; without an answer it
// stays, and is sent again under its own reference, which that shop books once.
//
// The window-free parts run on any thread; `send_transfer` on the window thread.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "store/record.h"
#include "store/transfer_delivery.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;

inline constexpr const char* TRANSFER_TITLE = "Mağazaya göndərmə";

// A new transfer reference: 12 lower-case hexadecimal characters from the random source.
std::string new_transfer_ref();

// The reference a document's note carries ("... [#ref]"); "" when none.
std::string ref_in_note(const std::string& note);

// The other shop a transfer-out went to: its supplier text without the leading "→ ".
std::string transfer_target(const Record& doc);

// The shop-list entry named `name` among `peers`; null when none.
Record peer_named(const Records& peers, const std::string& name);

// What the worker hands to the receiving shop: the lines, numbers and names of the sending.
struct TransferInput {
    Record lines, doc_no;
    std::string from_store, ref, note, user, username;
    Record record() const;
};

// The lines of a stored transfer-out sent again: each product's fields as the catalogue
// holds them now, with the document's quantity and cost. Raises std::invalid_argument with
// the product's name when a product left the catalogue.
Record resent_lines(const Record& doc, const Records& products);

// The worker's work: `deliver_transfer` on the connection `there`, as
// {"state": "booked" | "not_booked" | "unknown", "doc_id", "error"}.
Record deliver_on(StoreInterface& there, const Record& input);

// What the sender knows from a job's outcome once the input was handed over: a late answer
// and a failed work are unknown.
struct SendingEnd {
    DeliveryState state = DeliveryState::Unknown;
    std::string error;
};
SendingEnd sending_end(const Record& outcome);

// Whether the user signed in at `there` may book the transfer `ref` there: asks the same
// rights as the booking does, with a question that writes nothing, so that a refusal comes
// before anything is written here. Throws PermissionError when the user may not.
void check_may_book(StoreInterface& there, const std::string& ref);

// The outcomes that ended before anything reached the other shop ("unreachable", "login",
// "rights", "unchecked", "no_answer"): the text for the user; none for the others.
std::optional<std::string> not_reached(const Record& outcome, const std::string& shop);

// Asks the signed-in user's password at the shop `peer` (null: the question was closed).
std::optional<std::string> ask_peer_password(AppContext& ctx, const Record& peer);

// Asks the shop the transfer-out `doc` went to whether it booked the transfer, off the
// window thread, the busy notice on `over`'s window meanwhile; `on_answer` gets Booked,
// NotBooked or Unknown with the reason (no answer, that shop not in this computer's shop
// list, the question closed).
void ask_transfer_booked(AppContext& ctx, const Record& doc, const ui::Widget* over,
                         std::function<void(DeliveryState, const std::string& why)> on_answer);

// Sends the stored transfer-out `doc` again to the shop it names, off the window thread,
// the busy notice on `over`'s window meanwhile; `on_end` gets the state reached (on the
// window thread). Nothing is written here.
void send_transfer_again(AppContext& ctx, const Record& doc, const ui::Widget* over,
                         std::function<void(DeliveryState)> on_end);

}  // namespace varokan::app
