// Price tags for an ordinary A4 printer as one self-contained HTML page: a grid of tags
// (shop name, product name, the price with the manat sign and unit, an old price struck
// through, an inline SVG barcode and a date), a toolbar with the three tag sizes, which
// the browser remembers, and a print button; print styles for A4 with 8 mm margins.
//
// The page is written as a new file into this user's own pages folder (app/a4/
// a4_page_file.h) and opened through the desktop's opener, never under a fixed name in the
// shared temporary folder.
//
// Window thread only for `_a4_price_tags`; `price_tag_sheet` is pure.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::app {

class AppContext;

// The whole page of the tag items (LabelItem records).
std::string price_tag_sheet(const Records& items);
// The copies of one tag: its `qty` as a whole number, at least 1 (missing, empty, not a
// number: 1).
long long tag_copies(const Record& item);

// Writes the page of `items` under `root` (a4_pages_root() when empty) and opens it; a
// failure shows the box "A4 cennik". Answers the page's path, "" when it failed.
std::string _a4_price_tags(AppContext& ctx, const Records& items, const std::string& root = "");

}  // namespace varokan::app
