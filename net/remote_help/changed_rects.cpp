#include "changed_rects.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace varokan::remote_help {

namespace {

using platform::RgbImage;

// True when any pixel of the rectangle differs.
bool region_differs(const RgbImage& a, const RgbImage& b, int x, int y, int w, int h) {
    size_t bytes = static_cast<size_t>(w) * 3;
    for (int r = y; r < y + h; ++r)
        if (std::memcmp(a.at(x, r), b.at(x, r), bytes) != 0)
            return true;
    return false;
}

struct ChangeBox {
    int left, top, right, bottom;  // right and bottom exclusive
};

std::optional<ChangeBox> change_box(const RgbImage& a, const RgbImage& b) {
    int w = a.width, h = a.height;
    size_t row = static_cast<size_t>(w) * 3;
    int top = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
        if (std::memcmp(a.at(0, y), b.at(0, y), row) != 0) {
            if (top < 0)
                top = y;
            bottom = y + 1;
        }
    if (top < 0)
        return std::nullopt;
    int left = w, right = 0;
    for (int y = top; y < bottom; ++y) {
        const uint8_t* pa = a.at(0, y);
        const uint8_t* pb = b.at(0, y);
        for (int x = 0; x < left; ++x)
            if (std::memcmp(pa + x * 3, pb + x * 3, 3) != 0) {
                left = x;
                break;
            }
        for (int x = w - 1; x >= right; --x)
            if (std::memcmp(pa + x * 3, pb + x * 3, 3) != 0) {
                right = x + 1;
                break;
            }
    }
    return ChangeBox{left, top, right, bottom};
}

}  // namespace

std::vector<DeskRect> changed_rects(const RgbImage* prev, const RgbImage& cur) {
    int w = cur.width, h = cur.height;
    DeskRect whole{0, 0, w, h};
    if (!prev || prev->width != w || prev->height != h)
        return {whole};
    auto box = change_box(*prev, cur);
    if (!box)
        return {};
    std::vector<DeskRect> strips;
    int x0 = box->left / kTile * kTile, y0 = box->top / kTile * kTile;
    for (int y = y0; y < box->bottom; y += kTile) {
        int th = std::min(kTile, h - y);
        int open_left = -1, open_right = 0;
        for (int x = x0; x < box->right; x += kTile) {
            int tw = std::min(kTile, w - x);
            if (region_differs(*prev, cur, x, y, tw, th)) {
                if (open_left < 0)
                    open_left = x;
                open_right = x + tw;
            } else if (open_left >= 0) {
                strips.push_back({open_left, y, open_right - open_left, th});
                open_left = -1;
            }
        }
        if (open_left >= 0)
            strips.push_back({open_left, y, open_right - open_left, th});
    }
    std::vector<DeskRect> out;
    double area = 0;
    for (const DeskRect& s : strips) {
        if (!out.empty()) {
            DeskRect& l = out.back();
            if (l.x == s.x && l.w == s.w && l.y + l.h == s.y) {
                l.h += s.h;
                area += static_cast<double>(s.w) * s.h;
                continue;
            }
        }
        out.push_back(s);
        area += static_cast<double>(s.w) * s.h;
    }
    if (area > 0.6 * static_cast<double>(w) * h)
        return {whole};
    return out;
}

}  // namespace varokan::remote_help
