// The clothing PDF order window's figures without the window: the order made ready for the
// table (lines without sizes given the one size), the summary line, numbers read from the
// entries, each line's purchase and sale price in manat, the table's columns and rows and
// the totals line under it.
//
// Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "pdf/pdf_order.h"

namespace varokan::app {

// A lines' sizes: lines without a size breakdown get the one size with their whole
// quantity, and the order's size list ends with that size when some line has it.
void give_single_sizes(pdf::PdfOrder& doc);

// The summary line: the file's name, the counts of models, lines and pieces and the order's
// total in its currency with blanks between thousands (no comma anywhere in the line).
std::string order_summary(const std::string& file_name, const pdf::PdfOrder& doc, const std::string& cur);
// The distinct models of the lines, in order of first appearance.
std::vector<std::string> order_models(const std::vector<pdf::PdfOrderRow>& rows);
// How many distinct models were named by the reader after the document's number.
int auto_named_models(const std::vector<pdf::PdfOrderRow>& rows);

// The entry text as a number: a comma read as the decimal point, blanks around ignored;
// `d` when it is empty or not one number.
double entry_number(const std::string& text, double d = 0);

// The pricing inputs as the entries give them.
struct PricingInputs {
    double rate = 0;  // manat for one unit of the order's currency
    double ship = 0;  // extra cost percent (transport, customs)
    double mk = 0;    // markup percent
    bool whole = true;  // sale prices rounded to whole manat
};
// One line's unit prices in manat.
struct LinePrice {
    double cost = 0;  // purchase, extra cost included, to the qəpik
    double sale = 0;  // sale, from the rounded purchase price; whole manat when asked
};
// The prices of every line, in line order, with the one money rounding (half up).
std::vector<LinePrice> price_lines(const std::vector<pdf::PdfOrderRow>& rows, const PricingInputs& in);

// The order table's columns: model, colour, one per size, pieces and the three prices.
ColumnDefs order_columns(const std::vector<std::string>& sizes, const std::string& cur);
// The table row of line `i`: red ("warn") when it has no price or its pieces and its sizes
// disagree by more than 0.001.
TableRow order_row(std::size_t i, const pdf::PdfOrderRow& r, const LinePrice& p,
                   const std::vector<std::string>& sizes);
// The totals line under the table, with the count of lines without a price.
std::string pricing_summary(const std::vector<pdf::PdfOrderRow>& rows, const std::vector<LinePrice>& prices);

// The first six crossed-out lines joined for the line under the table; "" when none.
std::string struck_line(const std::vector<std::string>& struck);

}  // namespace varokan::app
