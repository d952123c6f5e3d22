// The text of a stock document, laid out in STOCK_DOC_COLS columns.
#include "app/screens/stock_doc_view/stock_doc_text.h"

#include <algorithm>

#include "app/kits/text_format.h"
#include "app/screens/suppliers/payment_rows.h"
#include "store/editions.h"
#include "store/note_text.h"
#include "store/text_fold.h"

namespace varokan::app {
namespace {

// Where a stocktake or move happened, in the words of the screens.
std::string place_of(const Record& doc) {
    // For the two move kinds the direction decides and `location` is not read. An unknown location
    // gives "", which makes doc_head_line drop the whole line.
    const std::string kind = field(doc, "kind");
    if (kind == "wh_out") return "Anbar → Mağaza";
    if (kind == "wh_in") return "Mağaza → Anbar";
    const std::string loc = field(doc, "location");
    if (loc == "wh") return "Anbar";
    if (loc == "store") return "Mağaza";
    return "";
}

// Only a quantity above zero gets a plus; zero and negative ones are left as fmt_qty writes them.
std::string signed_qty(double d) { return (d > 0 ? "+" : "") + fmt_qty(d); }

// A block is two lines: the name, cut to the document width, and the figures with the line total
// at the right edge.
std::string line_block(const std::string& kind, const Record& line) {
    std::string block = cut_chars(field(line, "name"), STOCK_DOC_COLS) + "\n";
    const double total = number_of(member(line, "total"));
    if (kind == "inventory") {
        // A line without a counted quantity falls back to the stock recorded after the stocktake.
        const Record& counted = member(line, "counted");
        block += doc_spread("  " + fmt_qty(member(line, "old_stock")) + " → " +
                                fmt_qty(counted.is_null() ? member(line, "new_stock") : counted) +
                                "  (" + signed_qty(number_of(member(line, "delta"))) + ")",
                            fmt_money(total));
        return block;
    }
    block += doc_spread(
        "  " + fmt_qty(member(line, "quantity")) + " × " + fmt_cost(member(line, "cost")),
        fmt_money(total));
    return block;
}

}  // namespace

std::string doc_spread(const std::string& left, const std::string& right) {
    // Signed arithmetic lets an overlong pair go negative instead of wrapping. Parts of 5 and 7
    // characters get 48 - 12 = 36 spaces; parts of 30 and 25 give -7, so one space is used and the
    // line runs to 56 columns. Lengths come from char_count because letters such as "ə" take more
    // than one byte in UTF-8.
    const long gap = STOCK_DOC_COLS - static_cast<long>(char_count(left) + char_count(right));
    return left + std::string(static_cast<size_t>(std::max(1L, gap)), ' ') + right + "\n";
}

std::string doc_centred(const std::string& text) {
    // Nine characters give (48 - 9) / 2 = 19 spaces, the odd one being left over at the right.
    // Text wider than the line starts at the first column and is not cut.
    const long pad = (STOCK_DOC_COLS - static_cast<long>(char_count(text))) / 2;
    return std::string(static_cast<size_t>(std::max(0L, pad)), ' ') + text + "\n";
}

std::string doc_head_line(const std::string& caption, const std::string& value) {
    if (value.empty()) return "";
    // Values line up after nine columns: "Tarix:" has 6 characters and gets 3 spaces. A caption of
    // nine or more still gets one.
    const size_t width = char_count(caption);
    return caption + std::string(width < 9 ? 9 - width : 1, ' ') + value + "\n";
}

std::string doc_status_line(const Record& doc) {
    if (field(doc, "status") != "cancelled") return "";
    // Date and name are joined by a comma only when both exist; with neither, the dash is left out
    // too.
    std::string by = _dt(member(doc, "cancelled_at"));
    if (!field(doc, "cancelled_by").empty())
        by += (by.empty() ? "" : ", ") + field(doc, "cancelled_by");
    return doc_head_line("Status:", "LƏĞV EDİLİB" + (by.empty() ? "" : " — " + by));
}

std::string _stock_doc_text(const Record& doc) {
    const std::string kind = field(doc, "kind");
    const std::string rule(STOCK_DOC_COLS, '-');
    // The raw kind stands in as the heading when the document has no title for it.
    std::string text =
        doc_centred(az_upper(field(doc, "kind_title").empty() ? kind : field(doc, "kind_title")));
    const std::string no = field(doc, "doc_no");
    if (!no.empty()) text += doc_centred("№ " + no);
    text += "\n";
    text += doc_head_line("Tarix:", _dt(member(doc, "created_at")));
    text += doc_head_line(kind == "supplier_return" ? "Firma:" : "Tərəf:", field(doc, "supplier"));
    text += doc_head_line("Yer:", place_of(doc));
    text += doc_head_line("İşçi:", field(doc, "user"));
    text += doc_status_line(doc);
    text += doc_head_line("Qeyd:", field(doc, "note"));
    text += rule + "\n";
    text += kind == "inventory" ? doc_spread("Mal: sistemdə → sayılıb (fərq)", "Cəm")
                                : doc_spread("Mal: say × maya", "Cəm");
    text += rule + "\n";
    const Record& items = member(doc, "items");
    // Without an array of items the document still prints, with no blocks and a line count of 0.
    // The total below is the document's own, not a sum of the lines.
    if (items.is_array())
        for (const Record& line : items) text += line_block(kind, line);
    text += rule + "\n";
    text += doc_spread("CƏMİ:", fmt_money(member(doc, "total")));
    text += "Sətir sayı: " + std::to_string(items.is_array() ? items.size() : 0) + "\n";
    return text;
}

}  // namespace varokan::app
