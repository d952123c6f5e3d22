#include "ui/shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "ui/images.h"
#include "ui/keepers.h"
#include "ui/tcl.h"
#include "ui/theme.h"

namespace varokan::ui {

namespace {

using CornerKey = std::tuple<int, int, int, std::string, std::string, std::string>;

std::map<CornerKey, std::string>& corner_cache() {
    static std::map<CornerKey, std::string> cache;
    static int generation = -1;
    if (generation != Tk::generation()) {  // pictures of an ended interpreter are gone
        cache.clear();
        generation = Tk::generation();
    }
    return cache;
}

size_t g_corners_made = 0;

// Tk keeps a picture's copy for the screen (and the colour table behind every picture)
// only while some item shows it; a screen rebuilt from scratch would make them all again,
// with a round trip to the X server per colour. A canvas that is never shown holds one
// item of each picture so that they last as long as the picture. Returns the item.
std::string hold_on_screen(const std::string& image) {
    return Tk::get().call({picture_keeper(), "create", "image", 0, 0, "-image", image});
}

// Lets the keeper's item go; the keeper may have been swept away with the windows.
void let_go_on_screen(const std::string& item) {
    Tk::get().call({picture_keeper(), "delete", item});
}

std::string fill_or_behind(const RoundLook& look) {
    return is_transparent(look.fill) ? look.behind : look.fill;
}

// Pixels of one corner: RGBA rows. The arc's centre sits on the inner corner of the
// quadrant; each pixel mixes behind, border and fill by how many of its 16 samples fall
// in each.
std::vector<unsigned char> corner_pixels(int quadrant, const RoundLook& look) {
    const int r = look.radius;
    const double cx = (quadrant == 0 || quadrant == 2) ? r : 0;
    const double cy = (quadrant == 0 || quadrant == 1) ? r : 0;
    // No colour behind: the outside of the arc is left see-through and Tk blends the
    // picture over whatever the canvas drew beneath (a knob on a track, a bar on a trough).
    const bool see_through = is_transparent(look.behind);
    const Rgb behind = see_through ? Rgb{} : rgb_of(look.behind);
    const Rgb border = rgb_of(look.border.empty() ? fill_or_behind(look) : look.border);
    const Rgb fill = rgb_of(fill_or_behind(look));
    const double outer = r, inner = std::max(0, r - look.border_width);
    std::vector<unsigned char> px(static_cast<size_t>(r) * r * 4);
    constexpr int N = 4;
    for (int j = 0; j < r; ++j) {
        for (int i = 0; i < r; ++i) {
            int n_fill = 0, n_border = 0;
            for (int s = 0; s < N; ++s)
                for (int t = 0; t < N; ++t) {
                    double dx = i + (s + 0.5) / N - cx, dy = j + (t + 0.5) / N - cy;
                    double d = std::sqrt(dx * dx + dy * dy);
                    if (d <= inner)
                        ++n_fill;
                    else if (d <= outer)
                        ++n_border;
                }
            const int n_behind = see_through ? 0 : N * N - n_fill - n_border;
            const int n_all = std::max(1, n_fill + n_border + n_behind);
            auto mix = [&](int Rgb::*c) {
                return static_cast<unsigned char>(
                    (fill.*c * n_fill + border.*c * n_border + behind.*c * n_behind + n_all / 2) /
                    n_all);
            };
            unsigned char* p = &px[(static_cast<size_t>(j) * r + i) * 4];
            p[0] = mix(&Rgb::r);
            p[1] = mix(&Rgb::g);
            p[2] = mix(&Rgb::b);
            p[3] =
                see_through
                    ? static_cast<unsigned char>((255 * (n_fill + n_border) + N * N / 2) / (N * N))
                    : 255;
        }
    }
    return px;
}

}  // namespace

std::string corner_image(int quadrant, const RoundLook& look) {
    auto& cache = corner_cache();
    CornerKey key{quadrant,    look.radius, look.border_width, fill_or_behind(look),
                  look.border, look.behind};
    auto hit = cache.find(key);
    if (hit != cache.end()) return hit->second;
    const std::string name = "vrcorner" + std::to_string(++g_corners_made);
    std::vector<unsigned char> pixels = corner_pixels(quadrant, look);
    put_photo(name, look.radius, look.radius, pixels.data());
    hold_on_screen(name);
    cache.emplace(key, name);
    return name;
}

size_t corner_images_made() { return g_corners_made; }

namespace {

// Shapes up to this many pixels are drawn as one picture; larger ones (panels that
// stretch with the window) as items, which cost nothing to resize.
constexpr int MAX_PICTURE_AREA = 50'000;
// Pictures no widget shows any more, kept for the next screen that draws them.
constexpr size_t KEPT_UNUSED = 64;

using ShapeKey = std::tuple<int, int, int, int, std::string, std::string, std::string>;

struct ShapePicture {
    std::string name;
    std::string keeper_item;  // what holds it ready for the screen
    int users = 0;
    unsigned long released = 0;  // when the last user let it go
};

struct ShapePictures {
    std::map<ShapeKey, ShapePicture> by_key;
    std::map<std::string, ShapeKey> key_of;  // by picture name
    unsigned long clock = 0;
    size_t made = 0;
};

ShapePictures& shape_pictures() {
    static ShapePictures pictures;
    static int generation = -1;
    if (generation != Tk::generation()) {  // pictures of an ended interpreter are gone
        pictures = ShapePictures();
        generation = Tk::generation();
    }
    return pictures;
}

// The pixels of the whole shape: the border within its width of the edges, the fill
// inside, and the corner pictures' pixels in the corners, as the items would draw it.
std::vector<unsigned char> shape_pixels(int w, int h, const RoundLook& look) {
    const Rgb fill = rgb_of(fill_or_behind(look));
    const Rgb border = look.border.empty() ? fill : rgb_of(look.border);
    const int b = look.border_width, r = look.radius;
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const bool edge = i < b || j < b || i >= w - b || j >= h - b;
            const Rgb& c = edge ? border : fill;
            unsigned char* p = &px[(static_cast<size_t>(j) * w + i) * 4];
            p[0] = static_cast<unsigned char>(c.r);
            p[1] = static_cast<unsigned char>(c.g);
            p[2] = static_cast<unsigned char>(c.b);
            p[3] = 255;
        }
    for (int q = 0; q < 4 && r > 0; ++q) {
        const std::vector<unsigned char> corner = corner_pixels(q, look);
        const int x0 = (q == 0 || q == 2) ? 0 : w - r, y0 = (q == 0 || q == 1) ? 0 : h - r;
        for (int j = 0; j < r; ++j)
            std::copy_n(&corner[static_cast<size_t>(j) * r * 4], static_cast<size_t>(r) * 4,
                        &px[(static_cast<size_t>(y0 + j) * w + x0) * 4]);
    }
    return px;
}

// Lets the longest unused pictures go while more than KEPT_UNUSED wait.
void forget_unused(ShapePictures& all) {
    std::vector<std::pair<unsigned long, ShapeKey>> unused;
    for (const auto& [key, p] : all.by_key)
        if (p.users == 0) unused.emplace_back(p.released, key);
    if (unused.size() <= KEPT_UNUSED) return;
    std::sort(unused.begin(), unused.end());
    Tk& tk = Tk::get();
    for (size_t i = 0; i + KEPT_UNUSED < unused.size(); ++i) {
        const ShapePicture& p = all.by_key.at(unused[i].second);
        let_go_on_screen(p.keeper_item);
        tk.call({"image", "delete", p.name});
        all.key_of.erase(p.name);
        all.by_key.erase(unused[i].second);
    }
}

// The picture of this shape, counted as used once more; made on first use.
std::string take_shape_picture(int w, int h, const RoundLook& look) {
    ShapePictures& all = shape_pictures();
    const ShapeKey key{w, h, look.radius, look.border_width, fill_or_behind(look), look.border,
                       look.behind};
    if (auto hit = all.by_key.find(key); hit != all.by_key.end()) {
        ++hit->second.users;
        return hit->second.name;
    }
    forget_unused(all);
    ShapePicture p;
    p.name = "vrshape" + std::to_string(++all.made);
    std::vector<unsigned char> pixels = shape_pixels(w, h, look);
    put_photo(p.name, w, h, pixels.data());
    p.keeper_item = hold_on_screen(p.name);
    p.users = 1;
    all.key_of.emplace(p.name, key);
    all.by_key.emplace(key, p);
    return p.name;
}

// One user fewer of a picture; it stays ready for reuse. Asks nothing of Tk, so that
// widgets may end after their interpreter.
void give_back_shape_picture(const std::string& name) {
    ShapePictures& all = shape_pictures();
    auto key = all.key_of.find(name);
    if (key == all.key_of.end()) return;
    ShapePicture& p = all.by_key.at(key->second);
    if (p.users > 0 && --p.users == 0) p.released = ++all.clock;
}

}  // namespace

