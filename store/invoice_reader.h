// Reading a supplier's invoice from its table (store/table_file.h): which row holds the
// column titles and which column holds which field, the goods lines under it, and the facts
// printed around the table (number, date, supplier, company, previous debt, amount to pay).
// The words the titles and labels may be written in (Azerbaijani, Russian, Turkish,
// English) are one table, store/invoice_words.cpp.
//
// Uses no store and no database; safe on any thread.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/column_titles.h"
#include "store/record.h"
#include "store/sheet_reader.h"

namespace varokan {

// An invoice field and the title words of its column.
using InvoiceField = ColumnWords;

// The fields in order: name, barcode, qty, cost, series, expiry, sum, sale, char (expiry and
// series in one cell), disc (discount).
extern const std::vector<InvoiceField> INVOICE_FIELDS;

// Field key -> column (0 is column A); a field without a column is absent.
using InvoiceColumnMap = std::map<std::string, size_t>;

struct InvoiceColumns {
    std::optional<size_t> header;  // the title row, or nothing when no row qualifies
    InvoiceColumnMap cols;         // empty when no row qualifies
};

// Looks at the first 40 rows for the title row: one naming the goods name and at least one
// of quantity, cost and amount; the one naming most fields wins (the name counting 2 more),
// the earliest of equals. A column is given to one field at most; of several columns that
// name one field, the best match (a whole title before a word inside one, a longer word
// before a shorter) wins, the leftmost of equals.
InvoiceColumns guess_invoice_columns(const std::vector<SheetRow>& rows);

// One goods line of an invoice.
struct InvoiceRow {
    std::string name;     // at most 200 characters
    std::string barcode;  // trimmed; "" when none
    double qty = 0;       // 3 decimals
    double cost = 0;      // unit purchase price, 4 decimals; 0 when the file gives none
    double sum = 0;       // line amount, 2 decimals
    std::optional<std::string> series;
    std::optional<CellValue> expiry;  // the cell as the file holds it, or a dd.mm.yyyy text
    std::optional<double> sale;       // retail price, 2 decimals, only when above 0
};

// The goods lines of the rows after `header` (-1 reads every row), in file order; none when
// `header` is nothing or `cols` has no name. Total lines, row numbers, empty names and rows
// without any of quantity, cost and amount are left out. A missing or non-positive
// quantity is amount / cost, else 1; a missing cost is amount / quantity; with a discount
// the cost is the net amount / quantity. A char column fills expiry and series where their
// own columns give nothing.
std::vector<InvoiceRow> invoice_rows(const std::vector<SheetRow>& rows, std::optional<long> header,
                                     const InvoiceColumnMap& cols);

// The expiry date (as dd.mm.yyyy) and the series written together in one cell
// ("31.12.2026 / AB12", "Seriya AB12, son tarix 2026-12-31"); either may be "".
struct ExpirySeries {
    std::string expiry, series;
};
ExpirySeries split_expiry_series(const CellValue& v);

// The facts of an invoice found around its table, each only where found.
struct InvoiceHeader {
    std::optional<std::string> invoice_no, date, supplier, company;
    std::optional<double> prev_debt, to_pay;  // manat, 2 decimals
};

// The number and date from a document title in the first 15 rows; the labelled facts
// (supplier, previous debt, amount to pay, date) from the first non-empty cell right of
// their label (or after the colon of "Label: value") anywhere; the company from the first
// 3 rows that lie above the table's title row. Each fact is taken where it is first found.
InvoiceHeader invoice_meta(const std::vector<SheetRow>& rows);

// The record forms of the two, with only the keys that are found.
Record to_record(const InvoiceRow& row);
Record to_record(const InvoiceHeader& header);

// A cell as titles and labels are compared (title_norm, store/column_titles.h).
inline std::string _inv_norm(const CellValue& v) { return title_norm(v); }

// The number a cell gives (store/sheet_numbers.h), nothing when it gives none.
std::optional<double> _inv_num(const CellValue& v);

}  // namespace varokan
