/*
 * Opens fonts and draws shapes and texts through cairo. `Font::open` resolves file names through
 * `font_file` and the font index, takes a shared face from `face_for` and measures the ascent and
 * descent that `Canvas::text` later needs to place the baseline. `Picture` owns a surface and its
 * context: `canvas()` draws on them, while `at`, `invert` and `png` read the surface itself and so
 * flush cairo first. The font index and the face cache are shared between threads; measuring uses
 * a context of the thread's own.
 */
#include "devices/label_picture.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>

#include "devices/charsets.h"

namespace varokan::devices {

namespace {

// Windows font files that label texts name, and the installed files that stand in for
// them here, in order of preference. Noto Sans has the manat sign.
const std::map<std::string, std::vector<std::string>> STAND_INS = {
    {"segoeui.ttf", {"NotoSans-Regular.ttf"}},
    {"segoeuib.ttf", {"NotoSans-Bold.ttf"}},
    {"arial.ttf", {"LiberationSans-Regular.ttf", "NotoSans-Regular.ttf"}},
    {"arialbd.ttf", {"LiberationSans-Bold.ttf", "NotoSans-Bold.ttf"}},
    {"consola.ttf", {"NotoSansMono-Regular.ttf"}},
    {"cour.ttf", {"LiberationMono-Regular.ttf", "NotoSansMono-Regular.ttf"}},
};

std::string lower_ascii(std::string_view s) {
    std::string out(s);
    // `std::tolower` is undefined for negative values, so a byte above 0x7f must become unsigned
    // first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The installed font files by lower-case base name, read once from fontconfig.
const std::map<std::string, std::string>& font_index() {
    // Built on the first call, while other threads wait for it; a font installed later is not seen
    // until the program restarts.
    static const std::map<std::string, std::string> index = [] {
        std::map<std::string, std::string> out;
        // An empty pattern matches every font; the object set asks for the file path alone.
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
        FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
            // The string belongs to the font set, so it is copied before the set is destroyed.
            const std::string path = reinterpret_cast<const char*>(file);
            const std::string base = lower_ascii(path.substr(path.find_last_of('/') + 1));
            // `emplace` keeps the first path when two directories hold the same base name.
            out.emplace(base, path);
        }
        if (fonts) FcFontSetDestroy(fonts);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        return out;
    }();
    return index;
}

std::string installed(std::string_view name) {
    const auto& index = font_index();
    const auto it = index.find(lower_ascii(name));
    return it == index.end() ? "" : it->second;
}

// One cairo face per file (or fallback family), kept for the program's life: faces are
// immutable and shared by every size.
std::shared_ptr<cairo_font_face_t> face_for(const std::string& key, bool is_file, bool bold) {
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<cairo_font_face_t>> faces;
    // The prefix keeps a file and a family of the same name apart, and ":b" separates the bold
    // face: "n:monospace:b".
    const std::string full = (is_file ? "f:" : "n:") + key + (bold ? ":b" : "");
    std::lock_guard guard(lock);
    // A new key gets a null pointer here, which the test below takes as "not made yet". The lock
    // is held until the face is stored, so two threads cannot make the same one.
    auto& face = faces[full];
    if (!face) {
        FcPattern* pattern = FcPatternCreate();
        if (is_file) {
            FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(key.c_str()));
        } else {
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(key.c_str()));
            if (bold) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
            // Both substitutions must run before `FcFontMatch`, which expects a completed pattern.
            // If nothing matches, the face is made from this pattern itself.
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result;
            FcPattern* match = FcFontMatch(nullptr, pattern, &result);
            if (match) {
                // `match` takes the place of the request, so that one pattern is left to destroy
                // after the face is made.
                FcPatternDestroy(pattern);
                pattern = match;
            }
        }
        face.reset(cairo_ft_font_face_create_for_pattern(pattern), cairo_font_face_destroy);
        FcPatternDestroy(pattern);
    }
    return face;
}

void set_colour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

// A context for measuring only.
cairo_t* measuring_context() {
    // A cairo context must not be used by two threads at once, so each thread gets its own, on a 1
    // × 1 surface that is never drawn on.
    thread_local std::shared_ptr<cairo_surface_t> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1), cairo_surface_destroy);
    thread_local std::shared_ptr<cairo_t> cr(cairo_create(surface.get()), cairo_destroy);
    return cr.get();
}

// The font stays set on the context, and the measuring context is shared by every `Font` on the
// thread, so this must run before each measurement.
void use_font(cairo_t* cr, const Font& font) {
    cairo_set_font_face(cr, font.face());
    cairo_set_font_size(cr, font.size());
}

}  // namespace

