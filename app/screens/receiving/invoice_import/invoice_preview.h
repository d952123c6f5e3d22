// The invoice import window's preview without the window: the goods lines read under the
// column choice, repeated lines merged, each line matched to a product by barcode (through
// the product list's code tables) or by its normalised name, the table's rows and the
// summary under it; and the header facts line and the supplier the window proposes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/invoice_reader.h"
#include "store/product_codes.h"
#include "store/record.h"

namespace varokan::app {

// A name lower-cased (default Unicode rules) with its white-space runs made one space and
// its ends trimmed; names of products, invoice lines and suppliers are compared in it.
std::string inv_norm(const std::string& text);
std::string inv_norm(const Record& value);  // null, "", 0 and false give ""

// Normalised product name -> the first product of the list with that name.
class NameIndex {
  public:
    explicit NameIndex(ProductList list);
    const Record* find(const std::string& name) const;

  private:
    ProductList list_;
    std::unordered_map<std::string, const Record*> by_name_;
};

// One preview row: the merged invoice line and the product it matched (null: none), with
// how it matched ("barkod", "ad", "" for none).
struct InvoiceItem {
    InvoiceRow it;
    Record product;
    std::string how;
    bool matched() const { return !product.is_null(); }
};

// Of the lines in file order, one row per merge key (name, cost to 4 decimals, sale to 2,
// expiry, trimmed series, barcode), its quantity and amount the group's totals; how many
// lines were absorbed into an earlier row.
struct MergedLines {
    std::vector<InvoiceRow> rows;
    std::size_t absorbed = 0;
};
MergedLines merge_invoice_lines(const std::vector<InvoiceRow>& lines);

// The row the goods lines follow: the guessed title row; without one, and with a name
// column, the row before the first one holding a number (-1 for the very first; 0 when
// none does); without either, none.
std::optional<long> lines_header(const std::vector<SheetRow>& rows, std::optional<std::size_t> header,
                                 const InvoiceColumnMap& cols);

// The product of one line: by a barcode of at least 6 digits and nothing else, else by
// its normalised name.
InvoiceItem match_line(const InvoiceRow& it, const ProductCodes& codes, const NameIndex& names);

struct InvoicePreview {
    std::vector<InvoiceItem> items;
    std::size_t absorbed = 0;
    std::size_t found() const;
    double total() const;  // the lines' own amounts
};
InvoicePreview build_preview(const std::vector<SheetRow>& rows, std::optional<std::size_t> header,
                             const InvoiceColumnMap& cols, const ProductCodes& codes,
                             const NameIndex& names);

// The preview table's columns, one row of it (`n` from 1), and the line under it (its
// colour is the caller's: the text colour, or red for `NO_LINES_TEXT`).
ColumnDefs preview_columns();
TableRow preview_row(std::size_t n, const InvoiceItem& item);
inline constexpr const char* NO_LINES_TEXT =
    "Mal sətri tapılmadı — yuxarıda sütunları əl ilə seçin (Malın adı və Say / Qiymət).";
std::string preview_summary(const InvoicePreview& preview);

// "Qaimədə:  " and the invoice number, date, previous debt and amount to pay found.
std::string header_summary(const InvoiceHeader& meta);

// The supplier proposed for the invoice among the active suppliers `sups` (by name): the
// one named as the invoice's company, else as its supplier, else the receipt's own
// (`cur_sid`); the entry's starting text and whether the supplier switch starts on.
struct SupplierProposal {
    Record supplier;  // null: none
    std::string entry;
    bool write = false;
};
SupplierProposal propose_supplier(const InvoiceHeader& meta, const Records& sups, const Record& cur_sid);

}  // namespace varokan::app
