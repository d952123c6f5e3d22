#include "app/a4/a4_document.h"

#include <algorithm>

#include "app/screens/shift_report/shift_report_figures.h"
#include "store/digest.h"
#include "store/money.h"

namespace varokan::app {

namespace {

// Page style: A4 with 15 mm margins; `shop` chooses the family and the sizes.
std::string page_style(const A4Shop& shop) {
    const std::string size = std::to_string(shop.size), title = std::to_string(shop.title_size);
    return "@page { size: A4; margin: 15mm; }\n"
           "body { font-family: '" + shop.family + "', sans-serif; font-size: " + size +
           "px; color: #111; margin: 0; }\n"
           "@media screen { body { max-width: 180mm; margin: 12mm auto; } }\n"
           ".shop { display: flex; align-items: center; gap: 14px; border-bottom: 2px solid "
           "#111; padding-bottom: 8px; margin-bottom: 14px; }\n"
           ".shop img { max-height: 64px; max-width: 180px; }\n"
           ".shop-name { font-size: " + title + "px; font-weight: bold; }\n"
           ".shop-facts, .printed { color: #444; font-size: 0.85em; }\n"
           "h1 { font-size: 1.5em; text-align: center; margin: 10px 0 14px; }\n"
           ".stamp { float: right; border: 2px solid #111; padding: 6px 12px; "
           "font-weight: bold; }\n"
           "table { border-collapse: collapse; }\n"
           "table.meta { margin-bottom: 12px; }\n"
           "table.meta td { padding: 2px 14px 2px 0; vertical-align: top; }\n"
           "table.meta td.v, table.totals td.v { font-weight: bold; }\n"
           "table.items { width: 100%; }\n"
           "table.items th, table.items td { border: 1px solid #555; padding: 4px 6px; }\n"
           "table.items th { background: #eee; }\n"
           ".l { text-align: left; } .c { text-align: center; } .r { text-align: right; }\n"
           "table.totals { margin: 10px 0 0 auto; }\n"
           "table.totals td { padding: 2px 0 2px 16px; }\n"
           "table.totals td.v { text-align: right; }\n"
           ".note { border: 1px solid #555; padding: 8px; margin-top: 14px; "
           "white-space: pre-wrap; }\n"
           ".signs { display: flex; gap: 40px; margin-top: 44px; }\n"
           ".sign { flex: 1; }\n"
           ".sign .line { border-bottom: 1px solid #111; height: 26px; }\n";
}

// The value of a header field as text; "" for none.
std::string meta_value(const Record& v) { return v.is_null() ? std::string() : text_of(v); }

std::string align_class(const std::string& code) {
    return code == "c" || code == "r" ? code : "l";
}

class PageWriter {
  public:
    PageWriter(const A4Request& req, const A4Shop& shop) : req_(req), shop_(shop) {}

    std::string build() {
        out_ = "<!DOCTYPE html>\n<html lang=\"az\">\n<head>\n<meta charset=\"utf-8\">\n";
        out_ += "<title>" + html_escape(req_.title) + "</title>\n";
        out_ += "<style>\n" + page_style(shop_) + "</style>\n</head>\n<body>\n";
        shop_header();
        out_ += "<h1>" + html_escape(req_.title) + "</h1>\n";
        if (!req_.stamp.empty()) out_ += "<div class=\"stamp\">" + html_escape(req_.stamp) + "</div>\n";
        meta();
        items();
        totals();
        if (!req_.note.empty()) out_ += "<div class=\"note\">" + html_escape(req_.note) + "</div>\n";
        signs();
        if (req_.auto_print)
            out_ += "<script>window.addEventListener('load', function () { setTimeout(function "
                    "() { window.print(); }, " +
                    std::to_string(A4_PRINT_DELAY_MS) + "); });</script>\n";
        out_ += "</body>\n</html>\n";
        return std::move(out_);
    }

  private:
    void shop_header() {
        out_ += "<div class=\"shop\">\n";
        if (!shop_.logo_png.empty())
            out_ += "<img class=\"logo\" alt=\"\" src=\"data:image/png;base64," +
                    base64_encode(shop_.logo_png) + "\">\n";
        out_ += "<div>\n<div class=\"shop-name\">" +
                html_escape(shop_.name.empty() ? "Varokan" : shop_.name) + "</div>\n";
        std::string facts;
        for (const std::string& fact :
             {shop_.address, shop_.phone, shop_.voen.empty() ? "" : "VÖEN: " + shop_.voen})
            if (!fact.empty()) facts += (facts.empty() ? "" : " • ") + fact;
        if (!facts.empty()) out_ += "<div class=\"shop-facts\">" + html_escape(facts) + "</div>\n";
        out_ += "<div class=\"printed\">" +
                html_escape("Çap: " + shop_.printed_at + " · " + shop_.program) + "</div>\n";
        out_ += "</div>\n</div>\n";
    }

    // Label–value rows of `cls`; `keep_empty` false leaves out the pairs without a value.
    void pair_table(const std::vector<A4Pair>& pairs, const char* cls, bool keep_empty) {
        std::string rows;
        for (const auto& [label, value] : pairs) {
            const std::string shown = meta_value(value);
            if (shown.empty() && !keep_empty) continue;
            rows += "<tr><td class=\"k\">" + html_escape(label) + "</td><td class=\"v\">" +
                    html_escape(shown) + "</td></tr>\n";
        }
        if (!rows.empty()) out_ += std::string("<table class=\"") + cls + "\">\n" + rows + "</table>\n";
    }

    void meta() { pair_table(req_.meta, "meta", false); }

    void totals() {
        if (!req_.totals.empty()) pair_table(req_.totals, "totals", true);
    }

    // The columns shown: heads paired with aligns position by position, or every head
    // left-aligned when no aligns are given.
    Texts column_classes() const {
        Texts classes;
        const std::size_t n = req_.aligns ? std::min(req_.headers.size(), req_.aligns->size())
                                          : req_.headers.size();
        for (std::size_t i = 0; i < n; ++i)
            classes.push_back(req_.aligns ? align_class((*req_.aligns)[i]) : "l");
        return classes;
    }

    void items() {
        const Texts classes = column_classes();
        out_ += "<table class=\"items\">\n<thead><tr>";
        for (std::size_t i = 0; i < classes.size(); ++i)
            out_ += "<th class=\"" + classes[i] + "\">" + html_escape(req_.headers[i]) + "</th>";
        out_ += "</tr></thead>\n<tbody>\n";
        for (const Records& row : req_.rows) {
            out_ += "<tr>";
            for (std::size_t i = 0; i < classes.size(); ++i)
                out_ += "<td class=\"" + classes[i] + "\">" +
                        html_escape(i < row.size() ? meta_value(row[i]) : "") + "</td>";
            out_ += "</tr>\n";
        }
        out_ += "</tbody>\n</table>\n";
    }

    void signs() {
        if (!shop_.signs || req_.signs.empty()) return;
        out_ += "<div class=\"signs\">\n";
        for (const std::string& label : req_.signs)
            out_ += "<div class=\"sign\"><div class=\"label\">" + html_escape(label) +
                    "</div><div class=\"line\"></div></div>\n";
        out_ += "</div>\n";
    }

    const A4Request& req_;
    const A4Shop& shop_;
    std::string out_;
};

}  // namespace

std::string html_escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string a4_page(const A4Request& req, const A4Shop& shop) { return PageWriter(req, shop).build(); }

}  // namespace varokan::app
