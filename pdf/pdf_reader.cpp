// read_order over poppler's C++ interface: the characters of each page with their boxes,
// and the pages rendered where table lines need a look for a line through them.
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

#include "pdf/order_assembly.h"
#include "pdf/strike_marks.h"

namespace varokan::pdf {

namespace {

// Pixels per point of a rendered page. Without antialiasing the renderer draws every line,
// a hairline too, at least one full pixel wide, so the page's own resolution suffices; the
// time of a read is mostly this rendering, and it grows with the square of the scale.
constexpr double RENDER_SCALE = 1.0;
// A page of a hostile or odd file may be huge (a PDF page may measure 200 inches a side):
// a rendered band never holds more pixels than this (32 MB in each of the renderer's copies,
// sixteen A4 pages' worth), the scale shrinks to fit.
constexpr double MAX_PIXELS = 8e6;
// Nor is a band wider than this (a page a kilometre wide and a line high).
constexpr int MAX_WIDTH = 20000;

void ignore_message(const std::string&, void*) {}

// poppler writes its warnings about odd files to the error stream; its hook is global, so
// it is set once for every thread.
void silence_poppler() {
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function(ignore_message, nullptr); });
}

std::string base_name(const std::string& path) {
    const std::string n = std::filesystem::path(path).filename().string();
    return n.empty() ? path : n;
}

std::string file_bytes(const std::string& path) {
    const std::string name = base_name(path);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw PdfReadError("Bu fayl deyil, qovluqdur: " + name);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (errno == ENOENT || errno == ENOTDIR) throw PdfReadError("PDF faylı tapılmadı: " + name);
        if (errno == EACCES || errno == EPERM) throw PdfReadError("PDF faylını oxumağa icazə yoxdur: " + name);
        throw PdfReadError("PDF faylı açılmadı: " + name);
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(f, std::fclose);
    std::string bytes;
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    if (std::ferror(f)) throw PdfReadError("PDF faylı oxunmadı: " + name);
    return bytes;
}

std::unique_ptr<poppler::document> open_document(std::string_view bytes, const std::string& name) {
    // A PDF starts with its signature; readers accept a little junk before it.
    if (bytes.substr(0, 1024).find("%PDF-") == std::string_view::npos)
        throw PdfReadError("Bu fayl PDF deyil: " + name);
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw PdfReadError("PDF faylı çox böyükdür: " + name);
    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!doc) throw PdfReadError("PDF faylı zədələnib, oxunmur: " + name);
    if (doc->is_locked()) throw PdfReadError("PDF faylı parolla qorunur, oxunmur: " + name);
    if (doc->pages() <= 0) throw PdfReadError("PDF faylı zədələnib, oxunmur: " + name);
    return doc;
}

std::u32string points_of(const poppler::ustring& u) {
    std::u32string out;
    for (size_t i = 0; i < u.size(); ++i) {
        const char32_t c = u[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
            out.push_back(0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

Box box_of(const poppler::rectf& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

// The characters of a page; a word whose characters have no boxes of their own shares its
// box out evenly.
std::vector<Glyph> page_glyphs(const poppler::page& page) {
    std::vector<Glyph> glyphs;
    for (const poppler::text_box& tb : page.text_list()) {
        if (tb.rotation() != 0) continue;
        const std::u32string pts = points_of(tb.text());
        const Box word = box_of(tb.bbox());
        for (size_t i = 0; i < pts.size(); ++i) {
            Box b = box_of(tb.char_bbox(i));
            if (!(b.height() > 0)) {
                const double w = word.width() / static_cast<double>(pts.size());
                b = {word.x0 + w * static_cast<double>(i), word.y0, word.x0 + w * static_cast<double>(i + 1), word.y1};
            }
            glyphs.push_back({pts[i], b});
        }
    }
    return glyphs;
}

// The band of the page that holds `lines`, rendered as ink.
InkPage ink_band(const poppler::page& page, const std::vector<Box>& lines) {
    double top = lines.front().y0, bottom = lines.front().y1;
    for (const Box& b : lines) {
        top = std::min(top, b.y0);
        bottom = std::max(bottom, b.y1);
    }
    poppler::page_renderer renderer;
    renderer.set_render_hints(0);
    renderer.set_image_format(poppler::image::format_argb32);
    const poppler::rectf size = page.page_rect();
    InkPage ink;
    if (!(size.width() > 0 && size.width() < 1e9 && top >= 0 && bottom < 1e9)) return ink;
    const double area = std::max(1.0, size.width() * (bottom - top + 5));
    const double scale = std::min(RENDER_SCALE, std::sqrt(MAX_PIXELS / area));
    const double dpi = 72.0 * scale;
    const int y = std::max(0, static_cast<int>(top * scale) - 2);
    const int w = std::min(MAX_WIDTH, static_cast<int>(size.width() * scale) + 1);
    const int h = static_cast<int>((bottom - top) * scale) + 5;
    const poppler::image img = renderer.render_page(&page, dpi, dpi, 0, y, w, h);
    if (!img.is_valid() || img.format() != poppler::image::format_argb32) return ink;
    ink.width = img.width();
    ink.height = img.height();
    ink.top = y;
    ink.scale = scale;
    ink.ink.resize(static_cast<size_t>(ink.width) * static_cast<size_t>(ink.height));
    // Only the rows looked at get their ink; the rest stays paper.
    std::vector<bool> done(static_cast<size_t>(ink.height), false);
    for (const Box& b : lines) {
        const auto [first, last] = looked_at_rows(ink, b);
        for (int r = first - y; r <= last - y; ++r) {
            if (r < 0 || r >= ink.height || done[static_cast<size_t>(r)]) continue;
            done[static_cast<size_t>(r)] = true;
            const char* row = img.const_data() + static_cast<size_t>(r) * static_cast<size_t>(img.bytes_per_row());
            uint8_t* out = ink.ink.data() + static_cast<size_t>(r) * static_cast<size_t>(ink.width);
            for (int c = 0; c < ink.width; ++c) {
                uint32_t px;
                std::memcpy(&px, row + 4 * static_cast<size_t>(c), 4);
                out[c] = ink_of(px);
            }
        }
    }
    return ink;
}

}  // namespace

PdfOrder read_order_bytes(std::string_view bytes, const std::string& name) {
    silence_poppler();
    const std::unique_ptr<poppler::document> doc = open_document(bytes, name);
    std::vector<std::unique_ptr<poppler::page>> pages;
    std::vector<std::vector<Line>> lines;
    for (int i = 0; i < doc->pages(); ++i) {
        pages.emplace_back(doc->create_page(i));
        if (!pages.back()) throw PdfReadError("PDF faylı zədələnib, oxunmur: " + name);
        lines.push_back(build_lines(page_glyphs(*pages.back())));
    }
    const bool can_render = poppler::page_renderer::can_render();
    return order_from_pages(lines, [&](size_t p, const std::vector<Box>& boxes) {
        std::vector<bool> struck(boxes.size(), false);
        if (!can_render || boxes.empty()) return struck;
        const InkPage ink = ink_band(*pages[p], boxes);
        for (size_t i = 0; i < boxes.size(); ++i) struck[i] = crossed_out(ink, boxes[i]);
        return struck;
    });
}

PdfOrder read_order(const std::string& path) { return read_order_bytes(file_bytes(path), base_name(path)); }

}  // namespace varokan::pdf
