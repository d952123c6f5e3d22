/*
 * Turns encoded picture bytes or RGBA pixels into pairs of Tk photos, light and dark, one pair per
 * screen size. Bytes pass a signature check, a check of the declared size and a libgd decode;
 * from_pixels then settles the display size and stores the pixels in a State shared by all copies
 * of the handle. names_at makes the photos on first request and registers their names in owners(),
 * where image_option_at looks them up when a scaling changes. Photos belong to one Tk generation,
 * and a State drops its names when that generation has passed.
 */
#include "ui/images.h"

#include <gd.h>
#include <tcl.h>
#include <tk.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "ui/tcl.h"
#include "ui/widget.h"

namespace varokan::ui {

namespace {

// ---- reading the picture kind and its declared size from the first bytes ----

enum class Kind { Unknown, Png, Jpeg, Gif, Webp, Bmp };

// A position past the end reads as 0, so the multi-byte readers below cannot run off the data.
unsigned byte_at(std::string_view b, size_t i) {
    return i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
}
uint32_t be16(std::string_view b, size_t i) { return byte_at(b, i) << 8 | byte_at(b, i + 1); }
uint32_t be32(std::string_view b, size_t i) { return be16(b, i) << 16 | be16(b, i + 2); }
uint32_t le16(std::string_view b, size_t i) { return byte_at(b, i) | byte_at(b, i + 1) << 8; }
uint32_t le24(std::string_view b, size_t i) { return le16(b, i) | byte_at(b, i + 2) << 16; }
uint32_t le32(std::string_view b, size_t i) { return le16(b, i) | le16(b, i + 2) << 16; }

// A view shorter than a signature simply compares unequal. The WebP test needs its length check
// first, because substr throws when its start lies past the end.
Kind kind_of(std::string_view b) {
    if (b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return Kind::Png;
    if (b.size() >= 3 && byte_at(b, 0) == 0xFF && byte_at(b, 1) == 0xD8 && byte_at(b, 2) == 0xFF)
        return Kind::Jpeg;
    if (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a") return Kind::Gif;
    if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP") return Kind::Webp;
    if (b.substr(0, 2) == "BM") return Kind::Bmp;
    return Kind::Unknown;
}

// The width and height the header declares, or {0, 0} when it cannot be read. Decoders
// allocate the whole picture from these numbers, so they are checked first.
std::pair<long long, long long> declared_size(Kind kind, std::string_view b) {
    switch (kind) {
        case Kind::Png:
            // IHDR must be the first chunk: 8 signature bytes and a 4-byte length put its type at
            // 12, the width at 16 and the height at 20.
            if (b.size() < 24 || b.substr(12, 4) != "IHDR") return {0, 0};
            return {be32(b, 16), be32(b, 20)};
        case Kind::Gif:
            if (b.size() < 10) return {0, 0};
            return {le16(b, 6), le16(b, 8)};
        case Kind::Bmp: {
            if (b.size() < 26) return {0, 0};
            if (le32(b, 14) == 12) return {le16(b, 18), le16(b, 20)};  // the old OS/2 header
            // The height is signed, and a negative one marks rows stored from the top. The
            // absolute value is taken as long long, where even the lowest 32-bit number has one.
            const auto w = static_cast<int32_t>(le32(b, 18)), h = static_cast<int32_t>(le32(b, 22));
            return {std::llabs(w), std::llabs(h)};
        }
        case Kind::Webp: {
            if (b.size() < 30) return {0, 0};
            const std::string_view chunk = b.substr(12, 4);
            // The extended header stores each side less one in 24 bits.
            if (chunk == "VP8X") return {le24(b, 24) + 1, le24(b, 27) + 1};
            if (chunk == "VP8L") {
                // Two 14-bit fields follow each other, each holding a side less one: 0xC4063 has
                // 99 in the low field and 49 in the next, so the picture is 100 by 50.
                const uint32_t bits = le32(b, 21);
                return {(bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1};
            }
            // Only the low 14 bits are the size; the upper two are a scaling hint.
            if (chunk == "VP8 ") return {le16(b, 26) & 0x3FFF, le16(b, 28) & 0x3FFF};
            return {0, 0};
        }
        case Kind::Jpeg: {
            // Walk the marker segments up to the frame header (SOFn).
            size_t i = 2;
            // The bound keeps every byte of a frame header's size, up to i + 8, inside the data.
            while (i + 9 < b.size()) {
                if (byte_at(b, i) != 0xFF) return {0, 0};
                const unsigned marker = byte_at(b, i + 1);
                if (marker == 0xFF) {  // fill byte
                    ++i;
                    continue;
                }
                if (marker == 0xD9 || marker == 0xDA) return {0, 0};  // end or scan before a frame
                // C4, C8 and CC lie within the SOF range but do not start a frame, so they are
                // skipped like other segments.
                const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                                 marker != 0xC8 && marker != 0xCC;
                // The frame header gives the height before the width.
                if (sof) return {be16(b, i + 7), be16(b, i + 5)};
                // A segment's length counts its own two bytes but not the two of the marker: a
                // length of 16 moves on by 18. Even a length of 0 moves on by 2, so the walk ends.
                i += 2 + be16(b, i + 2);
            }
            return {0, 0};
        }
        case Kind::Unknown:
            break;
    }
    return {0, 0};
}

// The EXIF orientation (1..8) of a JPEG; 1 when it has none. Cameras store pictures as
// the sensor read them and note the turn needed to show them upright.
int jpeg_orientation(std::string_view b) {
    size_t i = 2;
    while (i + 4 < b.size() && byte_at(b, i) == 0xFF) {
        const unsigned marker = byte_at(b, i + 1);
        if (marker == 0xDA || marker == 0xD9) break;
        const size_t len = be16(b, i + 2);
        // The length covers its own 2 bytes and the 6 of the Exif mark, so requiring 8 keeps len -
        // 8 below from wrapping. An APP1 segment with other content is passed over.
        if (marker == 0xE1 && len >= 8 && i + 10 <= b.size() &&
            b.substr(i + 4, 6) == std::string_view("Exif\0\0", 6)) {
            // Offsets inside the EXIF block count from here. The view stops at the end of the
            // segment or of the data, whichever comes first.
            const std::string_view tiff = b.substr(i + 10, std::min(len - 8, b.size() - (i + 10)));
            const bool little = tiff.substr(0, 2) == "II";
            if (!little && tiff.substr(0, 2) != "MM") return 1;
            auto u16 = [&](size_t at) { return little ? le16(tiff, at) : be16(tiff, at); };
            auto u32 = [&](size_t at) { return little ? le32(tiff, at) : be32(tiff, at); };
            const size_t ifd = u32(4);
            const size_t count = u16(ifd);
            // Entries are 12 bytes each, after a 2-byte count. The count comes from the data, so
            // an entry must also fit in the view.
            for (size_t e = 0; e < count && ifd + 2 + e * 12 + 12 <= tiff.size(); ++e) {
                const size_t entry = ifd + 2 + e * 12;
                if (u16(entry) == 0x0112) {
                    // The orientation is a 16-bit value held in the entry itself, at offset 8.
                    // Numbers outside 1 to 8 count as upright.
                    const int v = static_cast<int>(u16(entry + 8));
                    return v >= 1 && v <= 8 ? v : 1;
                }
            }
            return 1;
        }
        i += 2 + len;
    }
    return 1;
}

// Turns pixels upright by an EXIF orientation.
Pixels oriented(const Pixels& src, int orientation) {
    if (orientation <= 1 || orientation > 8) return src;
    const int w = src.width, h = src.height;
    // Orientations 5 to 8 include a quarter turn or a diagonal flip, so width and height change
    // places.
    const bool swap = orientation >= 5;
    Pixels out(swap ? h : w, swap ? w : h);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Works backwards from each output pixel to its source, so no output pixel is missed.
            // With orientation 6 and a 4 by 2 source, output (0, 0) reads source (0, 1): the
            // bottom left corner moves to the top left.
            int sx = x, sy = y;
            switch (orientation) {
                case 2:
                    sx = w - 1 - x;
                    break;
                case 3:
                    sx = w - 1 - x, sy = h - 1 - y;
                    break;
                case 4:
                    sy = h - 1 - y;
                    break;
                case 5:
                    sx = y, sy = x;
                    break;
                case 6:
                    sx = y, sy = h - 1 - x;
                    break;
                case 7:
                    sx = w - 1 - y, sy = h - 1 - x;
                    break;
                case 8:
                    sx = w - 1 - y, sy = x;
                    break;
            }
            std::copy_n(src.at(sx, sy), 4, out.at(x, y));
        }
    return out;
}

// ---- libgd pictures and RGBA pixels ----

struct GdImage {
    // Owned by this object and destroyed once, which is why copying is forbidden. Null is allowed
    // and stands for a failed creation.
    gdImagePtr im = nullptr;
    explicit GdImage(gdImagePtr p) : im(p) {}
    ~GdImage() {
        if (im) gdImageDestroy(im);
    }
    GdImage(const GdImage&) = delete;
    GdImage& operator=(const GdImage&) = delete;
};

// libgd keeps 7 bits of transparency (0 opaque, 127 clear); RGBA keeps 8 bits of opacity.
int gd_alpha(unsigned opacity) {
    // Rounds to the nearest step, with both ends exact: 0 becomes 127 and 255 becomes 0. In
    // between precision is lost: 128 becomes 63, which opacity_of turns back into 129.
    return gdAlphaMax - static_cast<int>((opacity * gdAlphaMax + 127) / 255);
}
unsigned char opacity_of(int gd_alpha) {
    return static_cast<unsigned char>(((gdAlphaMax - gd_alpha) * 255 + gdAlphaMax / 2) /
                                      gdAlphaMax);
}

Pixels from_gd(gdImagePtr im) {
    Pixels out(gdImageSX(im), gdImageSY(im));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // tpixels exists only in true-colour images, so a palette picture must be converted
            // before it gets here.
            const int p = im->tpixels[y][x];
            unsigned char* o = out.at(x, y);
            o[0] = static_cast<unsigned char>(gdTrueColorGetRed(p));
            o[1] = static_cast<unsigned char>(gdTrueColorGetGreen(p));
            o[2] = static_cast<unsigned char>(gdTrueColorGetBlue(p));
            o[3] = opacity_of(gdTrueColorGetAlpha(p));
        }
    return out;
}

// The caller owns the result and must destroy it; null means libgd could not create it.
gdImagePtr to_gd(const Pixels& px) {
    gdImagePtr im = gdImageCreateTrueColor(px.width, px.height);
    if (!im) return nullptr;
    gdImageAlphaBlending(im, 0);
    gdImageSaveAlpha(im, 1);
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x) {
            const unsigned char* p = px.at(x, y);
            im->tpixels[y][x] = gdTrueColorAlpha(p[0], p[1], p[2], gd_alpha(p[3]));
        }
    return im;
}

// ---- which Tk photo belongs to which themed image ----

constexpr const char* PHOTO_PREFIX = "vrtimg";

}  // namespace

bool put_photo(const std::string& name, int width, int height, const unsigned char* rgba) {
    Tk& tk = Tk::get();
    tk.call({"image", "create", "photo", name, "-width", width, "-height", height});
    Tk_PhotoHandle photo = Tk_FindPhoto(tk.interp(), name.c_str());
    if (!photo) return false;
    Tk_PhotoImageBlock block;
    block.pixelPtr = const_cast<unsigned char*>(rgba);
    block.width = width;
    block.height = height;
    block.pitch = width * 4;
    block.pixelSize = 4;
    block.offset[0] = 0;
    block.offset[1] = 1;
    block.offset[2] = 2;
    block.offset[3] = 3;
    // The SET rule replaces the photo's pixels, alpha included, instead of laying the new ones
    // over what is there.
    return Tk_PhotoPutBlock(tk.interp(), photo, &block, 0, 0, width, height,
                            TK_PHOTO_COMPOSITE_SET) == TCL_OK;
}

// Must be owned by a shared_ptr, because names_at registers weak references to it in owners(). Its
// photos are deleted when the last handle goes.
struct ThemedImage::State : std::enable_shared_from_this<ThemedImage::State> {
    Pixels light, dark;
    bool same = false;  // one picture for both modes
    int width = 1, height = 1;
    // The Tk generation the photos were made in; -1 until the first request.
    int generation = -1;
    // Screen size to photo names (light, dark). Both names are equal when one picture serves both
    // modes.
    std::map<std::pair<int, int>, std::pair<std::string, std::string>> photos;

