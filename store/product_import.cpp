#include "store/product_import.h"

#include "store/dispatch.h"
#include "store/errors.h"

namespace varokan {

namespace {

// Only administrators replace the catalogue: it deletes and archives goods.
void check_replace(const Record& user) {
    if (!caller_of_login(user).is_admin()) throw PermissionError(IMPORT_REPLACE_REFUSED);
}

}  // namespace

ProductImportPlan ProductImporter::plan_replace(const std::string& path, const Record& user) {
    check_replace(user);
    return _plan_replace(path);
}

ProductImportResult ProductImporter::import_file(const std::string& path,
                                                 const ProductImportChoice& choice,
                                                 const Record& user) {
    if (choice != IMPORT_REPLACE && choice != IMPORT_MERGE)
        throw ValidationError("Bilinməyən idxal rejimi.");
    if (choice.replace()) check_replace(user);
    const Record author{{"user", text_of(member(user, "full_name"))},
                        {"username", text_of(member(user, "username"))}};
    return _import_file(path, choice, author);
}

}  // namespace varokan
