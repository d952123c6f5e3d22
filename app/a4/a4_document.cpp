/*
 * Builds the page as one string in a single pass from top to bottom. a4_page gives the request and
 * the shop to PageWriter, whose build runs the section writers in page order, each appending to
 * the same out_ buffer, so the call order is the layout. The sections write class names only, and
 * a4_css supplies the look from the shop's style record, so a class renamed in one place must be
 * renamed in the other. Style values come from a loose record and fall back to defaults when they
 * are no usable number.
 */
#include "app/a4/a4_document.h"

#include <algorithm>
#include <cmath>

#include "app/fixed_tables/tables.h"
#include "store/digest.h"
#include "store/money.h"

namespace varokan::app {

namespace {

// What dark print changes: the ink, the muted texts, the cell rules and head cells, and
// the widths of the letterhead and signature rules.
struct Print {
    // These strings go into the stylesheet as they stand. cell_rule is a whole border value, while
    // top_rule and sign_rule are widths only, because a4_css adds " solid #000" after them.
    const char *ink, *muted, *cell_rule, *head_bg, *top_rule, *sign_rule;
};
constexpr Print DARK{"#000", "#000", "1.5px solid #000", "#d9d9d9", "3px", "1.5px"};
constexpr Print LIGHT{"#111", "#444", "1px solid #999", "#eee", "2px", "1px"};

// A whole number of the style; `fallback` when the value is no number.
int style_int(const Record& style, const char* key, int fallback) {
    const double v = number_of(member(style, key), fallback);
    // The range test comes before the cast because converting a double outside int's range is
    // undefined behaviour. Fractions are cut: 13.9 gives 13.
    return std::isfinite(v) && std::fabs(v) < 1e6 ? static_cast<int>(v) : fallback;
}

// A value as a cell shows it; "" for none.
std::string cell_text(const Record& v) { return v.is_null() ? std::string() : text_of(v); }

// Unknown and empty codes become "l", so the result is one of the three classes a4_css defines and
// can stand in an attribute unescaped.
std::string align_class(const std::string& code) {
    return code == "c" || code == "r" ? code : "l";
}

class PageWriter {
  public:
    PageWriter(const A4Request& req, const A4Shop& shop) : req_(req), shop_(shop) {}

    std::string build() {
        out_ = "<!doctype html><html lang=\"az\"><head><meta charset=\"utf-8\"><title>" +
               html_escape(req_.title) + "</title>\n";
        out_ += "<style>" + a4_css(shop_.style) + "</style></head><body>\n";
        letterhead();
        out_ += "<h2>" + html_escape(req_.title) + "</h2>";
        if (!req_.stamp.empty()) out_ += "<div class=\"stamp\">" + html_escape(req_.stamp) + "</div>";
        out_ += "\n";
        meta();
        items();
        totals();
        if (!req_.note.empty()) out_ += "<div class=\"note\">" + html_escape(req_.note) + "</div>";
        out_ += "\n";
        signs();
        out_ += std::string("<div class=\"foot\">") + A4_FOOT + "</div>\n";
        // The print call waits for the load event and then A4_PRINT_DELAY_MS more. The doubled
        // braces are literal here and JavaScript reads them as nested blocks, so they must stay
        // balanced.
        if (req_.auto_print)
            out_ += "<script>window.onload = function () {{ setTimeout(function () {{ window.print(); }}, " +
                    std::to_string(A4_PRINT_DELAY_MS) + "); }};</script>";
        out_ += "\n</body></html>";
        return std::move(out_);
    }