size_t shape_pictures_kept() { return shape_pictures().by_key.size(); }

RoundRect::RoundRect(std::string canvas, std::string tag, bool first)
    : canvas_(std::move(canvas)), tag_(std::move(tag)), first_(first) {}

RoundRect::~RoundRect() {
    if (!picture_.empty()) give_back_shape_picture(picture_);
}

bool RoundRect::as_picture(int w, int h, const RoundLook& look) const {
    // Only a shape beneath all else: its one item is simply put at the bottom. Corners
    // seen through to other items beneath need the items' blending.
    const bool shows = !is_transparent(look.fill) || look.border_width > 0;
    return first_ && shows && look.radius > 0 && !is_transparent(look.behind) && w > 0 &&
           h > 0 && w * h <= MAX_PICTURE_AREA;
}

void RoundRect::draw_picture(bool moved, bool drawn_before) {
    drop_items();
    Tk& tk = Tk::get();
    const std::string picture = take_shape_picture(w_, h_, look_);
    if (picture_item_.empty()) {
        picture_item_ = tk.call({canvas_, "create", "image", x_, y_, "-anchor", "nw", "-image",
                                 picture, "-tags", tag_});
        // Drawn first, the shape lies beneath what comes later; made in place of its
        // items, it goes beneath what was made since.
        if (drawn_before) tk.call({canvas_, "lower", picture_item_});
    } else {
        if (moved) tk.call({canvas_, "coords", picture_item_, x_, y_});
        if (picture != picture_) tk.call({canvas_, "itemconfigure", picture_item_, "-image", picture});
    }
    if (!picture_.empty()) give_back_shape_picture(picture_);
    picture_ = picture;
}

