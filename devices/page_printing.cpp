/*
 * Draws the pages of a source through cairo into a PDF held in memory, and hands that document to
 * the spooler. Printing first settles that a print service, a printer and a sheet size are there,
 * then makes the whole PDF, then sends it. Failures on the way become label errors that name the
 * cause, except for spooler errors after the printer was opened, which keep their own type.
 */
#include "devices/page_printing.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>
#include <stdexcept>

#include "devices/label_error.h"
#include "devices/printing.h"

namespace varokan::devices {

std::string pages_pdf(const PageSource& pages, double width_pt, double height_pt, const std::string& title) {
    std::string pdf;
    // The surface writes into `pdf` through the callback, possibly as late as its destruction. The
    // string is declared first so that it is destroyed after the surface, also when an exception
    // leaves the function.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_pdf_surface_create_for_stream(
            [](void* closure, const unsigned char* data, unsigned int length) {
                static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
                return CAIRO_STATUS_SUCCESS;
            },
            &pdf, width_pt, height_pt),
        cairo_surface_destroy);
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Varokan");
    {
        // The inner block releases the drawing context before the surface is finished.
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
        // Page pixels stretched over the sheet, each direction on its own.
        cairo_scale(cr.get(), width_pt / pages.width(), height_pt / pages.height());
        Canvas canvas(cr.get());
        for (int k = 0; k < pages.count(); ++k) {
            pages.draw(k, canvas);
            // Ends the sheet and starts an empty one. The scale set above belongs to the context
            // and carries over to the next page.
            cairo_show_page(cr.get());
        }
        // A cairo context keeps its first error and ignores later drawing, so one check after the
        // loop covers the pages.
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(std::string("PDF yazılmadı: ") + cairo_status_to_string(cairo_status(cr.get())));
    }
    // The end of the document is written only here; `pdf` is not complete before this call, and
    // the status must be read after it.
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("PDF yazılmadı: ") +
                                 cairo_status_to_string(cairo_surface_status(surface.get())));
    return pdf;
}

void print_pages(const std::string& printer, const PageSource& pages, const std::string& title,
                 platform::Spooler& spooler) {
    if (!has_win32print(spooler)) throw LabelError(NO_PAGE_PRINTING, win32_problem(spooler));
    const std::string name = printer.empty() ? default_printer(spooler) : printer;
    if (name.empty()) throw LabelError(NO_PAGE_PRINTER);
    const std::optional<platform::PageSize> sheet = spooler.page_size(name);
    std::string pdf;
    try {
        // An unknown sheet size, or one with a side of zero or less, falls back to A4.
        pdf = sheet && sheet->width > 0 && sheet->height > 0 ? pages_pdf(pages, sheet->width, sheet->height, title)
                                                            : pages_pdf(pages, A4_WIDTH_PT, A4_HEIGHT_PT, title);
    } catch (const std::exception& e) {
        // Nothing has been sent yet, so a page that can't be drawn leaves no job behind.
        throw printer_failure(name, e.what());
    }
    try {
        spooler.send_pdf(name, title, pdf);
    } catch (const platform::SpoolerError& e) {
        // Only a failure to open the printer is reworded with its name; the bare throw passes
        // other stages on with their original type.
        if (e.stage() == platform::SpoolerError::Stage::Open) throw printer_failure(name, e.reason());
        throw;
    }
}

}  // namespace varokan::devices
