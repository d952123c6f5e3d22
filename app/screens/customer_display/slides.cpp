/*
 * Lists the picture files of a folder and turns one of them into a box-sized opaque pixel buffer.
 * Listing goes through picture_names, so the slide list and the count agree on what a picture is
 * and differ only in the limit. Fitting runs in a fixed order: file size, bytes, declared
 * dimensions, decoding, scaling, then copying onto a background-filled box. Listing troubles give
 * an empty result, while fitting reports its refusals by throwing. No state is kept between calls.
 */
#include "app/screens/customer_display/slides.h"

#include <gd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "app/screens/customer_display/display_view.h"

namespace varokan::app::cdisp {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> picture_names(const std::string& folder) {
    std::vector<std::string> names;
    if (folder.empty()) return names;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return names;
    fs::directory_iterator it(folder, ec), end;
    // The error_code forms keep a failing folder from throwing; the loop stops at the first error.
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (is_picture_name(name)) names.push_back(name);
    }
    // A listing that broke off midway is dropped whole, so a partial set is not taken for the
    // folder's contents.
    if (ec) return {};
    // The directory iterator promises no order, so sorting is what makes the showing order
    // repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

struct GdFree {
    void operator()(gdImagePtr im) const { gdImageDestroy(im); }
};
using Gd = std::unique_ptr<gdImage, GdFree>;

std::string read_slide(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) throw std::runtime_error("şəkil oxunmadı");
    // The size is checked before the read, so an oversized file never fills memory.
    if (size > MAX_SLIDE_BYTES) throw std::runtime_error("şəkil faylı çox böyükdür");
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without end-of-file, and is refused
    // here instead of passing as empty bytes.
    if (!in.good() && !in.eof()) throw std::runtime_error("şəkil oxunmadı");
    return bytes;
}

// The decoded picture as an opaque libgd picture: the alpha channel dropped, not blended.
Gd opaque_picture(const ui::Pixels& px) {
    Gd im(gdImageCreateTrueColor(px.width, px.height));
    if (!im) throw std::runtime_error("şəkil üçün yaddaş çatmadı");
    for (int y = 0; y < px.height; ++y) {
        int* row = im->tpixels[y];
        const unsigned char* p = px.at(0, y);
        // The source has four bytes a pixel; the fourth, alpha, is skipped, and gdTrueColor makes
        // an opaque colour from the other three.
        for (int x = 0; x < px.width; ++x, p += 4) row[x] = gdTrueColor(p[0], p[1], p[2]);
    }
    return im;
}

}  // namespace

bool is_picture_name(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        // Only ASCII capitals are shifted, so the bytes of other letters in a UTF-8 name stay as
        // they are.
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    });
    for (const char* end : {".jpg", ".jpeg", ".png", ".webp", ".bmp"}) {
        const std::string e(end);
        // The length test comes first because the subtraction is unsigned and would wrap for a
        // name shorter than the ending.
        if (lower.size() >= e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0)
            return true;
    }
    return false;
}

std::vector<std::string> list_slides(const std::string& folder) {
    std::vector<std::string> names = picture_names(folder);
    // The cut comes after the sort, so with 70 pictures the first 60 by name are kept.
    if (names.size() > MAX_SLIDES) names.resize(MAX_SLIDES);
    for (std::string& n : names) n = (fs::path(folder) / n).string();
    return names;
}

size_t count_pictures(const std::string& folder) { return picture_names(folder).size(); }

ui::Pixels fit_slide(const std::string& path, int box_w, int box_h) {
    box_w = std::max(1, box_w);
    box_h = std::max(1, box_h);
    const std::string bytes = read_slide(path);
    const auto [w, h] = ui::declared_picture_size(bytes);
    if (w <= 0 || h <= 0) throw std::runtime_error("fayl şəkil deyil");
    if (w * h > ui::MAX_PICTURE_PIXELS) throw std::runtime_error("şəkil çox böyükdür");
    const ui::Pixels decoded = ui::decode_picture(bytes);
    if (decoded.empty()) throw std::runtime_error("şəkil zədəlidir");
    Gd source = opaque_picture(decoded);
    const Fit fit = fit_in_box(decoded.width, decoded.height, box_w, box_h);
    gdImageSetInterpolationMethod(source.get(), GD_LANCZOS3);
    Gd scaled(gdImageScale(source.get(), static_cast<unsigned>(fit.width),
                           static_cast<unsigned>(fit.height)));
    if (!scaled) throw std::runtime_error("şəkil kiçildilmədi");
    // The full-size picture is released before the output buffer is made, which lowers the peak
    // memory.
    source.reset();
    ui::Pixels out(box_w, box_h);
    // The whole box gets the background and full alpha first; the copy below writes colours only,
    // so the bars beside the picture and the alpha come from here.
    for (int y = 0; y < box_h; ++y) {
        unsigned char* p = out.at(0, y);
        for (int x = 0; x < box_w; ++x, p += 4) {
            p[0] = BG_RGB[0];
            p[1] = BG_RGB[1];
            p[2] = BG_RGB[2];
            p[3] = 255;
        }
    }
    // The copied area is bounded by both the scaled picture's real size and the room left in the
    // box, so neither buffer is overrun.
    const int sw = std::min(gdImageSX(scaled.get()), box_w - fit.x);
    const int sh = std::min(gdImageSY(scaled.get()), box_h - fit.y);
    for (int y = 0; y < sh; ++y) {
        const int* row = scaled->tpixels[y];
        unsigned char* p = out.at(fit.x, fit.y + y);
        for (int x = 0; x < sw; ++x, p += 4) {
            p[0] = static_cast<unsigned char>(gdTrueColorGetRed(row[x]));
            p[1] = static_cast<unsigned char>(gdTrueColorGetGreen(row[x]));
            p[2] = static_cast<unsigned char>(gdTrueColorGetBlue(row[x]));
        }
    }
    return out;
}

}  // namespace varokan::app::cdisp
