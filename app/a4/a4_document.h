// An A4 document as one self-contained HTML page (UTF-8, language az), built without the
// window: the shop header, the title, an optional stamp, the header fields, the items
// table, the totals, an optional note, the signature places and, when asked, a script
// that opens the print dialog once the page has loaded. Every text is HTML-escaped.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "store/money.h"
#include "store/record.h"

namespace varokan::app {

// A label and its value. A header field's value may be none or empty (the field is then
// left out); any other value, a number too, is written as text.
using A4Pair = std::pair<std::string, Record>;

// What a caller asks to print.
struct A4Request {
    std::string title;
    std::vector<A4Pair> meta;          // header fields, a two-column table, values in bold
    Texts headers;                     // the items table's column heads
    std::vector<Records> rows;         // one entry per table row, cells written as text
    std::vector<A4Pair> totals;        // a totals table under the items, when any
    Texts signs;                       // signature places, one per label
    std::string fname = "sened";       // the file name's part: "varokan_" + fname
    std::string note;                  // a note box, when not empty
    std::optional<Texts> aligns;       // "l", "c" or "r" per column; none: every column "l"
    std::string stamp;                 // a stamp box, when not empty
    bool auto_print = true;            // the page opens the print dialog by itself
};

// The shop's part of every page, read from the settings when a page is printed.
struct A4Shop {
    std::string name;        // the business name; "" prints "Varokan"
    std::string address;
    std::string phone;
    std::string voen;        // the tax number
    std::string logo_png;    // PNG bytes; empty: no logo
    std::string printed_at;  // "dd.mm.yyyy HH:MM"
    std::string version;     // the running edition's version
    Record style = a4_style("");  // the shop's A4 style, the defaults until it is read
};

// The maker's address in the foot of every page.
inline constexpr const char* A4_FOOT = "varokan.az";

// How long after loading the page opens the print dialog.
inline constexpr int A4_PRINT_DELAY_MS = 300;

// `text` safe inside HTML text and attribute values: & < > " ' written as entities
// (&amp; &lt; &gt; &quot; &#x27;).
std::string html_escape(const std::string& text);

// The stylesheet every page carries for the style record `style`: the body size S and
// weight, the family (Arial when not among A4_FAMILIES), the shop name's size, and dark
// or light print; the other sizes follow from S.
std::string a4_css(const Record& style);

// The whole page of `req` with the header of `shop`.
std::string a4_page(const A4Request& req, const A4Shop& shop);

}  // namespace varokan::app
