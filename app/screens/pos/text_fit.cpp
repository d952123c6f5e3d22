#include "app/screens/pos/text_fit.h"

#include <algorithm>
#include <vector>

#include "app/screens/pos/font_spec.h"
#include "ui/content.h"
#include "ui/fonts.h"

namespace varokan::app {

namespace {

const char* const ELLIPSIS = "…";

// The byte positions at which a start of `text` may end: after each whole character, or
// after each word (before a blank) when `words` is set. Ascending; the empty start
// excluded.
std::vector<size_t> cut_points(const std::string& text, bool words) {
    std::vector<size_t> out;
    for (size_t i = 1; i <= text.size(); ++i) {
        const bool char_end = i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (!char_end) continue;
        if (words ? i < text.size() && text[i] == ' ' && text[i - 1] != ' ' : true) out.push_back(i);
    }
    return out;
}

std::string with_ellipsis(const std::string& text, size_t end) {
    std::string start = text.substr(0, end);
    while (!start.empty() && start.back() == ' ') start.pop_back();
    return start + ELLIPSIS;
}

// The longest cut of `text` at one of `points` that `fits`; empty when none does.
template <class Fits>
std::string longest_fitting(const std::string& text, const std::vector<size_t>& points, Fits fits) {
    size_t lo = 0, hi = points.size();  // points[0, lo) fit, points[hi, end) do not
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (fits(with_ellipsis(text, points[mid]))) lo = mid + 1;
        else hi = mid;
    }
    return lo == 0 ? std::string() : with_ellipsis(text, points[lo - 1]);
}

}  // namespace

std::string fit_lines(const std::string& text, const std::string& font, int wrap, int height) {
    auto text_h = [&](const std::string& t) { return ui::canvas_text_size(t, font, wrap, "left").second; };
    if (text.empty() || text_h(text) <= height) return text;
    // However little room there is, one line stays.
    const int room = std::max(height, text_h(ELLIPSIS));
    auto fits = [&](const std::string& t) { return text_h(t) <= room; };
    std::string cut = longest_fitting(text, cut_points(text, true), fits);
    if (cut.empty()) cut = longest_fitting(text, cut_points(text, false), fits);
    return cut.empty() ? ELLIPSIS : cut;
}

std::string fit_width(const std::string& text, const std::string& font, int width) {
    auto text_w = [&](const std::string& t) { return ui::canvas_text_size(t, font, 0, "left").first; };
    if (text.empty() || text_w(text) <= width) return text;
    const std::string cut =
        longest_fitting(text, cut_points(text, false), [&](const std::string& t) { return text_w(t) <= width; });
    return cut.empty() ? ELLIPSIS : cut;
}

std::string fit_width_or_none(const std::string& text, const std::string& font, int width) {
    const std::string fitted = fit_width(text, font, std::max(width, 0));
    return fitted == ELLIPSIS && ui::canvas_text_size(fitted, font, 0, "left").first > width ? std::string() : fitted;
}

Record fitted_font(const std::string& text, int size, bool bold, int width, double scaling, int smallest) {
    int at = size;
    for (; at > smallest; --at) {
        ui::FontSpec face;
        face.size = at;
        face.bold = bold;
        if (ui::text_px(ui::tk_font(face, scaling), text) <= width * scaling) break;
    }
    return font_spec(at, bold);
}

}  // namespace varokan::app
