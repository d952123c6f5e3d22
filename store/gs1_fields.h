// The fields of a GS1 element string, the text a scanner types for a GS1 DataMatrix, GS1-128
// or GS1 QR Code symbol (medicine boxes and other traced goods): the GTIN, the serial number,
// the batch and the expiry date.
//
// Threads: any thread; pure functions.
#pragma once

#include <optional>
#include <string>

namespace varokan {

// `gtin` the 14 digits of AI 01; `ean` the GTIN without its leading 0 (the EAN-13), else the
// GTIN itself; `serial` AI 21, `batch` AI 10 ("" when absent); `expiry` AI 17 as "YYYY-MM-DD",
// "" when absent or no real date (day 00 is the month's last day).
struct Gs1Fields {
    std::string gtin, ean, serial, batch, expiry;
};

// Reads a scanned text: white space and the separators 28..31 around it go, a symbology
// identifier "]d2", "]C1" or "]Q3" in front goes, "|", "~" and "^" count as the group
// separator (GS). None unless the text is at least 18 characters, begins with "01" and 14
// digits, and names AI 17, 21 or 10 after them. A variable field without a GS after it ends
// where a plausible AI 17 follows (a month 01..12, then the end or a known AI), else at the
// end of the text; values longer than 20 characters are cut. A damaged fixed field or an
// unknown AI ends the reading and keeps what was read before.
std::optional<Gs1Fields> parse_gs1(const std::string& code);

}  // namespace varokan
