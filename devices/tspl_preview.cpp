/*
 * Draws a TSPL label job as pictures, one for each PRINT that follows a CLS. The job is cut into
 * lines, each is trimmed, and a reader takes them in order while holding the label size and the
 * picture in progress. SIZE sets the dimensions, CLS opens a picture of that size, the drawing
 * commands paint on it and PRINT frames it and moves it to the results. Drawing commands outside
 * an open picture and commands not known here are ignored. Positions stay in printer dots until
 * they are multiplied by the scale for drawing.
 */
#include "devices/tspl_preview.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>

#include "devices/barcode_modules.h"
#include "devices/label_jobs.h"
#include "store/text_fold.h"

namespace varokan::devices {

namespace {

// Stands in for a font name that `tspl_font` does not know, so the text still appears.
constexpr FontCell UNKNOWN_CELL{12, 20};
// Coordinates beyond this many dots are held at it: a damaged number cannot ask for an
// endless loop or an overflow.
constexpr long long FAR_DOTS = 100000;

// The fonts of one rendering by pixel size.
class FontCache {
  public:
    // Each size is created once. Map nodes do not move, so a returned reference stays valid while
    // other sizes are added.
    const Font& at(int px) {
        auto it = fonts_.find(px);
        if (it == fonts_.end()) it = fonts_.emplace(px, Font::mono(px)).first;
        return it->second;
    }

  private:
    std::map<int, Font> fonts_;
};

// Line breaks of the job: CR, LF, VT, FF, FS, GS, RS and the Unicode line separators.
std::vector<std::string_view> job_lines(std::string_view job) {
    std::vector<std::string_view> lines;
    size_t start = 0, at = 0;
    // `end` is where the current line's text stops and `next` is where the following line begins,
    // so the break itself belongs to neither.
    auto cut = [&](size_t end, size_t next) {
        lines.push_back(job.substr(start, end - start));
        start = at = next;
    };
    while (at < job.size()) {
        const unsigned char c = static_cast<unsigned char>(job[at]);
        if (c == '\r') {
            // CRLF is one break: "A\r\nB" gives two lines, not three.
            cut(at, at + 1 < job.size() && job[at + 1] == '\n' ? at + 2 : at + 1);
        } else if (c == '\n' || c == 0x0b || c == 0x0c || (c >= 0x1c && c <= 0x1e)) {
            cut(at, at + 1);
        } else if (job.substr(at, 2) == "\xc2\x85") {
            // The separators beyond ASCII are compared as UTF-8 bytes; `substr` is clipped at the
            // end of the job, so a short remainder is simply unequal.
            cut(at, at + 2);
        } else if (job.substr(at, 3) == "\xe2\x80\xa8" || job.substr(at, 3) == "\xe2\x80\xa9") {
            cut(at, at + 3);
        } else {
            ++at;
        }
    }
    // A last line without a break still counts, while a break at the very end adds no empty line.
    if (start < job.size()) lines.push_back(job.substr(start));
    return lines;
}

// Leading blanks would defeat the prefix tests in `TsplReader::line`, and trailing ones the full
// matches of TEXT and BARCODE.
std::string stripped(std::string_view line) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || (c >= 0x0a && c <= 0x0d) || (c >= 0x1c && c <= 0x1f); };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    return std::string(line);
}

long long field(const std::ssub_match& m) {
    const std::string s = m.str();
    long long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The patterns let through only digits with an optional minus, so overflow is the one possible
    // failure. `v` is still 0 then, and the sign is read from the text instead.
    if (ec == std::errc::result_out_of_range) return s[0] == '-' ? -FAR_DOTS : FAR_DOTS;
    return std::clamp(v, -FAR_DOTS, FAR_DOTS);
}

