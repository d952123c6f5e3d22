/*
 * Sets plain lines of text on pages with Pango and collects the PDF that cairo produces in a
 * string. The font size is derived first, by measuring a row of zeros at a known size and scaling
 * it to the printable width; the line height follows from that size, and the drawing loop then
 * breaks pages by it. The size query uses the same calculation on a tiny image surface, so no
 * document is made for it. Cairo and Pango objects are mostly held by owning pointers local to
 * each call.
 */
#include "devices/text_pdf.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "devices/charsets.h"

namespace varokan::devices {

namespace {

// Set in this font when the wanted one is not installed: it holds every Azerbaijani
// letter and the manat sign.
constexpr const char* FALLBACK_FAMILIES = "Noto Sans Mono,monospace";
constexpr int DEFAULT_CHARS = 32;
// The size cancels out in `font_size_on`, which uses only the ratio of the wanted width to the
// measured one.
constexpr double MEASURE_SIZE = 100.0;
// An inch is 72 points or 25.4 mm, so an 80 mm roll is about 226.8 points wide.
constexpr double POINTS_PER_MM = 72 / 25.4;

// The C release function is a template argument, so the deleter stores nothing. The call operator
// is a template because `g_object_unref` takes an untyped pointer while the others take their own
// type.
template <auto Free>
struct Deleter {
    template <class T>
    void operator()(T* p) const {
        Free(p);
    }
};
using Surface = std::unique_ptr<cairo_surface_t, Deleter<cairo_surface_destroy>>;
using Context = std::unique_ptr<cairo_t, Deleter<cairo_destroy>>;
using Layout = std::unique_ptr<PangoLayout, Deleter<g_object_unref>>;
using FontDesc = std::unique_ptr<PangoFontDescription, Deleter<pango_font_description_free>>;

size_t char_count(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted: "ə" has two
        // bytes and counts as one.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

FontDesc font_description(const std::string& font, double size) {
    // Pango tries the families in the order of this list, so the wanted font comes first and the
    // fallbacks also supply glyphs it lacks.
    const std::string families = font.empty() ? FALLBACK_FAMILIES : font + "," + FALLBACK_FAMILIES;
    FontDesc desc(pango_font_description_new());
    pango_font_description_set_family(desc.get(), families.c_str());
    // An absolute size is in the units of the surface, which are points on a PDF; an ordinary size
    // would be scaled by the screen resolution as well.
    pango_font_description_set_absolute_size(desc.get(), size * PANGO_SCALE);
    return desc;
}

// The width and height in points of `text` set in `font` at `size`.
std::pair<double, double> measure(cairo_t* cr, const std::string& font, double size,
                                  const std::string& text) {
    Layout layout(pango_cairo_create_layout(cr));
    const FontDesc desc = font_description(font, size);
    pango_layout_set_font_description(layout.get(), desc.get());
    pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
    int w = 0, h = 0;
    // This is the logical size, in units of 1/PANGO_SCALE, so the height includes the font's line
    // spacing and not just the ink.
    pango_layout_get_size(layout.get(), &w, &h);
    return {static_cast<double>(w) / PANGO_SCALE, static_cast<double>(h) / PANGO_SCALE};
}

double inner_width(const TextPage& page, const TextLayout& layout) {
    // On the default 80 mm page with 1.5 mm margins this is 226.77 - 8.50 = 218.27 points. The
    // floor of 1 keeps the font size positive when edges and margins use up the page.
    return std::max(1.0,
                    page.width - page.left - page.right - 2 * layout.margin_mm * POINTS_PER_MM);
}

double font_size_on(cairo_t* cr, const std::vector<std::string>& lines, const TextPage& page,
                    const TextLayout& layout) {
    size_t chars = static_cast<size_t>(std::max(0, layout.cols));
    for (const std::string& line : lines) chars = std::max(chars, char_count(line));
    if (chars == 0) chars = DEFAULT_CHARS;
    // Zeros can stand for any text because the pitch is fixed.
    const double width = measure(cr, layout.font, MEASURE_SIZE, std::string(chars, '0')).first;
    if (width <= 0) throw std::runtime_error("Çap üçün şrift tapılmadı");
    // If 32 zeros measure 1920 points at size 100 and 218.27 are available, the size is 100 *
    // 218.27 / 1920, about 11.4. The check above keeps a zero width out of this division.
    return MEASURE_SIZE * inner_width(page, layout) / width;
}

// Cairo hands over the document block by block, and `closure` is the string that collects it.
cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

Surface measuring_surface() {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
}

}  // namespace

double text_font_size(const std::vector<std::string>& lines, const TextPage& page,
                      const TextLayout& layout) {
    const Surface surface = measuring_surface();
    const Context cr(cairo_create(surface.get()));
    return font_size_on(cr.get(), lines, page, layout);
}

std::string render_text_pdf(const std::vector<std::string>& lines, const TextPage& page,
                            const TextLayout& layout) {
    std::vector<std::string> clean;
    clean.reserve(lines.size());
    // Pango expects valid UTF-8. The repaired lines serve both the count of characters and the
    // drawing, so the size fits what is really set.
    for (const std::string& line : lines) clean.push_back(valid_utf8(line));
    std::string pdf;
    {
        // The inner block destroys the surface before `pdf` is returned, because its callback
        // writes through a pointer to that string.
        Surface surface(
            cairo_pdf_surface_create_for_stream(append_bytes, &pdf, page.width, page.height));
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                       layout.title.c_str());
        const Context cr(cairo_create(surface.get()));
        const double size = font_size_on(cr.get(), clean, page, layout);
        // Each line moves down by the height of "0", so the spacing stays even when a line takes
        // glyphs from another font.
        const double line_height = measure(cr.get(), layout.font, size, "0").second;
        const double margin = layout.margin_mm * POINTS_PER_MM;
        const double bottom = page.height - margin;
        Layout text(pango_cairo_create_layout(cr.get()));
        const FontDesc desc = font_description(layout.font, size);
        pango_layout_set_font_description(text.get(), desc.get());
        double y = margin;
        for (const std::string& line : clean) {
            // The second condition lets the first line of a page be drawn even if it does not fit;
            // without it, a page shorter than one line would begin the document with a blank page.
            if (y + line_height > bottom && y > margin) {
                cairo_show_page(cr.get());
                y = margin;
            }
            pango_layout_set_text(text.get(), line.c_str(), static_cast<int>(line.size()));
            cairo_move_to(cr.get(), page.left + margin, y);
            pango_cairo_show_layout(cr.get(), text.get());
            y += line_height;
        }
        // Emits the last page; with no lines at all the document is one blank page.
        cairo_show_page(cr.get());
        // Finishing writes the rest of the document, so the status is read only afterwards.
        cairo_surface_finish(surface.get());
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error(std::string("PDF yazılmadı: ") +
                                     cairo_status_to_string(cairo_surface_status(surface.get())));
    }
    return pdf;
}

bool text_font_available() {
    // The default font map belongs to Pango and is not released here, unlike the context and the
    // font below.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    const Surface surface = measuring_surface();
    const Context cr(cairo_create(surface.get()));
    PangoContext* context = pango_cairo_create_context(cr.get());
    const FontDesc desc = font_description("", 12);
    PangoFont* font = pango_font_map_load_font(map, context, desc.get());
    bool ok = false;
    if (font) {
        // Two characters stand for the whole set, looked up in the fallback families alone because
        // the font name given above is empty.
        ok = pango_font_has_char(font, U'ə') && pango_font_has_char(font, U'₼');
        g_object_unref(font);
    }
    g_object_unref(context);
    return ok;
}

}  // namespace varokan::devices
