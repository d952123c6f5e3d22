/*
 * Builds a page of price tags with buttons for three tag sizes, and writes and opens it. Each item
 * becomes one block of markup repeated for its copies, and the sizes differ only by a class on the
 * sheet, so the browser switches them without a new page. The class names s4, s3 and s2 tie the
 * style sheet, the buttons and the script together and must change in all three. _a4_price_tags is
 * the step that touches the disk and the desktop; it reports failures in a box and returns an
 * empty path.
 */
#include "app/a4/price_tag_sheet.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/a4/a4_document.h"
#include "app/a4/a4_open.h"
#include "app/a4/a4_page_file.h"
#include "app/a4/barcode_svg.h"
#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"

namespace varokan::app {

namespace {

// Also selects which earlier pages write_a4_page prunes: those starting with "varokan_cennik_a4_".
constexpr const char* SHEET_NAME = "cennik_a4";
// In the drawing's own units; the printed height comes from the `.bc svg` rules, in millimetres.
constexpr int BAR_HEIGHT = 34;

// The style sheet: the rules of every size, then those of each size class. A tag's height
// shares the 281 mm between the page margins among the rows (9, 8, 5) with a little to
// spare: taller tags would push the last row of every sheet onto the next one.
constexpr const char* STYLE =
    "@page { size: A4; margin: 8mm; }\n"
    "* { box-sizing: border-box; }\n"
    "body { margin: 0; font-family: Arial, sans-serif; color: #000; background: #e5e7eb; }\n"
    ".bar { position: sticky; top: 0; background: #0f1512; color: #fff; padding: 10px 16px; display: flex; gap: 8px; "
    "align-items: center; font-size: 14px; z-index: 2; flex-wrap: wrap; }\n"
    ".bar button { border: 0; border-radius: 8px; padding: 8px 14px; font-size: 14px; cursor: pointer; background: #1f2a24; "
    "color: #fff; }\n"
    ".bar button.on { background: #16a34a; }\n"
    ".bar .go { background: #16a34a; font-weight: bold; margin-left: auto; }\n"
    ".sheet { width: 194mm; margin: 12px auto; background: #fff; display: grid; gap: 0; padding: 0; }\n"
    ".t { border: 1px dashed #999; padding: 2.2mm 2.6mm; display: flex; flex-direction: column; overflow: hidden; "
    "break-inside: avoid; page-break-inside: avoid; }\n"
    ".sh { font-size: 8pt; color: #333; text-align: center; white-space: nowrap; overflow: hidden; }\n"
    ".nm { font-weight: bold; text-align: center; line-height: 1.12; overflow: hidden; display: -webkit-box; "
    "-webkit-line-clamp: 2; -webkit-box-orient: vertical; margin-top: .6mm; }\n"
    ".pr { text-align: center; margin: auto 0; white-space: nowrap; }\n"
    ".pr b { font-weight: 900; letter-spacing: -.5px; }\n"
    ".pr i { font-style: normal; font-weight: bold; margin-left: 1mm; }\n"
    ".pr s { color: #555; margin-right: 1.5mm; }\n"
    ".ft { display: flex; align-items: flex-end; justify-content: space-between; gap: 2mm; }\n"
    ".sh, .nm, .ft { flex: none; }\n"
    ".bc { flex: 1; min-width: 0; }\n"
    ".bc svg { height: 10mm; width: auto; max-width: 100%; display: block; }\n"
    ".dt { font-size: 7pt; color: #333; white-space: nowrap; }\n"
    ".s4 { grid-template-columns: repeat(4, 1fr); } .s4 .t { height: 31.2mm; } .s4 .sh { font-size: 8pt; } "
    ".s4 .nm { font-size: 8.5pt; } .s4 .pr b { font-size: 20pt; } .s4 .pr i { font-size: 9pt; } "
    ".s4 .pr s { font-size: 9pt; } .s4 .bc svg { height: 8mm; } .s4 .dt { font-size: 7pt; }\n"
    ".s3 { grid-template-columns: repeat(3, 1fr); } .s3 .t { height: 35.1mm; } .s3 .sh { font-size: 8pt; } "
    ".s3 .nm { font-size: 10pt; } .s3 .pr b { font-size: 26pt; } .s3 .pr i { font-size: 11pt; } "
    ".s3 .pr s { font-size: 11pt; } .s3 .bc svg { height: 10mm; } .s3 .dt { font-size: 7pt; }\n"
    ".s2 { grid-template-columns: repeat(2, 1fr); } .s2 .t { height: 56.1mm; padding: 4mm; } .s2 .sh { font-size: 10pt; } "
    ".s2 .nm { font-size: 14pt; } .s2 .pr b { font-size: 44pt; } .s2 .pr i { font-size: 16pt; } "
    ".s2 .pr s { font-size: 16pt; } .s2 .bc svg { height: 15mm; } .s2 .dt { font-size: 9pt; }\n"
    "@media print { body { background: #fff; } .bar { display: none; } .sheet { margin: 0; width: auto; } }\n";

// Must come after the sheet and the buttons in the page, as it looks them up at once. The chosen
// size is kept in the browser's storage; access to it may throw, so both uses are wrapped and the
// page works without it. A stored value other than the three classes falls back to s3.
constexpr const char* SCRIPT =
    "<script>(function(){var sh=document.getElementById('sh');"
    "var bs=document.querySelectorAll('.bar button[data-s]');"
    "function pick(s){sh.className='sheet '+s;"
    "for(var i=0;i<bs.length;i++){bs[i].className=bs[i].getAttribute('data-s')===s?'on':'';}"
    "try{localStorage.setItem('vr_cennik',s);}catch(e){}}"
    "for(var i=0;i<bs.length;i++){bs[i].onclick=function(){pick(this.getAttribute('data-s'));};}"
    "var s=null;try{s=localStorage.getItem('vr_cennik');}catch(e){}"
    "pick(s==='s4'||s==='s3'||s==='s2'?s:'s3');})();</script>";

// A price text without " AZN"; a missing, empty or zero price is empty.
std::string price_text(const Record& v) {
    // Only a zero held as a number is dropped here; a zero that arrives as text is printed.
    if (v.is_null() || (v.is_number() && v.get<double>() == 0)) return "";
    std::string s = text_of(v);
    const std::string azn = " AZN";
    // The search resumes at the same position because erasing moves the rest of the text up to it.
    for (std::size_t at = s.find(azn); at != std::string::npos; at = s.find(azn, at)) s.erase(at, azn.size());
    return s;
}

// Texts from the item pass through html_escape, so a name with "<" or "&" cannot break the page.
// The barcode goes in unescaped because barcode_svg returns markup and escapes the code itself.
std::string tag_markup(const Record& it) {
    const std::string old = price_text(member(it, "old"));
    std::string unit = field(it, "unit");
    // The item's own unit wins; the weighed flag only fills an empty one.
    if (unit.empty() && truth_of(member(it, "weighed"))) unit = "kq";
    const std::string code = field(it, "barcode");
    std::string t = "<div class=\"t\"><div class=\"sh\">" + html_escape(field(it, "store")) +
                    "</div><div class=\"nm\">" + html_escape(field(it, "name")) + "</div><div class=\"pr\">";
    if (!old.empty()) t += "<s>" + html_escape(old) + "</s> ";
    // The currency sign is written here, which is why price_text takes " AZN" away. It appears
    // even when the price is empty.
    t += "<b>" + html_escape(price_text(member(it, "price"))) + "</b><i>₼";
    if (!unit.empty()) t += "/" + html_escape(unit);
    // Without a code the bar box stays as an empty element, and as it takes the free width, the
    // date remains at the right edge.
    t += "</i></div><div class=\"ft\"><div class=\"bc\">" + (code.empty() ? std::string() : barcode_svg(code, BAR_HEIGHT)) +
         "</div><div class=\"dt\">" + html_escape(field(it, "date")) + "</div></div></div>";
    return t;
}

}  // namespace

long long tag_copies(const Record& item) {
    const Record& q = member(item, "qty");
    // A quantity held as something other than a number goes through number_of, with one copy as
    // the fallback.
    const double n = q.is_number() ? q.get<double>() : number_of(q, 1.0);
    // Zero, negative and non-finite quantities still print one tag.
    if (!std::isfinite(n) || n < 1) return 1;
    // The limit comes before the cast, since casting a double too large for long long is
    // undefined. The fraction is cut off: 3.7 gives 3, and 5e9 gives 1000000.
    return static_cast<long long>(std::min(n, 1e6));
}

std::string price_tag_sheet(const Records& items) {
    long long n = 0;
    std::string tags;
    for (const Record& it : items) {
        // The markup, barcode included, is built once per item and then only appended for each
        // copy.
        const std::string one = tag_markup(it);
        const long long copies = tag_copies(it);
        for (long long c = 0; c < copies; ++c) tags += one;
        // Counts tags, not items: quantities 3 and 2 show 5 in the title and the bar.
        n += copies;
    }
    const std::string count = std::to_string(n);
    // The counts on the buttons follow from the style sheet: 4 columns of 9 rows at 31.2 mm use
    // 280.8 of the 281 mm, so a changed height or column count needs new labels. The print button
    // has no data-s, so the script does not treat it as a size. The sheet starts as s3, which also
    // holds when scripts are off.
    return "<!doctype html><html lang=\"az\"><head><meta charset=\"utf-8\"><title>Cennik — A4 (" + count +
           ")</title><style>\n" + STYLE + "</style></head><body>\n<div class=\"bar\">🏷 Cennik — " + count +
           " ədəd &nbsp; Ölçü:<button data-s=\"s4\">Kiçik (4×9 — 36/vərəq)</button>"
           "<button data-s=\"s3\">Orta (3×8 — 24/vərəq)</button><button data-s=\"s2\">Böyük (2×5 — 10/vərəq)</button>"
           "<button class=\"go\" onclick=\"window.print()\">🖨 Çap et</button></div>\n<div id=\"sh\" class=\"sheet s3\">" +
           tags + "</div>\n" + SCRIPT + "\n</body></html>";
}

std::string _a4_price_tags(AppContext& ctx, const Records& items, const std::string& root) {
    // Covers finding the folder, writing and opening. When only the opening throws, the page
    // already written stays on disk, yet the result is "".
    try {
        const std::string path = write_a4_page(root.empty() ? a4_pages_root() : root, SHEET_NAME, price_tag_sheet(items));
        // Returns without a final verdict on the opener, so a path returned below means the page
        // was handed over, not that it was displayed.
        open_page(ctx, path);
        return path;
    } catch (const std::exception& e) {
        ctx.dialogs().error("A4 cennik", std::string("Sənədi açmaq alınmadı:\n") + e.what());
        return "";
    }
}

}  // namespace varokan::app