void RoundRect::drop_picture() {
    if (picture_item_.empty()) return;
    Tk::get().call({canvas_, "delete", picture_item_});
    give_back_shape_picture(picture_);
    picture_item_.clear();
    picture_.clear();
}

void RoundRect::drop_items() {
    if (items_.empty()) return;
    Tk& tk = Tk::get();
    for (const auto& item : items_)
        if (!item.empty()) tk.call({canvas_, "delete", item});
    items_.clear();
    parts_.clear();
}

namespace {

// Whether a part shows nothing: a corner without a picture, a band or edge without area.
bool invisible(const RoundRect::Part& p, size_t index) {
    if (index < RoundRect::CORNERS) return p.option.empty();
    return p.option.empty() || p.coords[2] <= p.coords[0] || p.coords[3] <= p.coords[1];
}

}  // namespace

std::string RoundRect::create_item(size_t index, const Part& p) {
    Tk& tk = Tk::get();
    if (index < CORNERS)
        return tk.call({canvas_, "create", "image", p.coords[0], p.coords[1], "-anchor", "nw",
                        "-image", p.option, "-tags", tag_});
    return tk.call({canvas_, "create", "rectangle", p.coords[0], p.coords[1], p.coords[2],
                    p.coords[3], "-width", 0, "-outline", "", "-fill", p.option, "-tags", tag_});
}

void RoundRect::make_items(const std::vector<Part>& parts) {
    // Each item is made with its place and colour at once, and only the parts that show
    // something are made now (a plain label needs no item at all, a card with a fill one
    // rectangle, not ten items). A shape over others always makes its first band: it
    // keeps the shape's place among the canvas's items for the parts made later; those
    // of a shape beneath all else simply go to the bottom.
    items_.assign(parts.size(), std::string());
    for (size_t i = 0; i < parts.size(); ++i)
        if ((i == ANCHOR && !first_) || !invisible(parts[i], i))
            items_[i] = create_item(i, parts[i]);
    if (!first_) Tk::get().call({canvas_, "lower", tag_});
    parts_ = parts;
}

