/*
 * Builds the request for the printed count sheet from its arguments alone: title and meta pairs,
 * one row per line, signature labels, and an alignment for each of the six headers.
 */
#include "app/screens/stockdocs/count_sheet.h"

#include "app/kits/text_format.h"
#include "store/text_fold.h"

namespace varokan::app {

A4Request count_sheet_request(const Records& lines, const std::vector<double>& books,
                              const CountSheetHead& head) {
    A4Request req;
    req.title = "SAYIM (İNVENTARİZASİYA) VƏRƏQİ";
    req.meta = {{"Tarix:", head.date},
                {"Sənəd №:", trim(head.doc_no)},
                {"Bölmə:", head.category},
                {"Mal sayı:", static_cast<int>(lines.size())}};
    req.headers = {"№", "Mal", "Barkod", "Vahid", "Proqramda", "Sayılan"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Record& ln = lines[i];
        const Record& p = member(ln, "product");
        const Record& counted = member(ln, "counted");
        // Row numbers start at 1. If `books` is shorter than `lines`, the rows past its end show 0
        // instead of reading out of range. A count is printed only when it is held as a string;
        // otherwise the cell stays blank.
        req.rows.push_back(Records{
            static_cast<int>(i + 1), text_of(member(p, "name")), text_of(member(p, "barcode")),
            text_of(member(p, "unit")), fmt_qty(i < books.size() ? books[i] : 0.0),
            counted.is_string() ? trim(counted.get<std::string>()) : std::string()});
    }
    req.signs = {"Saydı:", "Yoxladı:", "Məsul şəxs:"};
    req.fname = "sayim_vereqi";
    req.aligns = Texts{"l", "l", "l", "c", "r", "r"};
    return req;
}

}  // namespace varokan::app
