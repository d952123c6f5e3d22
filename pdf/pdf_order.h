// The PDF order reader: the goods table of a supplier's order or invoice read from the text
// layer of its PDF pages. It writes nothing anywhere, touches no store and no window, and
// holds no state between calls, so it may run on any thread, several at once.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace varokan::pdf {

// One goods line of the order.
struct PdfOrderRow {
    // The article or code printed on the line; where the line has none, a name made of the
    // document's number and the group's number ("SO-117-2", "PDF-1") and `auto_model` is set.
    std::string model;
    std::string description;
    std::string color;                    // may be empty
    std::map<std::string, double> sizes;  // size label → quantity, none of them 0; empty
                                          // for a line without a size breakdown
    double qty = 0;        // the quantity column, or the sum of `sizes` where that is missing or 0
    double sum_sizes = 0;  // the sum of `sizes`; `qty` for a line without sizes
    double price = 0;      // unit price in the order's currency; completed from the line's
                           // amount or another line of the same model, else 0
    double amount = 0;     // line amount in the order's currency, 0 when none is printed
    bool auto_model = false;
};

struct PdfOrder {
    // The goods lines in document order; lines of no quantity, lines crossed out, and
    // sample, fee and discount lines are not among them.
    std::vector<PdfOrderRow> rows;
    std::string currency;             // ISO code of the first currency mark, or empty
    std::vector<std::string> sizes;   // every size of the rows, once, in size order
    std::string doc_no;               // the document's number, or empty
    std::string text;                 // the document's whole text, a line per line
    // For each line crossed out: its model, a blank and its colour, and " — 12 əd." where a
    // quantity was read.
    std::vector<std::string> struck;
};

// The program was built without the PDF text extractor: no PDF can be read at all. Callers
// tell it apart from every other failure and say so.
class PdfExtractorMissing : public std::runtime_error {
  public:
    PdfExtractorMissing();
};

// A file that cannot be read as a PDF (missing, no access, not a PDF, damaged, locked by a
// password); the message is a readable Azerbaijani sentence that names the file.
class PdfReadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the order in the PDF at `path`. A readable PDF without a recognised goods table (a
// scanned one without text included) gives an order without rows, and no error. Throws
// PdfExtractorMissing or PdfReadError.
PdfOrder read_order(const std::string& path);

// The same for the bytes of a PDF file; `name` only names the file in error messages.
PdfOrder read_order_bytes(std::string_view bytes, const std::string& name);

}  // namespace varokan::pdf
