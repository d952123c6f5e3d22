// Stock documents: every change of product stock that is neither a sale nor a goods
// receipt (a return to a supplier, a write-off, a stocktake, a transfer between shops, a
// move between warehouse and shop floor), kept in `stock_docs` and `stock_doc_items`.
// The kinds and their titles, and the steps that the writers of documents share: building
// and checking the lines of a hand-written document, and writing a document with its lines
// and their stock changes.
//
// Threads: the kinds, titles and line checks on any thread; the writers on the store's
// connection, the window thread.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan {

class Database;
class DataStore;

// The seven kinds and their titles, in this order.
extern const std::vector<std::pair<std::string, std::string>> STOCK_DOC_KINDS;
// Goods sent to and received from another shop, and moves from and to the warehouse.
extern const Texts TRANSFER_KINDS;
extern const Texts WH_KINDS;

// The title of a kind, or the kind itself when it is none of the seven.
std::string stock_doc_title(const std::string& kind);

// An edited document's old version is cancelled by a name ending in this mark.
inline constexpr const char* EDIT_MARK = "(düzəliş)";

inline constexpr const char* NO_DIFFERENCE = "Heç bir məhsulda fərq yoxdur — sənəd yaradılmadı";

// Products by id as a document's lines are measured against them.
using ProductsById = std::unordered_map<std::string, Record>;

// The lines of a return, write-off or stocktake (`kind`) made from the input `items` and
// checked against `by_id`, with the document's total before its rounding: the sum of the
// rounded line totals of a return or write-off, the net value d × cost of a stocktake.
// Refuses a bad line with a ValidationError naming the product; reads and writes nothing.
// `no_difference` is the refusal of a stocktake in which no count differs.
std::pair<Records, double> stock_doc_rows(const std::string& kind, const Record& items,
                                          const ProductsById& by_id,
                                          const char* no_difference = NO_DIFFERENCE);

// Stock within this of a quantity covers it (binary noise of typed decimals).
inline constexpr double STOCK_TOLERANCE = 1e-9;

// The product of an input line, looked up in `by_id`, refused when it is not there
// ("Məhsul tapılmadı: " and the id) or when `seen` holds it already (the product's name and
// ": sənəddə iki dəfə var"); it goes into `seen`.
const Record& line_product(const ProductsById& by_id, const Record& item, Texts& seen);

// A figure of `name`'s line that the caller gave: a number or a text holding one, finite;
// refused with "<name>: <what> rəqəmlə yazılmalıdır" otherwise.
double line_number(const Record& v, const std::string& name, const char* what);

// A unit cost of `name`'s line, to 4 decimals, not below 0 and within the store's bound;
// `fallback` when the caller gave none (nothing or blank text).
double line_cost(const Record& given, const std::string& name, double fallback);

// The line of goods leaving stock `s` of `product` (a return, a write-off, goods sent to
// another shop): the item's quantity, above 0 and within the stock (refused with the
// product's name otherwise), at the item's unit cost when it gives one, else the product's.
Record out_line(const Record& item, const Record& product, double s);

// A quantity of `name`'s line, to 3 decimals: a number or a text holding one, finite and
// within the store's bound, so that a barcode typed into a quantity is refused. `what` names
// the figure in the refusal.
double line_quantity(const Record& v, const std::string& name, const char* what);

// The refusal that lists goods: `head`, the first 8 of `lines` one to a line, `tail`.
std::string goods_refusal(const std::string& head, const Texts& lines, const std::string& tail);

// The active products the items name, measured at `location` ("wh": the warehouse part,
// "store": the shop floor, empty: the whole stock). Ids the product list lacks are left out.
ProductsById products_of(const DataStore& store, const Record& items, const std::string& location = "");

// Every product by id as stored, archived ones included, read at the call.
ProductsById all_products(Database& db);

// The head checks of a return or write-off: a return needs an existing supplier (its name is
// given back), a write-off a reason in its note; refused with a ValidationError.
std::string checked_counterparty(DataStore& store, const std::string& kind,
                                 const Record& supplier_id, const Record& note);

// The head of a document as its writer gives it.
struct StockDocHead {
    std::string kind;
    Record supplier_id;    // kept on a return to a supplier only
    std::string supplier;  // the counterparty's name as shown
    Record doc_no;         // blank: the next number of the kind
    Record note;
    std::string user, username;
    Record created_at;  // null: now
};

// The number a new document of `kind` gets when its writer is given none.
std::string next_stock_doc_no(Database& db, const std::string& kind);

// Writes the document and its lines, and adds each line's `delta` to its product's stock,
// inside the caller's transaction (it neither begins nor commits one, nor reloads the
// products); gives the new id.
std::string insert_stock_doc(Database& db, const StockDocHead& head, const Records& rows,
                             double total);

// The products of a document's lines, in line order.
Texts line_product_ids(const Records& rows);

// Marks the stocktake `id` as taken at `location` ("store" or "wh"; empty: nothing) and, in
// the warehouse, adds each line's `delta` to the warehouse part too; inside the caller's
// transaction.
void place_count(Database& db, const std::string& id, const std::string& location,
                 const Records& rows);

}  // namespace varokan