std::string font_file(std::string_view file_name) {
    if (std::string path = installed(file_name); !path.empty()) return path;
    const auto it = STAND_INS.find(lower_ascii(file_name));
    if (it != STAND_INS.end())
        for (const std::string& other : it->second)
            if (std::string path = installed(other); !path.empty()) return path;
    return "";
}

Font Font::open(const std::vector<std::string_view>& candidates, int px,
                std::string_view fallback_family, bool bold) {
    Font f;
    for (std::string_view name : candidates) {
        f.path_ = font_file(name);
        if (!f.path_.empty()) break;
    }
    // `bold` matters only for the fallback family; a font file already has its own weight.
    f.face_ = f.path_.empty() ? face_for(std::string(fallback_family), false, bold)
                              : face_for(f.path_, true, false);
    f.size_ = std::max(1, px);
    cairo_t* cr = measuring_context();
    use_font(cr, f);
    cairo_font_extents_t extents;
    cairo_font_extents(cr, &extents);
    f.ascent_ = extents.ascent;
    f.descent_ = extents.descent;
    return f;
}

Font Font::mono(int px) {
    static const std::vector<std::string_view> MONO = {"consola.ttf", "cour.ttf", "DejaVuSansMono.ttf",
                                                       "LiberationMono-Regular.ttf"};
    return open(MONO, px);
}

double Font::advance(std::string_view text) const {
    if (text.empty()) return 0;
    cairo_t* cr = measuring_context();
    use_font(cr, *this);
    cairo_text_extents_t extents;
    // Invalid UTF-8 would put the context into an error state that cairo never clears, and later
    // measurements on this thread would fail too.
    cairo_text_extents(cr, valid_utf8(text).c_str(), &extents);
    // The advance counts leading and trailing spaces, which the ink width leaves out.
    return extents.x_advance;
}

bool Font::has_char(char32_t cp) const {
    cairo_t* cr = measuring_context();
    use_font(cr, *this);
    cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr);
    FT_Face ft = cairo_ft_scaled_font_lock_face(scaled);
    // Glyph index 0 is FreeType's "missing glyph". The face may be used only between the lock and
    // the unlock.
    const bool has = ft && FT_Get_Char_Index(ft, cp) != 0;
    cairo_ft_scaled_font_unlock_face(scaled);
    return has;
}

