// The product spreadsheet import as a caller sees it: the dry run of the replacing import
// and the import itself, each for a signed-in user. Reading the sheet and writing goods,
// stock documents and the safety copy belong to an importer; the rights are checked here,
// for every importer alike: only an administrator may replace the catalogue, whatever
// window or computer the call comes from, and the documents' author is the signed-in user,
// never a name the caller passes.
//
// An importer is called on a worker thread while the window waits under its busy window:
// it uses a database connection of its own, or on a LAN client sends the file's bytes to
// its server with a time limit, and never touches the window's store object.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan {

// The two ways to import. "replace": only the file's goods remain, stock becomes the
// file's ("set"). "merge": goods and stock stay, the file's quantities are added through
// an opening-balance receipt ("receipt").
struct ProductImportChoice {
    std::string mode;        // "replace" or "merge"
    std::string stock_mode;  // "set" or "receipt"
    bool replace() const { return mode == "replace"; }
    bool operator==(const ProductImportChoice&) const = default;
};
inline const ProductImportChoice IMPORT_REPLACE{"replace", "set"};
inline const ProductImportChoice IMPORT_MERGE{"merge", "receipt"};

// What replacing the catalogue with a file would do; nothing is written to find it out.
struct ProductImportPlan {
    int in_file = 0;     // goods rows found in the file
    int to_delete = 0;   // goods not in the file and without documents
    int to_archive = 0;  // goods not in the file with sales, receipts or other documents
    Texts delete_names, archive_names;  // the first ten of each group
};

// What an import did. The fields an importer may leave out are empty.
struct ProductImportResult {
    int created = 0, updated = 0;
    int skipped = 0;           // empty rows
    std::optional<int> plu;    // goods whose scale PLU code was written
    int receipt_lines = 0;     // lines of the opening-balance receipt
    std::optional<int> debts;  // suppliers whose opening debt was written
    int inventory_lines = 0;   // goods whose stock the stocktake changed
    std::optional<int> deleted, archived;
    Texts errors;  // one Azerbaijani text per problem row; such rows do not stop the import
};

// The plan and the result as the import operation returns them, and back: a plan's keys
// "in_file", "delete", "archive", "delete_names", "archive_names"; a result's counters
// under their field names (the optional ones only when given) and "errors".
Record plan_record(const ProductImportPlan& plan);
ProductImportPlan plan_of_record(const Record& r);
Record result_record(const ProductImportResult& result);
ProductImportResult result_of_record(const Record& r);

// The component that reads the file's kind of spreadsheet is missing; the text names it.
class ImportComponentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    static constexpr const char* kind() { return "ImportError"; }
};

class ProductImporter {
  public:
    virtual ~ProductImporter() = default;

    // Why importing cannot be had here, in Azerbaijani for the user; none when it can.
    virtual std::optional<std::string> unavailable() const { return std::nullopt; }

    // The dry run of replacing the catalogue with the file at `path`: writes nothing.
    // Refused with PermissionError unless `user` (the signed-in user's record) is an
    // administrator; the file's failures as in `import_file`.
    ProductImportPlan plan_replace(const std::string& path, const Record& user);
    // Imports the file at `path` in the way `choice` says, written on behalf of `user`
    // (its `full_name` and `username`). Refused with PermissionError when `choice` replaces
    // and `user` is no administrator, with ValidationError for a way that is neither of the
    // two. Fails with ImportComponentError when the reader of the file's kind is missing
    // and with ValidationError (an Azerbaijani text) for an empty, damaged or nameless file.
    ProductImportResult import_file(const std::string& path, const ProductImportChoice& choice,
                                    const Record& user);

  protected:
    // The same once the rights are checked; `author` is {"user": full name, "username"}.
    virtual ProductImportPlan _plan_replace(const std::string& path) = 0;
    virtual ProductImportResult _import_file(const std::string& path,
                                             const ProductImportChoice& choice,
                                             const Record& author) = 0;
};

// The importer of a store reached through its operations (a LAN client store): the file's
// bytes travel with the call, and the server checks the rights for its session's user.
class StoreProductImporter final : public ProductImporter {
  public:
    explicit StoreProductImporter(StoreInterface& store) : store_(store) {}

  protected:
    ProductImportPlan _plan_replace(const std::string& path) override;
    ProductImportResult _import_file(const std::string& path, const ProductImportChoice& choice,
                                     const Record& author) override;

  private:
    StoreInterface& store_;
};

// The text of the refusal to replace the catalogue for a user who is no administrator.
inline constexpr const char* IMPORT_REPLACE_REFUSED =
    "Köhnə malları silib Excel-dəkiləri yükləmək yalnız administratora icazəlidir.";
// The text of the refusal to write the suppliers' opening debts of a workbook's debt sheet
// for a user who is no administrator.
inline constexpr const char* IMPORT_DEBTS_REFUSED =
    "Firmaların ilkin borcunu (borc vərəqi) yazmaq yalnız administratora icazəlidir. "
    "Borc vərəqini fayldan çıxarın və ya idxalı administrator etsin.";

}  // namespace varokan