void RoundRect::update_item(size_t i, const Part& p) {
    Tk& tk = Tk::get();
    Part& was = parts_[i];
    if (items_[i].empty()) {
        if (invisible(p, i)) {
            was = p;
            return;
        }
        // A part that showed nothing until now: made beside the others of this shape.
        items_[i] = create_item(i, p);
        if (first_)
            tk.call({canvas_, "lower", items_[i]});
        else
            tk.call({canvas_, "lower", items_[i], items_[ANCHOR]});
        was = p;
        return;
    }
    if (p.coords != was.coords) {
        if (i < CORNERS)
            tk.call({canvas_, "coords", items_[i], p.coords[0], p.coords[1]});
        else
            tk.call({canvas_, "coords", items_[i], p.coords[0], p.coords[1], p.coords[2],
                     p.coords[3]});
    }
    if (p.option != was.option)
        tk.call({canvas_, "itemconfigure", items_[i], i < CORNERS ? "-image" : "-fill", p.option});
    was = p;
}

void RoundRect::draw(int x, int y, int w, int h, const RoundLook& wanted) {
    RoundLook look = wanted;
    w = std::max(w, 0);
    h = std::max(h, 0);
    look.radius = std::clamp(look.radius, 0, std::min(w, h) / 2);
    look.border_width = std::clamp(look.border_width, 0, std::min(w, h) / 2);
    const bool drawn = !items_.empty() || !picture_item_.empty();
    const bool moved = x != x_ || y != y_;
    if (drawn && !moved && w == w_ && h == h_ && look == look_) return;
    x_ = x, y_ = y, w_ = w, h_ = h, look_ = look;
    if (as_picture(w, h, look)) {
        draw_picture(moved, drawn);
        return;
    }
    drop_picture();

    const int r = look.radius, b = look.border_width;
    const int x1 = x + w, y1 = y + h;
    // A see-through fill beneath all else is the canvas's own background: nothing to draw.
    const bool clear = first_ && is_transparent(look.fill);
    const std::string fill = clear ? "" : fill_or_behind(look);
    const std::string border = look.border.empty() ? fill : look.border;
    const bool corners = r > 0 && !(clear && b == 0);
    std::vector<Part> parts;
    parts.reserve(10);
    // Corners: quadrant pictures.
    const int cx[4] = {x, x1 - r, x, x1 - r}, cy[4] = {y, y, y1 - r, y1 - r};
    for (int q = 0; q < 4; ++q)
        parts.push_back({{cx[q], cy[q], 0, 0}, corners ? corner_image(q, look) : ""});
    // Fill: a band between the left and right corners and one between top and bottom,
    // both inside the border; then the four border edges. Without corners rounder than
    // the border the two bands are the same rectangle, and the second shows nothing.
    auto rect = [&](int ax, int ay, int bx, int by, const std::string& color) {
        const bool empty = bx <= ax || by <= ay;
        parts.push_back({{ax, ay, empty ? ax : bx, empty ? ay : by}, empty ? "" : color});
    };
    rect(x + std::max(r, b), y + b, x1 - std::max(r, b), y1 - b, fill);
    if (r > b)
        rect(x + b, y + r, x1 - b, y1 - r, fill);
    else
        rect(x + b, y + b, x + b, y + b, "");
    rect(x + r, y, x1 - r, y + b, border);
    rect(x + r, y1 - b, x1 - r, y1, border);
    rect(x, y + r, x + b, y1 - r, border);
    rect(x1 - b, y + r, x1, y1 - r, border);
    if (items_.empty()) {
        make_items(parts);
        // Items made after the shape's picture went go beneath the rest, where it lay.
        if (first_ && drawn) Tk::get().call({canvas_, "lower", tag_});
        return;
    }
    // Only what changed goes to Tk: a resize moves the items, a hover recolours them.
    for (size_t i = 0; i < parts.size(); ++i) update_item(i, parts[i]);
}

}  // namespace varokan::ui
