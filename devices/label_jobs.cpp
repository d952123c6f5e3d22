#include "devices/label_jobs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "devices/barcode_modules.h"
#include "devices/label_error.h"
#include "devices/printing.h"
#include "store/barcode_rules.h"

namespace varokan::devices {

namespace {

constexpr std::array<FontCell, 5> TSPL_FONTS = {{{8, 12}, {12, 20}, {16, 24}, {24, 32}, {32, 48}}};
constexpr const char* EOL = "\r\n";

// A number as a command writes it: whole numbers without a decimal point, others in their
// shortest exact decimal form.
std::string number_text(double v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

// Label texts reach the printer as printable ASCII: other characters become "?", control
// characters (a line break would end the command) a space.
std::string ascii_field(std::string_view text) {
    std::string out;
    for (size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x20 || c == 0x7f) {
            out += ' ';
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += '?';
            while (at + 1 < text.size() &&
                   (static_cast<unsigned char>(text[at + 1]) & 0xC0) == 0x80)
                ++at;
        }
    }
    return out;
}

// A TSPL string in quotation marks; a quotation mark inside it would end the string and
// let the rest run as commands, so it is written as an apostrophe.
std::string tspl_quoted(std::string_view text) {
    std::string out = ascii_field(text);
    std::replace(out.begin(), out.end(), '"', '\'');
    return "\"" + out + "\"";
}

std::string joined(std::initializer_list<std::string> fields) {
    std::string out;
    for (const std::string& f : fields) {
        if (!out.empty()) out += ',';
        out += f;
    }
    return out;
}

std::string str(int v) { return std::to_string(v); }

std::string tspl_element(const LabelElement& e) {
    if (e.kind == "text" || e.kind == "rtext")
        return "TEXT " + joined({str(e.x), str(e.y), tspl_quoted(e.font), "0", str(e.mul),
                                 str(e.mul), tspl_quoted(e.text)});
    if (e.kind == "strike" || e.kind == "line")
        return "BAR " + joined({str(e.x), str(e.y), str(e.w), "2"});
    if (e.kind == "barcode")
        return "BARCODE " +
               joined({str(e.x), str(e.y), is_ean13(e.code) ? "\"EAN13\"" : "\"128\"", str(e.h),
                       e.digits ? "1" : "0", "0", str(e.mod), str(e.mod), tspl_quoted(e.code)});
    throw std::invalid_argument("Etiket elementi tanınmır: " + e.kind);
}

std::string tspl_reverse(const LabelElement& e) {
    return "REVERSE " + joined({str(e.x), str(e.y), str(e.w), str(e.h)});
}

// ZPL field data with ^FH: "^" and "~" would start commands and "_" is the escape itself,
// so each is written as "_" and its hexadecimal code.
std::string zpl_data(std::string_view text) {
    std::string out;
    for (char c : ascii_field(text)) {
        if (c == '^')
            out += "_5E";
        else if (c == '~')
            out += "_7E";
        else if (c == '_')
            out += "_5F";
        else
            out += c;
    }
    return "^FH^FD" + out + "^FS";
}

std::string zpl_element(const LabelElement& e) {
    const std::string origin = "^FO" + str(e.x) + "," + str(e.y);
    if (e.kind == "text" || e.kind == "rtext") {
        const int size = (tspl_font(e.font).height + 2) * e.mul;
        return origin + "^A0N," + str(size) + "," + str(size) + (e.kind == "rtext" ? "^FR" : "") +
               zpl_data(e.text);
    }
    if (e.kind == "strike" || e.kind == "line") return origin + "^GB" + str(e.w) + ",2,2^FS";
    if (e.kind == "box") return origin + "^GB" + joined({str(e.w), str(e.h), str(e.h)}) + "^FS";
    if (e.kind == "barcode") {
        const std::string digits = e.digits ? "Y" : "N";
        // Code 128 in automatic mode, digit pairs in code set C as TSPL printers do: in the
        // default mode a Zebra writes digits one a character, and a 12-digit code costed at
        // 101 modules would print 167 wide, past the label's edge.
        const std::string symbol = is_ean13(e.code) ? "^BEN," + str(e.h) + "," + digits + ",N"
                                                    : "^BCN," + str(e.h) + "," + digits + ",N,N,A";
        return origin + "^BY" + str(e.mod) + symbol + zpl_data(e.code);
    }
    throw std::invalid_argument("Etiket elementi tanınmır: " + e.kind);
}

// A barcode whose code no symbol can carry (empty, or a character outside printable ASCII)
// is left out: written with "?" it would scan as another code. Its layout flags the label.
bool drawn(const LabelElement& e) { return e.kind != "barcode" || barcode_printable(e.code); }

void add_line(std::string& job, const std::string& line) {
    job += line;
    job += EOL;
}

std::string tspl_block(const LabelLayout& layout, int copies) {
    std::string block;
    add_line(block, "CLS");
    for (const LabelElement& e : layout.elements)
        if (e.kind != "box" && drawn(e)) add_line(block, tspl_element(e));
    for (const LabelElement& e : layout.elements)
        if (e.kind == "box") add_line(block, tspl_reverse(e));
    add_line(block, "PRINT " + str(copies) + ",1");
    return block;
}

std::string zpl_block(const LabelLayout& layout, int W, int H, int copies) {
    std::string block;
    add_line(block, "^XA");
    add_line(block, "^PW" + str(W));
    add_line(block, "^LL" + str(H));
    add_line(block, "^LH0,0");
    for (const LabelElement& e : layout.elements)
        if (drawn(e)) add_line(block, zpl_element(e));
    add_line(block, "^PQ" + str(copies));
    add_line(block, "^XZ");
    return block;
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

FontCell tspl_font(const std::string& font) {
    if (font.size() == 1 && font[0] >= '1' && font[0] <= '5') return TSPL_FONTS[font[0] - '1'];
    throw std::out_of_range("TSPL şrifti tanınmır: " + font);
}

bool is_ean13(std::string_view code) { return is_valid_ean13(std::string(code)); }

int center_x(std::string_view text, const std::string& font, int width, int mul) {
    const int text_width = static_cast<int>(text.size()) * tspl_font(font).width * mul;
    const int diff = width - text_width;
    // Rounds down also for a text wider than the label.
    const int left = diff >= 0 ? diff / 2 : -((-diff + 1) / 2);
    return std::max(4, left);
}

int label_dots(double mm, int dpi) {
    const double dots = mm * dpi / 25.4;
    return std::isfinite(dots) && dots > 0 ? static_cast<int>(std::min(dots, 1e6)) : 0;
}

int label_copies(const Record& item) {
    const double qty = number_of(member(item, "qty"), 1.0);
    if (!std::isfinite(qty) || qty < 1) return 1;
    return qty > 1e6 ? 1000000 : static_cast<int>(qty);
}

double label_mm(const Record& cfg, const char* key, double fallback, bool zero_ok) {
    std::string text = text_of(member(cfg, key));
    std::replace(text.begin(), text.end(), ',', '.');
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return fallback;
    const size_t last = text.find_last_not_of(" \t");
    double v = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const auto [stop, ec] = std::from_chars(begin, end, v);
    if (ec != std::errc() || stop != end || !std::isfinite(v) || v < 0 || (v == 0 && !zero_ok))
        return fallback;
    return v;
}

std::string build_tspl(const std::vector<Record>& items, const LabelLayoutFn& layout,
                       const LabelSize& size) {
    const int W = label_dots(size.w, size.dpi), H = label_dots(size.h, size.dpi);
    std::string job;
    add_line(job, "SIZE " + number_text(size.w) + " mm," + number_text(size.h) + " mm");
    add_line(job, "GAP " + number_text(size.gap) + " mm,0");
    for (const char* line : {"DIRECTION 1", "CODEPAGE 437", "SPEED 4", "DENSITY 8"})
        add_line(job, line);
    for (const Record& item : items) job += tspl_block(layout(item, W, H), label_copies(item));
    return job;
}

std::string build_zpl(const std::vector<Record>& items, const LabelLayoutFn& layout,
                      const LabelSize& size) {
    const int W = label_dots(size.w, size.dpi), H = label_dots(size.h, size.dpi);
    std::string job;
    for (const Record& item : items) job += zpl_block(layout(item, W, H), W, H, label_copies(item));
    return job;
}

size_t print_labels(const std::vector<Record>& items, const Record& cfg,
                    const LayoutChooser& layouts, platform::Spooler& spooler) {
    if (items.empty()) throw LabelError("Etiket siyahısı boşdur");
    const std::string printer = text_of(member(cfg, "label_printer"));
    if (!has_win32print(spooler))
        throw printer_failure(printer.empty() ? DEFAULT_PRINTER_NAME : printer, win32_problem(spooler));
    if (printer.empty())
        throw LabelError("Etiket printeri seçilməyib (Parametrlər → Etiket çapı).");
    std::string kind = text_of(member(cfg, "label_kind"));
    if (kind.empty()) kind = "barcode";
    const LabelSize size{label_mm(cfg, "label_w", 30), label_mm(cfg, "label_h", 20),
                         label_mm(cfg, "label_gap", 2, true)};
    std::string job;
    try {
        const LabelLayoutFn layout = layouts(kind, cfg);
        job = upper(text_of(member(cfg, "label_lang"))) == "ZPL" ? build_zpl(items, layout, size)
                                                                 : build_tspl(items, layout, size);
    } catch (const LabelError&) {
        throw;
    } catch (const std::exception& e) {
        throw LabelError(std::string("Etiket çap işi hazırlanmadı:\n") + e.what());
    }
    send_raw(printer, job, spooler);
    return job.size();
}

}  // namespace varokan::devices
