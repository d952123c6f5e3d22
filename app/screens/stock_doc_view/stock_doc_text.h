// A stock document as the fixed-width text its viewer shows and prints: the head (kind,
// number, date, counterparty or place, who wrote it, its status and note), one block per
// line and the total. Pure functions; any thread.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::app {

// Characters per line of the document text.
inline constexpr int STOCK_DOC_COLS = 48;

// The lines the document texts are made of, STOCK_DOC_COLS wide: `left` and `right` with the
// right part flush with the last column; a centred line; a head line of a caption and its
// value ("" when the value is empty). Each ends with a line break.
std::string doc_spread(const std::string& left, const std::string& right);
std::string doc_centred(const std::string& text);
std::string doc_head_line(const std::string& caption, const std::string& value);
// The head line "Status:" of a cancelled document or receipt (when and by whom); "" for one
// in force.
std::string doc_status_line(const Record& doc);

// The document `doc` as get_stock_doc gives it (its lines under "items"). A stocktake shows
// each line's stock before, the counted quantity and the difference; a move its quantity;
// the other kinds quantity × cost = line total. Costs are written in full.
std::string _stock_doc_text(const Record& doc);

}  // namespace varokan::app