  private:
    void letterhead() {
        out_ += "<div class=\"top\"><div>" + logo_tag() + "<h1>" +
                html_escape(shop_.name.empty() ? "Varokan" : shop_.name) + "</h1>\n";
        // The separator is written only before a part that follows another, so empty parts leave
        // no stray bullet: with no address, the line starts at the phone.
        std::string contact;
        for (const std::string& part :
             {shop_.address, shop_.phone, shop_.voen.empty() ? "" : "VÖEN: " + shop_.voen})
            if (!part.empty()) contact += (contact.empty() ? "" : " • ") + html_escape(part);
        out_ += "<div class=\"biz\">" + contact + "</div></div>\n";
        out_ += "<div class=\"brand\">Çap: " + shop_.printed_at + "<br>Varokan " + html_escape(shop_.version) +
                "</div></div>\n";
    }

    // The image is embedded as a data URI, so the page needs no second file beside it.
    std::string logo_tag() const {
        if (shop_.logo_png.empty()) return {};
        return "<img class=\"logo\" alt=\"\" src=\"data:image/png;base64," + base64_encode(shop_.logo_png) + "\">";
    }

    // The header fields with a value: the label, then the value in bold.
    void meta() {
        out_ += "<table class=\"meta\">";
        for (const auto& [label, value] : req_.meta) {
            const std::string shown = cell_text(value);
            if (shown.empty()) continue;
            out_ += "<tr><td>" + html_escape(label) + "</td><td><b>" + html_escape(shown) + "</b></td></tr>";
        }
        out_ += "</table>\n";
    }

    void totals() {
        if (!req_.totals.empty()) {
            out_ += "<table class=\"tot\">";
            // A total without a value keeps its row with an empty cell, unlike a header field. The
            // stylesheet makes the last row larger and draws a rule above it, so the grand total
            // has to come last in the list.
            for (const auto& [label, value] : req_.totals)
                out_ += "<tr><td>" + html_escape(label) + "</td><td>" + html_escape(cell_text(value)) + "</td></tr>";
            out_ += "</table>";
        }
        out_ += "\n";
    }

    // Each column's class: the heads paired with the alignment codes position by position,
    // the shorter list deciding; no codes at all make every head left-aligned.
    Texts column_classes() const {
        // An empty list of codes counts as no list; otherwise taking the shorter length would drop
        // every column. With 7 heads and 5 codes, 5 columns are drawn.
        const bool coded = req_.aligns && !req_.aligns->empty();
        const std::size_t n = coded ? std::min(req_.headers.size(), req_.aligns->size()) : req_.headers.size();
        Texts classes;
        for (std::size_t i = 0; i < n; ++i) classes.push_back(coded ? align_class((*req_.aligns)[i]) : "l");
        return classes;
    }

    static std::string cell(const char* tag, const std::string& cls, const std::string& text) {
        return std::string("<") + tag + " class=\"" + cls + "\">" + html_escape(text) + "</" + tag + ">";
    }

    void items() {
        const Texts classes = column_classes();
        out_ += "<table class=\"items\"><thead><tr>";
        for (std::size_t i = 0; i < classes.size(); ++i) out_ += cell("th", classes[i], req_.headers[i]);
        out_ += "</tr></thead><tbody>";
        for (const Records& row : req_.rows) {
            out_ += "<tr>";
            // The classes fix the column count: cells beyond them are dropped, and a shorter row
            // simply ends early without filler cells.
            for (std::size_t i = 0; i < classes.size() && i < row.size(); ++i)
                out_ += cell("td", classes[i], cell_text(row[i]));
            out_ += "</tr>";
        }
        out_ += "</tbody></table>\n";
    }

    void signs() {
        out_ += "<div class=\"signs\">";
        // With the style's "signs" switch off, the labels are skipped but the empty container is
        // still written. The empty span after each label is the line to sign on, drawn by its
        // bottom border.
        if (truth_of(member(shop_.style, "signs")))
            for (const std::string& label : req_.signs)
                out_ += "<div class=\"sign\">" + html_escape(label) + "<span></span></div>";
        out_ += "</div>\n";
    }