void Canvas::fill(double x0, double y0, double x1, double y1, Rgb c) {
    // Cairo would draw a rectangle of negative width or height on the other side of its corner, so
    // a reversed one is stopped here.
    if (x1 < x0 || y1 < y0) return;
    set_colour(cr_, c);
    // Both end pixels count, hence the + 1: x0 = 10 and x1 = 12 give a width of 3.
    cairo_rectangle(cr_, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    cairo_fill(cr_);
}

void Canvas::fill(const std::vector<PixelBox>& boxes, Rgb c) {
    for (const PixelBox& b : boxes)
        if (b.x1 >= b.x0 && b.y1 >= b.y0) cairo_rectangle(cr_, b.x0, b.y0, b.x1 - b.x0 + 1, b.y1 - b.y0 + 1);
    set_colour(cr_, c);
    cairo_fill(cr_);
}

void Canvas::dashed(double x0, double y0, double x1, double y1, double on, double off, Rgb c) {
    const double dash[] = {on, off};
    // Saving and restoring keeps the dash, line width, cap and colour from reaching later drawing
    // on the same context.
    cairo_save(cr_);
    cairo_set_dash(cr_, dash, 2, 0);
    cairo_set_line_width(cr_, 1);
    // Other caps would lengthen each dash at both ends and eat into the gaps.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    set_colour(cr_, c);
    // Along the pixels' middle line, one pixel past the last so that it is covered too.
    if (y0 == y1) {
        // A line one pixel wide centred on y0 + 0.5 covers exactly row y0; centred on a whole
        // number it would smear over two rows in half tone.
        cairo_move_to(cr_, x0, y0 + 0.5);
        cairo_line_to(cr_, x1 + 1, y0 + 0.5);
    } else {
        cairo_move_to(cr_, x0 + 0.5, y0);
        cairo_line_to(cr_, x0 + 0.5, y1 + 1);
    }
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void Canvas::outline(double x0, double y0, double x1, double y1, int width, Rgb c) {
    for (int k = 0; k < width; ++k) {
        // Each pass draws a ring one pixel further in: for (0, 0) to (9, 5) the second runs from
        // (1, 1) to (8, 4).
        fill(x0 + k, y0 + k, x1 - k, y0 + k, c);
        fill(x0 + k, y1 - k, x1 - k, y1 - k, c);
        fill(x0 + k, y0 + k, x0 + k, y1 - k, c);
        fill(x1 - k, y0 + k, x1 - k, y1 - k, c);
    }
}

void Canvas::hline(double x0, double x1, double y, int width, Rgb c) {
    // Width 3 at y = 10 covers rows 9 to 11; an even width has its extra row below, so width 2
    // covers rows 10 and 11.
    const double top = y - std::floor((width - 1) / 2.0);
    fill(std::min(x0, x1), top, std::max(x0, x1), top + width - 1, c);
}

void Canvas::vline(double x, double y0, double y1, Rgb c) {
    fill(x, std::min(y0, y1), x, std::max(y0, y1), c);
}

void Canvas::text(double x, double y, std::string_view text, const Font& font, Rgb c,
                  Anchor anchor) {
    if (text.empty()) return;
    // Cairo places text by its baseline, so each anchor is turned into a left end and a baseline.
    double left = x, baseline = y + font.ascent();
    switch (anchor) {
        case Anchor::LeftTop: break;
        case Anchor::MiddleTop: left = x - font.advance(text) / 2; break;
        // With ascent 12 and descent 4 the baseline lies at y + 4, so the text spans y − 8 to y +
        // 8, centred on y.
        case Anchor::LeftMiddle: baseline = y + (font.ascent() - font.descent()) / 2; break;
        case Anchor::RightBottom:
            left = x - font.advance(text);
            baseline = y - font.descent();
            break;
    }
    use_font(cr_, font);
    set_colour(cr_, c);
    cairo_move_to(cr_, left, baseline);
    cairo_show_text(cr_, valid_utf8(text).c_str());
    // `cairo_show_text` leaves the current point at the end of the text; clearing it keeps it out
    // of the next path.
    cairo_new_path(cr_);
}

Picture::Picture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_),
                   cairo_surface_destroy);
    // Cairo reports failure through the surface's status, not a null pointer, so it is checked
    // before a context is made.
    if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("Şəkil yaradılmadı: " + std::to_string(width_) + " × " +
                                 std::to_string(height_));
    cr_.reset(cairo_create(surface_.get()), cairo_destroy);
    cairo_set_antialias(cr_.get(), CAIRO_ANTIALIAS_DEFAULT);
    set_colour(cr_.get(), RGB_WHITE);
    // A new image surface is all zeros, which is black in RGB24.
    cairo_paint(cr_.get());
}

Rgb Picture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return RGB_WHITE;
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    // A row may be longer than width × 4 bytes, so rows are stepped by cairo's stride.
    const int stride = cairo_image_surface_get_stride(surface_.get());
    const auto px = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    // An RGB24 pixel is a 32-bit number in native byte order with red in bits 16 to 23, green in 8
    // to 15 and blue in 0 to 7; the casts drop the higher bits.
    return {static_cast<uint8_t>(px >> 16), static_cast<uint8_t>(px >> 8), static_cast<uint8_t>(px)};
}

// The canvas borrows the context without owning it, so it must not outlive the picture.
Canvas Picture::canvas() const { return Canvas(cr_.get()); }

void Picture::invert(int x0, int y0, int x1, int y1) {
    // An area wholly outside the picture becomes reversed by this clamping and is dropped by the
    // test below.
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width_ - 1), y1 = std::min(y1, height_ - 1);
    if (x1 < x0 || y1 < y0) return;
    cairo_surface_flush(surface_.get());
    unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    for (int y = y0; y <= y1; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        // Flipping all eight bits of a channel gives 255 − c: 180 (0xB4) becomes 75 (0x4B). Only
        // what is already drawn changes, and a second call over the same area undoes the first.
        for (int x = x0; x <= x1; ++x) row[x] ^= 0x00ffffffu;
    }
    // Tells cairo that the pixels changed behind its back; it must follow the writes and precede
    // further drawing.
    cairo_surface_mark_dirty(surface_.get());
}

std::string Picture::png() const {
    std::string out;
    cairo_surface_flush(surface_.get());
    cairo_surface_write_to_png_stream(
        surface_.get(),
        [](void* closure, const unsigned char* data, unsigned int length) {
            // Cairo hands over the PNG in pieces, in order; `closure` is the `out` string passed
            // below.
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    return out;
}

}  // namespace varokan::devices
