/*
 * Turns one supplier's documents and ledger into table rows, and a debt figure into the header's
 * text. Documents and ledger entries meet through the same ref-and-id key, which is also the row's
 * key, so the window can find a document again from its row. The cancelled test feeds both the
 * muted tag and the refusal to edit.
 */
#include "app/screens/supplier_docs/supplier_docs_rows.h"

#include <unordered_map>

#include "store/editions.h"
#include "store/text_fold.h"

namespace varokan::app {

const ColumnDefs& supplier_doc_columns() {
    static const ColumnDefs cols{{"d", "Tarix", 130, "center", false}, {"k", "Sənəd", 150, "w", false},
                                 {"n", "№", 110, "w", false},          {"t", "Məbləğ", 105, "e", false},
                                 {"b", "Qalıq (borc)", 110, "e", false}, {"u", "Kim", 120, "w", false},
                                 {"q", "Qeyd", 220, "w", true}};
    return cols;
}

std::string doc_key(const Record& doc) {
    return text_of(member(doc, "ref")) + ":" + text_of(member(doc, "id"));
}

bool doc_off(const Record& doc) {
    return text_of(member(doc, "kind")) == "Qaimə ləğvi" || text_of(member(doc, "note")).starts_with("LƏĞV");
}

// Cancellation is tested first, so it overrides the kind. Receipts, payments and whatever else is
// not a stock document then pass; a stock document passes only when its kind matches the list
// exactly.
bool doc_editable(const Record& doc) {
    if (doc_off(doc)) return false;
    if (text_of(member(doc, "ref")) != "stockdoc") return true;
    static const char* const kinds[] = {"Firmaya qaytarma", "Silinmə aktı", "İnventarizasiya",
                                        "Anbardan mağazaya", "Mağazadan anbara"};
    const std::string kind = text_of(member(doc, "kind"));
    for (const char* k : kinds)
        if (kind == k) return true;
    return false;
}

std::vector<TableRow> supplier_doc_rows(const Records& docs, const Records& ledger) {
    std::unordered_map<std::string, Record> balance;
    // Entries sharing a key overwrite each other, so the last one in ledger order gives the
    // balance shown.
    for (const Record& entry : ledger) balance[doc_key(entry)] = member(entry, "balance");
    std::vector<TableRow> rows;
    for (const Record& doc : docs) {
        std::string date = cut_chars(text_of(member(doc, "date")), 16);
        // "2024-05-01T10:30:00" is cut to "2024-05-01T10:30" and shown as "2024-05-01 10:30". The
        // length test keeps a bare date from being read past its end.
        if (date.size() > 10 && date[10] == 'T') date[10] = ' ';
        const auto found = balance.find(doc_key(doc));
        TableRow row{doc_key(doc),
                     Record::array({date, text_of(member(doc, "kind")), text_of(member(doc, "no")),
                                    fmt_money(member(doc, "total")),
                                    found == balance.end() ? "" : fmt_money(found->second),
                                    text_of(member(doc, "user")), text_of(member(doc, "note"))}),
                     {}};
        if (doc_off(doc)) row.tags.push_back(OFF_TAG);
        rows.push_back(std::move(row));
    }
    return rows;
}

DebtLine debt_line(double debt) {
    // The margin absorbs rounding residue: 0.003 reads as no debt, 0.01 as owed. An advance of -5
    // is negated, so it shows without a minus sign.
    if (debt > 0.004) return {"Borcumuz: " + fmt_money(debt), true};
    if (debt < -0.004) return {"Avans: " + fmt_money(-debt), false};
    return {"Borc yoxdur", false};
}

}  // namespace varokan::app