    const A4Request& req_;
    const A4Shop& shop_;
    std::string out_;
};

}  // namespace

// Works byte by byte, which is sound for UTF-8 because the bytes of a multi-byte character never
// equal these ASCII marks. Each input byte is handled once, so a < b gives a &lt; b, but text that
// is already escaped is escaped again: &lt; becomes &amp;lt;. Call it once per text.
std::string html_escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#x27;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string a4_css(const Record& style) {
    const int S = style_int(style, "size", 13), T = style_int(style, "title", 18);
    const Print& p = truth_of(member(style, "dark")) ? DARK : LIGHT;
    // Changes the body weight only; the headings, the stamp and the last total set 800 themselves.
    const std::string w = truth_of(member(style, "bold")) ? "600" : "400";
    const auto n = [](int v) { return std::to_string(v); };
    const std::string top = p.top_rule, muted = p.muted;
    // Sizes follow S: at 13 the contact line is 12px, the document title 17px and the foot 10px.
    // The screen rule for body must stay after the plain body rule: both have equal specificity,
    // so the later one wins, and moved up it would lose its margin to margin:0. The
    // table-header-group line repeats the column heads on each printed sheet, and
    // page-break-inside keeps a row from being split.
    const Texts lines = {
        "@page { size: A4; margin: 12mm; }",
        "* { -webkit-print-color-adjust: exact; print-color-adjust: exact; }",
        "body { font: " + w + " " + n(S) + "px/1.45 \"" + a4_family(style) + "\", Arial, sans-serif; color:" + p.ink +
            "; margin:0; }",
        ".top { display:flex; justify-content:space-between; align-items:flex-start; border-bottom:" + top +
            " solid #000; padding-bottom:8px; }",
        ".top h1 { font-size:" + n(T) + "px; margin:0; font-weight:800; } .top .biz { color:" + muted +
            "; font-size:" + n(S - 1) + "px; }",
        ".top .logo { display:block; max-height:24mm; max-width:75mm; margin-bottom:4px; }",
        ".top .brand { font-size:" + n(S - 2) + "px; color:" + muted + "; text-align:right; }",
        "h2 { font-size:" + n(S + 4) + "px; text-align:center; margin:14px 0 8px; letter-spacing:.5px; font-weight:800; }",
        ".stamp { text-align:center; color:#b91c1c; font-weight:800; font-size:" + n(S + 2) + "px; margin-bottom:6px; }",
        "table { border-collapse:collapse; width:100%; }",
        ".meta { width:auto; } .meta td { padding:2px 14px 2px 0; }",
        ".items th:first-child, .items td:first-child { width:28px; }",
        std::string(".items { margin-top:10px; } .items th, .items td { border:") + p.cell_rule + "; padding:5px 7px; }",
        std::string(".items th { background:") + p.head_bg + "; font-weight:700; } .items tr { page-break-inside:avoid; }",
        ".items thead { display:table-header-group; }",
        ".r { text-align:right; white-space:nowrap; } .c { text-align:center; } .l { text-align:left; }",
        ".tot { width:auto; margin:10px 0 0 auto; font-size:" + n(S + 1) +
            "px; } .tot td { padding:3px 0 3px 24px; text-align:right; }",
        ".tot tr:last-child td { font-weight:800; font-size:" + n(S + 4) + "px; border-top:" + top + " solid #000; }",
        ".note { margin-top:8px; } .signs { display:flex; gap:40px; margin-top:36px; flex-wrap:wrap; }",
        std::string(".sign { flex:1; min-width:200px; } .sign span { display:block; border-bottom:") + p.sign_rule +
            " solid #000; height:26px; }",
        ".foot { margin-top:24px; font-size:" + n(S - 3) + "px; color:" + muted + "; text-align:center; }",
        "@media screen { body { max-width:210mm; margin:10px auto; padding:12mm; box-shadow:0 0 8px #aaa; } }",
    };
    std::string css = "\n";
    for (const std::string& line : lines) css += " " + line + "\n";
    return css;
}

std::string a4_page(const A4Request& req, const A4Shop& shop) { return PageWriter(req, shop).build(); }

}  // namespace varokan::app
