// The product import on a store of this computer: a workbook's rows matched to goods by
// barcode (then by name), created or updated with their checks and row messages, stock
// brought in by an opening receipt or made equal to the file's, suppliers' opening debts
// from the debt sheet, and the replacing import that keeps only the file's goods.
//
// The whole import is one transaction: a failure anywhere leaves the database as it was.
// Each row is a savepoint inside it, so a row refused by a check leaves nothing of itself
// (not even bringing its product back from the archive) and the import goes on.
//
// Threads: `plan_products_replace` and `import_products` on the thread that owns `store`; a
// LocalProductImporter opens a store of its own on its worker thread and never touches the
// window's store.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "store/data_store.h"
#include "store/product_import.h"

namespace varokan {

// The dry run of the replacing import on `store`: writes nothing.
ProductImportPlan plan_products_replace(DataStore& store, const std::string& path);
// Imports the file at `path` into `store`. `stock_mode` "receipt" or "set" (else stock is
// not touched); `replace` keeps only the file's goods, after a safety copy of the database
// in the backup folder. Documents carry the author's "user" and "username". Raises
// ValidationError for an empty or nameless file, the reader's errors unchanged, and any
// database error (with nothing written).
ProductImportResult import_products(DataStore& store, const std::string& path,
                                    const std::string& stock_mode, bool replace,
                                    const Record& author);

// The importer of the program on a database file of this computer: every call opens a
// store of its own on that file, so it runs on any worker thread.
class LocalProductImporter final : public ProductImporter {
  public:
    LocalProductImporter(std::string mode, std::string db_path)
        : mode_(std::move(mode)), db_path_(std::move(db_path)) {}

  protected:
    ProductImportPlan _plan_replace(const std::string& path) override;
    ProductImportResult _import_file(const std::string& path, const ProductImportChoice& choice,
                                     const Record& author) override;

  private:
    std::string mode_, db_path_;
};

}  // namespace varokan
