// The drawing layer of label previews and price-tag pages, on cairo with FreeType fonts
// found through fontconfig: fonts opened by file name at a pixel size, a canvas that draws
// on any cairo surface (a picture in memory, a PDF page), and the RGB picture the previews
// return. Coordinates are pixels from the top-left corner; a rectangle given by its first
// and last pixel covers both.
//
// Threads: any thread. The font index is read once, under a lock; a Canvas or Picture
// belongs to its caller.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace varokan::devices {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
inline constexpr Rgb RGB_WHITE{255, 255, 255};
inline constexpr Rgb RGB_BLACK{0, 0, 0};
inline constexpr Rgb FRAME_GREY{180, 180, 180};

// The path of an installed font file named `file_name` (a bare name such as
// "DejaVuSansMono.ttf", compared without letter case); the Windows names the label texts
// ask for ("consola.ttf", "segoeuib.ttf", "arial.ttf" ...) also find their usual stand-ins
// (Noto, Liberation). Empty when none is installed.
std::string font_file(std::string_view file_name);

// A TrueType font at a whole pixel size (the em size), or the fallback face when no file
// of the list was found.
class Font {
  public:
    // The first of `candidates` (bare file names, in order) that is installed, at `px`
    // pixels; none installed: fontconfig's best `fallback_family` ("monospace", "sans").
    static Font open(const std::vector<std::string_view>& candidates, int px,
                     std::string_view fallback_family = "monospace", bool bold = false);

    // The fixed-width font label previews draw printer text in ("consola.ttf", "cour.ttf",
    // "DejaVuSansMono.ttf", "LiberationMono-Regular.ttf", the first installed).
    static Font mono(int px);

    int size() const { return size_; }
    // The file the font came from; empty for the fallback face.
    const std::string& path() const { return path_; }
    double ascent() const { return ascent_; }
    double descent() const { return descent_; }  // below the baseline, positive
    // The advance width of `text` (UTF-8) in pixels.
    double advance(std::string_view text) const;
    // Whether the font has a glyph for the code point.
    bool has_char(char32_t cp) const;

    cairo_font_face_t* face() const { return face_.get(); }

  private:
    std::shared_ptr<cairo_font_face_t> face_;
    std::string path_;
    int size_ = 0;
    double ascent_ = 0, descent_ = 0;
};

// Where a text's point lies: horizontally its left end, middle or right end; vertically
// its ascender line, the middle between ascender and descender, or the descender line.
enum class Anchor { LeftTop, MiddleTop, LeftMiddle, RightBottom };

// A rectangle by its first and last pixel, both included.
struct PixelBox {
    double x0, y0, x1, y1;
};

// Drawing on a cairo context in pixel units (any transform the caller set applies).
class Canvas {
  public:
    explicit Canvas(cairo_t* cr) : cr_(cr) {}

    // Fills the pixels (x0, y0) to (x1, y1), both included; nothing when x1 < x0 or y1 < y0.
    void fill(double x0, double y0, double x1, double y1, Rgb c);
    // The same for many rectangles as one shape (bars, dashes): one fill, one PDF path.
    void fill(const std::vector<PixelBox>& boxes, Rgb c);
    // An outline `width` pixels wide lying inside the rectangle (x0, y0) to (x1, y1).
    void outline(double x0, double y0, double x1, double y1, int width, Rgb c);
    // A horizontal line from x0 to x1 (both included), `width` rows centred on y.
    void hline(double x0, double x1, double y, int width, Rgb c);
    // A dashed line one pixel wide along a row (y0 == y1) or a column (x0 == x1) from pixel
    // (x0, y0) to (x1, y1), both included: `on` pixels drawn, then `off` left, from the start.
    void dashed(double x0, double y0, double x1, double y1, double on, double off, Rgb c);
    // A vertical line one pixel wide from y0 to y1 (both included).
    void vline(double x, double y0, double y1, Rgb c);
    // `text` (UTF-8) in `font` at the point (x, y) taken by `anchor`.
    void text(double x, double y, std::string_view text, const Font& font, Rgb c,
              Anchor anchor = Anchor::LeftTop);

    cairo_t* context() const { return cr_; }

  private:
    cairo_t* cr_;
};

// An RGB picture in memory, white when made.
class Picture {
  public:
    // width × height pixels; sides below 1 become 1.
    Picture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb at(int x, int y) const;  // white outside the picture
    Canvas canvas() const;
    // Each colour channel c of the pixels (x0, y0) to (x1, y1) becomes 255 − c; what lies
    // outside the picture is left out.
    void invert(int x0, int y0, int x1, int y1);
    // The picture as PNG bytes (for Tk photos and files).
    std::string png() const;
    cairo_surface_t* surface() const { return surface_.get(); }

  private:
    std::shared_ptr<cairo_surface_t> surface_;
    std::shared_ptr<cairo_t> cr_;
    int width_, height_;
};

}  // namespace varokan::devices
