// The sale as an A4 page, until the A4 documents come: the text receipt set in a
// fixed-pitch font on an A4 page and handed to this computer's default printer. The page
// is made and sent on a thread of its own; a failure shows in a box "A4 çap" over the
// main window. Nothing is kept.
//
// Window thread only.
#pragma once

#include <string>

#include "devices/text_pdf.h"

namespace varokan::app {

class AppContext;

// An A4 sheet in points with its unprintable edges, and the characters a line takes on it.
inline constexpr devices::TextPage A4_PAGE{595.28, 841.89, 0, 0};
inline constexpr int A4_COLUMNS = 80;
// How often the window thread looks whether the page has been sent.
inline constexpr int A4_POLL_MS = 150;

// Sends the receipt text `text` of the sale `sale_id` as an A4 page to the default
// printer, as the job "Varokan cek_<id>"; returns at once.
void _a4_sale(AppContext& ctx, const std::string& sale_id, const std::string& text);

}  // namespace varokan::app
