// The reader of a program built without the PDF text extractor: every call says so at once.
#include "pdf/pdf_order.h"

namespace varokan::pdf {

PdfOrder read_order(const std::string&) { throw PdfExtractorMissing(); }

PdfOrder read_order_bytes(std::string_view, const std::string&) { throw PdfExtractorMissing(); }

}  // namespace varokan::pdf
