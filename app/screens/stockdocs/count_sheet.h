// The A4 count sheet of a stocktake: one row per line with the product, its barcode and
// unit, the figure the table shows for it and the count it holds (blank to fill by hand).
// Pure; the screen hands the request to the A4 page writer.
#pragma once

#include <string>

#include "app/a4/a4_document.h"
#include "store/record.h"

namespace varokan::app {

struct CountSheetHead {
    std::string date;      // dd.mm.yyyy, the day of printing
    std::string doc_no;    // the number entry's text
    std::string category;  // the category drop-down's text ("" without one)
};

// `books` holds, line by line, the quantity the table shows in its book column.
A4Request count_sheet_request(const Records& lines, const std::vector<double>& books,
                              const CountSheetHead& head);

}  // namespace varokan::app
