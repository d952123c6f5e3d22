// The maker panel's periodic reply, as the store keeps it. The reply comes from outside:
// every field is checked for its kind, and what has the wrong kind counts as absent.
//
// Threads: any thread; pure functions of the reply.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/record.h"

namespace varokan {

// The update notice kept under meta `update_info`, made from the reply's `latest`: its
// `version` (at most 20 characters), `message` (500) and `url` (300), each a text or a
// number in the reply, empty otherwise. A `url` that is not a web address (http or https)
// is dropped, since the login panel opens it in the browser. Anything that is not a record
// gives a notice of empty texts.
Record update_notice_of(const Record& latest);

// A text that spells a decimal integer, blanks around it and a leading sign allowed (the
// reply's whole numbers and the pieces of a version); none otherwise.
std::optional<int64_t> integer_text(const std::string& text);

// The maker's notice of an unpaid amount from the stored text of meta `vr_debt`: the record
// when its `amount` is above 0.004; null when it is not, or the text is no record.
Record debt_notice_of(const Record& stored);

// A reply as one edition among several applications of the maker takes it: the release on
// offer is the one `latest_by_app` names for `mode` when the reply has that map, otherwise
// `latest` when its `app` is `mode`. Anything else leaves `latest` empty.
struct EditionReply {
    Record reply;   // a copy of the reply with `latest` set as above (a non-record as it came)
    bool accepted;  // a release of this edition is on offer
};
EditionReply reply_for_edition(const Record& res, const std::string& mode);

}  // namespace varokan