    ~State() { release(); }
    std::pair<std::string, std::string> names_at(std::pair<int, int> size);
    void release();
};

namespace {

// The reference is weak so that the registry does not keep a picture alive after its last handle.
struct Owner {
    std::weak_ptr<ThemedImage::State> state;
    bool dark = false;
};

// Never freed, so that images that end during program exit still find it.
std::map<std::string, Owner>& owners() {
    static auto* map = new std::map<std::string, Owner>();
    return *map;
}

// Only counts up, also across interpreters, so an old photo name cannot come to mean a newer
// picture.
int64_t g_photo_counter = 0;

// A Tk photo holding `px`; "" when there is no picture or Tk cannot hold it.
std::string make_photo(const Pixels& px) {
    if (px.empty()) return "";
    Tk& tk = Tk::get();
    const std::string name = PHOTO_PREFIX + std::to_string(++g_photo_counter) + "_" +
                             std::to_string(px.width) + "x" + std::to_string(px.height);
    try {
        if (put_photo(name, px.width, px.height, px.rgba.data())) return name;
    } catch (const TclError&) {
        return "";
    }
    // Reached when the photo was created but its pixels could not be put in; it is removed so that
    // no blank photo stays behind.
    tk.try_call({"image", "delete", name});
    return "";
}

// Truncates, but never below one pixel: 25 at 1.5 gives 37. A scaling of 0 or less counts as 1.
int screen_side(int logical, double scaling) {
    return std::max(1, static_cast<int>(logical * (scaling > 0 ? scaling : 1.0)));
}

// No screen shows a picture wider or taller than this (logical pixels); larger sizes are
// a caller's mistake and would only exhaust memory.
constexpr int MAX_DISPLAY_SIDE = 8192;

// A picture keeps at most this many times its display size: enough for any scaling a
// screen uses, without holding a camera photo's full size per image.
constexpr int KEPT_FACTOR = 3;

// A file that cannot be opened reads as empty, which later matches no picture kind and so gives an
// empty image.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

void ThemedImage::State::release() {
    auto& map = owners();
    // Names from an earlier generation are only forgotten: their photos ended with their
    // interpreter, and the current one must not be asked to delete them.
    const bool live = Tk::exists() && generation == Tk::generation();
    for (const auto& [size, pair] : photos) {
        for (const std::string* name : {&pair.first, &pair.second}) {
            if (name->empty()) continue;
            map.erase(*name);
            if (live) {
                try {
                    Tk::get().call({"image", "delete", *name});
                } catch (const TclError&) {
                    // Deleted already (the same photo for both modes, or by hand).
                }
            }
        }
    }
    photos.clear();
}

std::pair<std::string, std::string> ThemedImage::State::names_at(std::pair<int, int> size) {
    if (generation != Tk::generation()) {  // photos of an ended interpreter are gone
        release();
        generation = Tk::generation();
    }
    // Pairs made for earlier sizes stay until release(), so returning to a former scaling reuses
    // them.
    auto hit = photos.find(size);
    if (hit != photos.end()) return hit->second;
    // Each size is made from the kept pixels, not from another photo, so repeated changes of
    // scaling do not add blur.
    const std::string l = make_photo(resize_pixels(light, size.first, size.second));
    const std::string d = same ? l : make_photo(resize_pixels(dark, size.first, size.second));
    if (l.empty() || d.empty()) {
        // Nothing is kept of a pair Tk could not make whole; the next request tries again.
        for (const std::string& name : {l, d})
            if (!name.empty()) Tk::get().try_call({"image", "delete", name});
        return {"", ""};
    }
    auto& map = owners();
    map[l] = Owner{weak_from_this(), false};
    // With one shared picture the single entry above is enough, since either half of the pair
    // gives the same name.
    if (!same) map[d] = Owner{weak_from_this(), true};
    return photos.emplace(size, std::make_pair(l, d)).first->second;
}

// ---- pixels ----

std::pair<long long, long long> declared_picture_size(std::string_view bytes) {
    return declared_size(kind_of(bytes), bytes);
}

Pixels decode_picture(std::string_view bytes) {
    const Kind kind = kind_of(bytes);
    // libgd takes the length as an int, so longer data is refused before the cast.
    if (kind == Kind::Unknown || bytes.size() > static_cast<size_t>(INT_MAX)) return {};
    const auto [w, h] = declared_size(kind, bytes);
    if (w <= 0 || h <= 0 || w * h > MAX_PICTURE_PIXELS) return {};
    const int size = static_cast<int>(bytes.size());
    void* data = const_cast<char*>(bytes.data());
    gdImagePtr im = nullptr;
    switch (kind) {
        case Kind::Png:
            im = gdImageCreateFromPngPtr(size, data);
            break;
        case Kind::Jpeg:
            im = gdImageCreateFromJpegPtr(size, data);
            break;
        case Kind::Gif:
            im = gdImageCreateFromGifPtr(size, data);
            break;
        case Kind::Webp:
            im = gdImageCreateFromWebpPtr(size, data);
            break;
        case Kind::Bmp:
            im = gdImageCreateFromBmpPtr(size, data);
            break;
        case Kind::Unknown:
            break;
    }
    // Takes ownership before the first check, so that each return below frees the decoded picture.
    GdImage hold(im);
    if (!im || gdImageSX(im) <= 0 || gdImageSY(im) <= 0) return {};
    if (!gdImageTrueColor(im) && !gdImagePaletteToTrueColor(im)) return {};
    Pixels px = from_gd(im);
    // libgd delivers JPEG pixels as stored, so the noted turn is applied here; pictures of other
    // kinds pass unchanged.
    return kind == Kind::Jpeg ? oriented(px, jpeg_orientation(bytes)) : px;
}

Pixels resize_pixels(const Pixels& src, int width, int height) {
    if (src.empty()) return {};
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (static_cast<long long>(width) * height > MAX_PICTURE_PIXELS) return {};
    // Besides saving work, this keeps the alpha exact, as a trip through libgd would round it to 7
    // bits.
    if (width == src.width && height == src.height) return src;
    GdImage from(to_gd(src));
    GdImage to(gdImageCreateTrueColor(width, height));
    if (!from.im || !to.im) return {};
    // Without this the copy would be blended onto the new image's black background instead of
    // carrying its alpha over.
    gdImageAlphaBlending(to.im, 0);
    gdImageSaveAlpha(to.im, 1);
    gdImageCopyResampled(to.im, from.im, 0, 0, 0, 0, width, height, src.width, src.height);
    return from_gd(to.im);
}

// ---- ThemedImage ----

ThemedImage ThemedImage::from_pixels(const Pixels& light_in, const Pixels& dark_in, int width,
                                     int height) {
    const Pixels* light = light_in.empty() ? nullptr : &light_in;
    const Pixels* dark = dark_in.empty() ? nullptr : &dark_in;
    if (!light && !dark) return {};
    // From here both pointers are set; equal pointers mean that one picture serves both modes.
    if (!light) light = dark;
    if (!dark) dark = light;
    // Display size: a missing side follows the light picture's aspect ratio.
    const double sw = light->width, sh = light->height;
    width = std::min(width, MAX_DISPLAY_SIDE);
    height = std::min(height, MAX_DISPLAY_SIDE);
    if (width <= 0 && height <= 0) {
        width = light->width;
        height = light->height;
    } else if (height <= 0) {
        // A 200 by 100 picture asked for at width 50 gets height 25. The lower clamp matters for
        // long thin pictures, where the rounded side could be 0.
        height = std::clamp(static_cast<int>(std::lround(width * sh / sw)), 1, MAX_DISPLAY_SIDE);
    } else if (width <= 0) {
        width = std::clamp(static_cast<int>(std::lround(height * sw / sh)), 1, MAX_DISPLAY_SIDE);
    }
    auto keep = [&](const Pixels& px) {
        const int kw = width * KEPT_FACTOR, kh = height * KEPT_FACTOR;
        // Shrinks only when both sides exceed the limit: at 24 by 24 a large photo is kept as 72
        // by 72, while one of 4000 by 60 stays whole. The kept pixels take the display's
        // proportions, which each photo size follows anyway.
        return px.width > kw && px.height > kh ? resize_pixels(px, kw, kh) : px;
    };
    ThemedImage img;
    img.state_ = std::make_shared<State>();
    img.state_->width = width;
    img.state_->height = height;
    // Equal content counts too, not just the same object. The dark pixels then stay empty, so
    // `same` must be checked before they are used.
    img.state_->same =
        light == dark ||
        (light->width == dark->width && light->height == dark->height && light->rgba == dark->rgba);
    img.state_->light = keep(*light);
    if (!img.state_->same) img.state_->dark = keep(*dark);
    return img;
}

ThemedImage ThemedImage::from_pixels(const Pixels& picture, int width, int height) {
    return from_pixels(picture, picture, width, height);
}

ThemedImage ThemedImage::from_bytes(std::string_view light, std::string_view dark, int width,
                                    int height) {
    // Equal bytes are decoded once, and from_pixels then need not compare two pictures pixel by
    // pixel.
    if (light == dark) return from_pixels(decode_picture(light), width, height);
    return from_pixels(decode_picture(light), decode_picture(dark), width, height);
}

ThemedImage ThemedImage::from_bytes(std::string_view picture, int width, int height) {
    return from_pixels(decode_picture(picture), width, height);
}

ThemedImage ThemedImage::from_files(const std::string& light_path, const std::string& dark_path,
                                    int width, int height) {
    const std::string light = read_file(light_path);
    return from_bytes(light, light_path == dark_path ? light : read_file(dark_path), width, height);
}

ThemedImage ThemedImage::from_file(const std::string& path, int width, int height) {
    return from_bytes(read_file(path), width, height);
}

int ThemedImage::width() const { return state_ ? state_->width : 0; }
int ThemedImage::height() const { return state_ ? state_->height : 0; }

std::pair<int, int> ThemedImage::size_at(double scaling) const {
    if (!state_) return {0, 0};
    return {screen_side(state_->width, scaling), screen_side(state_->height, scaling)};
}

std::pair<std::string, std::string> ThemedImage::names(double scaling) const {
    if (!state_) return {"", ""};
    return state_->names_at(size_at(scaling));
}

Record ThemedImage::option(double scaling) const {
    // A null value, unlike a pair of empty names, tells the widget that there is no picture.
    if (!state_) return Record();
    auto [l, d] = names(scaling);
    if (l.empty() || d.empty()) return Record();
    return Record::array({l, d});
}

Record ThemedImage::option_for(const Widget& widget) const { return option(widget.scaling()); }

size_t ThemedImage::photo_count() const {
    // Photos of a passed generation no longer exist in Tk, even while their names are still held
    // here.
    if (!state_ || state_->generation != Tk::generation()) return 0;
    size_t n = 0;
    for (const auto& [size, pair] : state_->photos) n += pair.first == pair.second ? 1 : 2;
    return n;
}

Record image_option_at(const Record& value, double scaling) {
    auto at_scaling = [scaling](const Record& item) -> Record {
        if (!item.is_string()) return item;
        const std::string name = item.get<std::string>();
        auto& map = owners();
        auto hit = map.find(name);
        // An unregistered name with this module's prefix belongs to an image that has ended;
        // without the prefix it is someone else's Tk image and is kept.
        if (hit == map.end()) return name.rfind(PHOTO_PREFIX, 0) == 0 ? std::string() : name;
        // The locked pointer keeps the State alive while names_at works on it.
        auto state = hit->second.state.lock();
        if (!state) return std::string();
        const bool dark = hit->second.dark;  // names_at may rewrite the map
        // The size is worked out anew from the logical size, not from the old photo, so truncation
        // does not add up: 25 at 1.5 is 37, and back at 1.0 it is 25 again.
        auto pair = state->names_at(
            {screen_side(state->width, scaling), screen_side(state->height, scaling)});
        return dark ? pair.second : pair.first;
    };
    // Each name of a pair is resolved by itself, so a themed photo may stand beside a foreign one.
    // Values of other shapes, null among them, go back untouched.
    if (value.is_string()) return at_scaling(value);
    if (value.is_array() && value.size() == 2)
        return Record::array({at_scaling(value[0]), at_scaling(value[1])});
    return value;
}

}  // namespace varokan::ui
