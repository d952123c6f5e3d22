// Pages of a PageSource printed on an ordinary printer, or saved, as one PDF document: each
// page stretched over the whole sheet (width and height on their own), so that an A4
// page on A4 paper prints at its true size and its corners fall on the paper's corners.
// The document is made whole before the spooler gets it: a failure leaves no half job.
//
// Threads: any thread. Printing waits for the spooler up to its time limit and drawing a
// long job takes a while, so a window runs `print_pages` off its thread (BackgroundJob of
// app/background/background_work.h) with a page source it shares with that job.
#pragma once

#include <string>

#include "devices/page_source.h"
#include "platform/printing.h"

namespace varokan::devices {

// The sheet of A4 paper in PostScript points.
inline constexpr double A4_WIDTH_PT = 210 * 72 / 25.4;
inline constexpr double A4_HEIGHT_PT = 297 * 72 / 25.4;

inline constexpr const char* NO_PAGE_PRINTER =
    "Printer tapılmadı — sistemdə printer quraşdırın və ya «PDF saxla» seçin.";
inline constexpr const char* NO_PAGE_PRINTING =
    "A4 çapı üçün çap xidməti (CUPS) lazımdır.\n\nQuraşdırmaq üçün: sudo apt-get install cups cups-client";

// The PDF of every page, in order, each on a sheet of width × height points. Pages are
// drawn one at a time, as vectors. Throws std::runtime_error when cairo fails.
std::string pages_pdf(const PageSource& pages, double width_pt = A4_WIDTH_PT,
                      double height_pt = A4_HEIGHT_PT, const std::string& title = "Varokan");

// Prints the pages on `printer` (empty: the default printer) as one document named
// `title`, on the printer's own paper (A4 when the spooler does not tell it). Throws
// LabelError NO_PAGE_PRINTING without a print service (its reason as the detail),
// NO_PAGE_PRINTER without any printer, printer_failure when the document cannot be made or
// the printer cannot be opened; a spooler failure after the job was made passes through
// as platform::SpoolerError.
void print_pages(const std::string& printer, const PageSource& pages, const std::string& title = "Varokan",
                 platform::Spooler& spooler = platform::system_spooler());

}  // namespace varokan::devices
