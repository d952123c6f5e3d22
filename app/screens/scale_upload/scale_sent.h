// What this computer last uploaded to each label scale: the record kept as JSON in the meta
// key `scale_sent`, {address: {PLU as decimal text: [name sent, price in qəpik]}}, and the
// comparisons the scale upload dialog makes with it: the state of each listed good on the
// scale, the records an only-changed upload sends, and the confirmation question.
//
// Threads: any thread; pure functions.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::app {

// The whole record read from the stored text: an empty, missing or unreadable value (or one
// that is not a JSON object) is an empty record.
Record scale_sent_record(const std::string& stored);
// The snapshot of one address in the record; an empty object when it has none.
Record scale_snapshot(const Record& record, const std::string& address);
// The record with the uploaded `ScalePlu` records merged into the address's snapshot
// (entries added or overwritten, nothing removed); written as UTF-8 without escapes.
std::string scale_sent_with(const std::string& stored, const std::string& address, const Records& sent);

// The state of a scale item (fields "PLU No", "Name", "Unit Price") on the snapshot: "new",
// "chg", or "" when the name and the price in qəpik are the same.
std::string scale_status(const Record& item, const Record& snapshot);
// The text of the "Tərəzidə" column: "yeni", "dəyişib" or "✓"; "—" for an empty snapshot.
std::string scale_status_text(const std::string& status, const Record& snapshot);
// The `ScalePlu` records that are missing from the snapshot or differ from it.
Records scale_changed(const Records& records, const Record& snapshot);
// The confirmation question of an upload of `n` records to `address`.
std::string scale_upload_question(size_t n, bool only_changed, const std::string& address);
// The address as the dialog keys it: the field's text without any white space.
std::string scale_address(const std::string& typed);

}  // namespace varokan::app
