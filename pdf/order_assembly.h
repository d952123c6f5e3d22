// The order made from the lines of its pages: facts of its text, the goods tables under
// their headers, crossed-out lines left out and listed, models named, prices completed.
// Pure: the pages' lines come in, a probe says which table lines are crossed out.
#pragma once

#include <functional>
#include <vector>

#include "pdf/page_layout.h"
#include "pdf/pdf_order.h"

namespace varokan::pdf {

// For the lines of one page (their glyph boxes), whether each is crossed out.
using StrikeProbe = std::function<std::vector<bool>(size_t page, const std::vector<Box>& lines)>;

PdfOrder order_from_pages(const std::vector<std::vector<Line>>& pages, const StrikeProbe& probe);

}  // namespace varokan::pdf
