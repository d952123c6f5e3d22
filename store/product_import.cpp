#include "store/product_import.h"

#include "store/dispatch.h"
#include "store/errors.h"
#include "store/store_interface.h"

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

namespace varokan {

namespace {

int count_in(const Record& r, const char* key) {
    const Record& v = member(r, key);
    return v.is_number() ? v.get<int>() : 0;
}

std::optional<int> maybe_count(const Record& r, const char* key) {
    const Record& v = member(r, key);
    if (!v.is_number()) return std::nullopt;
    return v.get<int>();
}

Texts texts_in(const Record& r, const char* key) {
    Texts out;
    const Record& v = member(r, key);
    if (v.is_array())
        for (const Record& t : v) out.push_back(text_of(t));
    return out;
}

}  // namespace

Record plan_record(const ProductImportPlan& plan) {
    return Record{{"in_file", plan.in_file},
                  {"delete", plan.to_delete},
                  {"archive", plan.to_archive},
                  {"delete_names", plan.delete_names},
                  {"archive_names", plan.archive_names}};
}

ProductImportPlan plan_of_record(const Record& r) {
    ProductImportPlan plan;
    plan.in_file = count_in(r, "in_file");
    plan.to_delete = count_in(r, "delete");
    plan.to_archive = count_in(r, "archive");
    plan.delete_names = texts_in(r, "delete_names");
    plan.archive_names = texts_in(r, "archive_names");
    return plan;
}

Record result_record(const ProductImportResult& result) {
    Record r{{"created", result.created},
             {"updated", result.updated},
             {"skipped", result.skipped},
             {"errors", result.errors},
             {"receipt_lines", result.receipt_lines},
             {"inventory_lines", result.inventory_lines}};
    const std::pair<const char*, const std::optional<int>*> optional[] = {
        {"deleted", &result.deleted}, {"archived", &result.archived},
        {"plu", &result.plu}, {"debts", &result.debts}};
    for (const auto& [key, value] : optional)
        if (*value) r[key] = **value;
    return r;
}

ProductImportResult result_of_record(const Record& r) {
    ProductImportResult result;
    result.created = count_in(r, "created");
    result.updated = count_in(r, "updated");
    result.skipped = count_in(r, "skipped");
    result.errors = texts_in(r, "errors");
    result.receipt_lines = count_in(r, "receipt_lines");
    result.inventory_lines = count_in(r, "inventory_lines");
    result.deleted = maybe_count(r, "deleted");
    result.archived = maybe_count(r, "archived");
    result.plu = maybe_count(r, "plu");
    result.debts = maybe_count(r, "debts");
    return result;
}

// The store call reads the file here and sends its bytes; the server names the author from
// its session and decides the rights, so `author` is not sent.
ProductImportPlan StoreProductImporter::_plan_replace(const std::string& path) {
    return plan_of_record(
        store_.import_products_xlsx(path, false, "", "", IMPORT_REPLACE.stock_mode, true, true));
}

ProductImportResult StoreProductImporter::_import_file(const std::string& path,
                                                       const ProductImportChoice& choice,
                                                       const Record&) {
    return result_of_record(store_.import_products_xlsx(path, false, "", "", choice.stock_mode,
                                                        choice.replace(), false));
}

}  // namespace varokan
