// The words of invoice files, beside INVOICE_FIELDS (store/invoice_reader.h): the labels of
// the facts printed around the table, the words of a document title and the starts of
// total lines. All lower case, in the form _inv_norm gives a cell.
//
// Threads: any thread; fixed tables.
#pragma once

#include <string>
#include <vector>

#include "store/column_titles.h"

namespace varokan {

struct InvoiceLabel {
    std::string fact;  // supplier, prev_debt, to_pay, date
    std::vector<std::string> words;
};

extern const std::vector<InvoiceLabel> INVOICE_LABELS;
extern const std::vector<std::string> INVOICE_TITLE_WORDS;
extern const std::vector<std::string> INVOICE_TOTAL_STARTS;
// Labels written before an invoice number or inside a char cell, dropped from a series.
extern const std::vector<std::string> SERIES_LABELS;

}  // namespace varokan

namespace varokan {

// The invoice field that a normalised title names (field_named over INVOICE_FIELDS).
FieldMatch invoice_field_named(const std::string& norm);

}  // namespace varokan