bool starts_with(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// The millimetre values of a SIZE line; a value that is no decimal number is an error.
std::vector<double> size_values(const std::string& line) {
    static const std::regex MM(R"(([\d.]+)\s*mm)");
    std::vector<double> out;
    for (std::sregex_iterator it(line.begin(), line.end(), MM), end; it != end; ++it) {
        const std::string text = (*it)[1].str();
        double v = 0;
        const auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // The pattern also accepts text such as "1.2.3", where parsing stops after "1.2";
        // comparing `stop` with the end catches that. The exception passes through `render_tspl`
        // to its caller.
        if (ec != std::errc() || stop != text.data() + text.size())
            throw std::invalid_argument("TSPL SIZE ölçüsü rəqəm deyil: " + text);
        out.push_back(v);
    }
    return out;
}

int dots_of(double mm) {
    const double dots = mm * DOTS_PER_MM;
    // The range is tested before the conversion to `int`, which is undefined for values that do
    // not fit. Fractions of a dot are dropped, and zero gives 0.
    return dots > 0 && dots < FAR_DOTS ? static_cast<int>(dots) : (dots >= FAR_DOTS ? FAR_DOTS : 0);
}

class TsplReader {
  public:
    explicit TsplReader(int scale) : s_(std::max(1, scale)) {}

    // SIZE, CLS and PRINT come before the check for an open picture because they must work without
    // one. The blank in "BAR " keeps that test from matching BARCODE.
    void line(const std::string& text) {
        if (starts_with(text, "SIZE")) return size(text);
        if (text == "CLS") return open();
        if (starts_with(text, "PRINT")) return print();
        if (!open_) return;
        if (starts_with(text, "TEXT")) return draw_text(text);
        if (starts_with(text, "BARCODE")) return draw_barcode(text);
        if (starts_with(text, "BAR ")) return draw_bar(text);
        if (starts_with(text, "REVERSE")) return reverse(text);
    }

    // Moves the pictures out, so it is meant to be called once, after the last line. A picture
    // still waiting for its PRINT is not among them.
    std::vector<Picture> result() { return std::move(done_); }

  private:
    void size(const std::string& text) {
        const std::vector<double> mm = size_values(text);
        // With fewer than two millimetre values the previous size stays in force.
        if (mm.size() < 2) return;
        W_ = dots_of(mm[0]);
        H_ = dots_of(mm[1]);
    }

    // A second CLS without a PRINT in between discards the picture drawn so far.
    void open() { open_.emplace(W_ * s_, H_ * s_); }

    void print() {
        if (!open_) return;
        // The frame is drawn last so that nothing on the label covers it.
        open_->canvas().outline(0, 0, W_ * s_ - 1, H_ * s_ - 1, 2, FRAME_GREY);
        done_.push_back(std::move(*open_));
        // A moved-from optional still holds a value, so without the reset later commands would
        // draw on an emptied picture.
        open_.reset();
    }

    void draw_text(const std::string& text) {
        // The groups are x, y, font, the two multipliers and the content. The number after the
        // font is matched but not used, and the greedy last group keeps quotes inside the content.
        static const std::regex TEXT(R"re(TEXT\s+(-?\d+),(-?\d+),"(\w+)",\d+,(\d+),(\d+),"(.*)")re");
        std::smatch m;
        if (!std::regex_match(text, m, TEXT)) return;
        const long long x = field(m[1]), y = field(m[2]), xm = field(m[4]), ym = field(m[5]);
        FontCell cell = UNKNOWN_CELL;
        try {
            cell = tspl_font(m[3].str());
        } catch (const std::out_of_range&) {
        }
        // A cell 20 dots high at scale 2 and multiplier 1 gives 20 * 2 * 0.95 = 38 pixels. The
        // multiplier is held at 100 to bound the font size, and 6 pixels is the least.
        const int px = std::max(6, static_cast<int>(cell.height * s_ * std::min(ym, 100LL) * 0.95));
        const Font& font = fonts_.at(px);
        const std::string chars = m[6].str();
        Canvas canvas = open_->canvas();
        long long i = 0;
        for (size_t at = 0; at < chars.size(); ++i) {
            const size_t from = at;
            next_code_point(chars, at);
            // Each character is placed in its own cell, whatever the preview font's advance. `i`
            // counts characters while `at` counts bytes: with x 10, cell width 12 and multiplier
            // 2, the third character starts at dot 10 + 2 * 24 = 58.
            canvas.text(static_cast<double>((x + i * cell.width * xm) * s_), static_cast<double>(y * s_),
                        std::string_view(chars).substr(from, at - from), font, RGB_BLACK);
        }
    }

    void draw_barcode(const std::string& text) {
        static const std::regex BARCODE(
            R"re(BARCODE\s+(-?\d+),(-?\d+),"(\w+)",(\d+),(\d+),\d+,(\d+),\d+,"(.*)")re");
        std::smatch m;
        if (!std::regex_match(text, m, BARCODE)) return;
        const long long x = field(m[1]), y = field(m[2]), h = field(m[4]), narrow = field(m[6]);
        // Any digit other than 0 asks for the readable text; testing the characters avoids a
        // conversion that could overflow.
        const bool readable = m[5].str().find_first_not_of('0') != std::string::npos;
        std::string symbology = m[3].str();
        for (char& c : symbology) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string content = m[7].str();
        // Content that is not a valid EAN-13 number is drawn by `preview_code_modules` even when
        // the job names EAN13.
        const std::string bits = symbology == "EAN13" && is_ean13(content)
                                     ? ean13_modules(content)
                                     : preview_code_modules(content, 4);
        Canvas canvas = open_->canvas();
        // Each "1" is a bar `narrow` dots wide. With x 50, narrow 2 and scale 1, module 3 covers
        // pixels 56 to 57, so neighbouring ones join without a gap.
        for (size_t i = 0; i < bits.size(); ++i)
            if (bits[i] == '1')
                canvas.fill((x + static_cast<long long>(i) * narrow) * s_, y * s_,
                            (x + static_cast<long long>(i + 1) * narrow) * s_ - 1, (y + h) * s_, RGB_BLACK);
        if (!readable) return;
        const Font& font = fonts_.at(18 * s_);
        const double tw = font.advance(content);
        // Centres the text under the bars by its measured width, two dots below them.
        const double middle = (x + static_cast<double>(bits.size()) * narrow / 2) * s_;
        canvas.text(middle - tw / 2, static_cast<double>((y + h + 2) * s_), content, font, RGB_BLACK);
    }

    // The four fields of BAR and REVERSE: x, y, width, height.
    static std::optional<std::array<long long, 4>> area(const std::string& text, const std::regex& re) {
        std::smatch m;
        // The match must begin at the start of the line but may end before its end, so further
        // parameters are tolerated.
        if (!std::regex_search(text, m, re, std::regex_constants::match_continuous)) return std::nullopt;
        return std::array<long long, 4>{field(m[1]), field(m[2]), field(m[3]), field(m[4])};
    }

    void draw_bar(const std::string& text) {
        static const std::regex BAR(R"(BAR\s+(-?\d+),(-?\d+),(\d+),(\d+))");
        // The right and bottom edges are inclusive, hence the -1: x 10 and width 4 at scale 2 fill
        // pixels 20 to 27, which is 8 pixels.
        if (const auto a = area(text, BAR))
            open_->canvas().fill((*a)[0] * s_, (*a)[1] * s_, ((*a)[0] + (*a)[2]) * s_ - 1,
                                 ((*a)[1] + (*a)[3]) * s_ - 1, RGB_BLACK);
    }

    void reverse(const std::string& text) {
        static const std::regex REVERSE(R"(REVERSE\s+(-?\d+),(-?\d+),(\d+),(\d+))");
        // Inverts what has been drawn so far, so the order of the job's lines matters: text
        // printed after a REVERSE is not inverted by it.
        if (const auto a = area(text, REVERSE))
            open_->invert(static_cast<int>((*a)[0] * s_), static_cast<int>((*a)[1] * s_),
                          static_cast<int>(((*a)[0] + (*a)[2]) * s_ - 1),
                          static_cast<int>(((*a)[1] + (*a)[3]) * s_ - 1));
    }

    int s_;
    // Kept in printer dots, without the scale. Both are 0 until the first usable SIZE.
    int W_ = 0, H_ = 0;
    // Holds a picture only between a CLS and its PRINT.
    std::optional<Picture> open_;
    std::vector<Picture> done_;
    FontCache fonts_;
};

}  // namespace

// Each call has a reader of its own, so neither the label size nor an unfinished picture carries
// over from one job to the next.
std::vector<Picture> render_tspl(std::string_view job, int scale) {
    TsplReader reader(scale);
    for (std::string_view line : job_lines(job)) reader.line(stripped(line));
    return reader.result();
}

}  // namespace varokan::devices
