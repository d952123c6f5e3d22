#include "app/screens/product_groups/archive_texts.h"

#include <algorithm>

#include "app/kits/text_format.h"
#include "store/editions.h"
#include "store/text_fold.h"

namespace varokan::app {

std::string archive_question(const Records& chosen) {
    std::string names;
    const size_t listed = std::min(chosen.size(), ARCHIVE_PREVIEW);
    for (size_t i = 0; i < listed; ++i) {
        if (i) names += "\n";
        names += "• " + text_of(member(chosen[i], "name"));
    }
    if (chosen.size() > ARCHIVE_PREVIEW)
        names += "\n… və daha " + std::to_string(chosen.size() - ARCHIVE_PREVIEW) + " mal";
    return std::to_string(chosen.size()) + " mal arxivə köçürülsün?\n\n" + names +
           "\n\nArxivdəki mal siyahılarda, axtarışda və kassada görünmür; satış tarixçəsində adı "
           "qalır. Lazım olanda \"🗄 Arxiv\" düyməsi ilə geri qaytarılır.";
}

std::string archive_done_line(int64_t n) { return "🗄  " + std::to_string(n) + " mal arxivə köçürüldü"; }

const ColumnDefs& archive_columns() {
    static const ColumnDefs cols{{"name", "Malın adı", 300, "w", true},
                                 {"cat", "Kateqoriya", 130, "w", true},
                                 {"bc", "Barkod", 130, "w", false},
                                 {"price", "Satış", 80, "e", false},
                                 {"stock", "Qalıq", 80, "e", false}};
    return cols;
}

std::string archive_query(const std::string& typed) { return pylower(trim(typed)); }

bool archive_shows(const Record& product, const std::string& query) {
    if (query.empty() || nmatch(query, member(product, "name"))) return true;
    // A barcode may hold letters; it is found whichever case the search is typed in.
    return pylower(text_of(member(product, "barcode"))).find(query) != std::string::npos;
}

TableRow archive_row(const Record& product) {
    const std::string barcode = text_of(member(product, "barcode"));
    const Record& price = member(product, "price");
    const Record& stock = member(product, "stock");
    TableRow row;
    row.iid = text_of(member(product, "id"));
    row.values = Record::array({text_of(member(product, "name")), text_of(member(product, "category")),
                                barcode.empty() ? "—" : barcode, fmt_money(price.is_null() ? Record(0) : price),
                                fmt_qty(stock.is_null() ? Record(0) : stock) + " " +
                                    text_of(member(product, "unit"))});
    return row;
}

std::string archive_count_line(size_t shown, size_t all, bool searching) {
    std::string line = std::to_string(shown) + " mal";
    if (searching) line += " (cəmi " + std::to_string(all) + ")";
    return line;
}

std::string restore_report(int64_t restored, const Texts& refusals) {
    std::string text = "✅ " + std::to_string(restored) + " mal geri qaytarıldı.";
    if (refusals.empty()) return text;
    text += "\n\nQaytarılmadı:\n";
    const size_t listed = std::min(refusals.size(), RESTORE_REFUSALS_SHOWN);
    for (size_t i = 0; i < listed; ++i) text += (i ? "\n" : "") + refusals[i];
    return text;
}

}  // namespace varokan::app
