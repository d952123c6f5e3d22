// Pictures for labels and buttons: a light and a dark picture shown at a display size in
// logical pixels, made into Tk photos at each window's scaling factor.
//
// A ThemedImage is a cheap handle: copies share the same pictures and Tk photos, which
// live as long as the last copy. For each screen size it makes one pair of Tk photos
// (light, dark) on first use; every widget showing the image at that size shares them.
// `option(...)` gives the value for a widget's `image` option; when the window's scaling
// changes, themed widgets swap in the photos of the new size by themselves.
//
// Pictures are decoded from PNG, JPEG, GIF, WebP or BMP bytes, or given as RGBA pixels
// drawn by code (icons are drawn at twice their size and scaled down for smooth edges).
// Broken, empty or oversized data gives an image without picture: `empty()` is true and
// the option value is null, so the widget shows its text only.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan::ui {

class Widget;

// RGBA pixels, rows from the top, 4 bytes each, alpha not premultiplied.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    Pixels() = default;
    Pixels(int w, int h)
        : width(w), height(h), rgba(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0) * 4) {}
    bool empty() const {
        return width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4;
    }
    unsigned char* at(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    const unsigned char* at(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * width + x) * 4];
    }
};

// Pictures larger than this many pixels are refused before decoding (a few bytes can
// declare a picture of gigabytes).
constexpr long long MAX_PICTURE_PIXELS = 50'000'000;

// The width and height the header of PNG, JPEG, GIF, WebP or BMP bytes declares, read
// without decoding; {0, 0} for other bytes or a header that cannot be read.
std::pair<long long, long long> declared_picture_size(std::string_view bytes);
// Decodes PNG, JPEG, GIF, WebP or BMP bytes (found by their signature); empty when the
// data is broken, of another kind or too large.
Pixels decode_picture(std::string_view bytes);
// Resizes with area averaging weighted by alpha, so transparent edges get no dark fringe.
// Empty when `src` is empty; sizes below 1 become 1.
Pixels resize_pixels(const Pixels& src, int width, int height);
// Makes the Tk photo `name` of width × height from RGBA rows (4 bytes a pixel). Throws a
// TclError when Tk refuses the photo; false when the pixels could not be put into it.
bool put_photo(const std::string& name, int width, int height, const unsigned char* rgba);

class ThemedImage {
  public:
    ThemedImage() = default;  // no picture

    // `width` and `height` are the display size in logical pixels. A side of 0 or less
    // follows the picture's aspect ratio; both 0 or less give the picture's own size.
    // Sides are capped at 8192. When only one of light and dark can be read, it is shown
    // in both modes.
    static ThemedImage from_bytes(std::string_view light, std::string_view dark, int width,
                                  int height);
    static ThemedImage from_bytes(std::string_view picture, int width, int height);
    static ThemedImage from_files(const std::string& light_path, const std::string& dark_path,
                                  int width, int height);
    static ThemedImage from_file(const std::string& path, int width, int height);
    static ThemedImage from_pixels(const Pixels& light, const Pixels& dark, int width, int height);
    static ThemedImage from_pixels(const Pixels& picture, int width, int height);

    bool empty() const { return !state_; }
    explicit operator bool() const { return !empty(); }
    // The display size in logical pixels (0 when empty).
    int width() const;
    int height() const;
    // The size in screen pixels at a scaling factor (truncated like every themed size).
    std::pair<int, int> size_at(double scaling) const;

    // The Tk photos (light, dark) at a scaling factor, made on first use; both "" when
    // empty. The same picture for both modes gives the same photo twice.
    std::pair<std::string, std::string> names(double scaling) const;
    // The value for a label's or button's `image` option: [light, dark], or null when empty.
    Record option(double scaling = 1.0) const;
    // The same at the scaling of the window `widget` lives in.
    Record option_for(const Widget& widget) const;
    // How many Tk photos this image holds now.
    size_t photo_count() const;

    bool operator==(const ThemedImage& other) const { return state_ == other.state_; }

    struct State;  // the pictures and their photos, shared by the copies

  private:
    std::shared_ptr<State> state_;
};

// The value of an `image` option for another scaling: photos of a themed image become
// that image's photos of the size for `scaling`; photos of a themed image that has ended
// become "" (no picture) so that no widget asks Tk for a deleted image; any other Tk
// image name is given back as it is.
Record image_option_at(const Record& value, double scaling);

}  // namespace varokan::ui
