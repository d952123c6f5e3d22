// Goods moved between two shops of one owner: the sending shop posts a transfer-out
// document and hands its lines to the receiving shop, which posts a transfer-in document
// from them. A transfer reference, the same on both documents, stands in their notes as
// "[#" + reference + "]"; the receiving shop books a reference once, so a delivery repeated
// after a lost reply adds no stock twice.
//
// Threads: any thread; pure text functions.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan {

// The marker of `ref` in a note.
std::string ref_marker(const std::string& ref);

// The note of a document that carries `ref`: the given note trimmed, a blank, the marker,
// all trimmed again (an empty note gives the marker alone).
std::string note_with_ref(const Record& note, const std::string& ref);

// A reference as a caller gives it: 1 to 64 ASCII letters, digits, "-" or "_", so that one
// reference's marker can never stand inside another's. Refused with a ValidationError
// otherwise, an empty one included.
std::string checked_ref(const Record& ref);

}  // namespace varokan
