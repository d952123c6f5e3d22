// The tagged JSON encoding of the LAN link: values that plain JSON cannot carry travel as
// one-member records. Bytes are {"__b__": standard base64}; a date-time sent by a peer as
// {"__dt__": ISO text} and a date as {"__d__": "YYYY-MM-DD"} arrive as their checked ISO
// text, which is how the store keeps times. Used on the wire and in a client's local stores.
//
// Threads: any thread; pure functions.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::net {

// A copy of `value` in which every byte string is {"__b__": its base64}; every other leaf
// is kept as it is. Never fails.
Record encode_tagged(const Record& value);

// A copy of a tree read from JSON with the tags read back: "__b__" gives bytes, "__dt__"
// and "__d__" give their ISO text once checked. A record with a tag name beside other
// members is no tag. Raises ValidationError, with no partial result, for a tag whose value
// is not text, is no valid base64, or is no real calendar date or time.
Record decode_tagged(const Record& value);

// The tagged forms a sender writes for a date-time and a date kept as ISO text.
Record tagged_datetime(const std::string& iso);
Record tagged_date(const std::string& iso);

// For a record: a copy whose top-level keys that read as whole decimal numbers (a sign,
// digits, white space around them, leading zeros allowed) are written as the plain decimal
// number, so " 007" and "7" name one line. When two keys give one number the member stays
// at the place of the first with the value of the last. Anything else is returned as it is.
Record int_keys(const Record& value);

}  // namespace varokan::net
