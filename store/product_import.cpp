/*
 * Puts one gate in front of every product import: the public calls check the way of importing and
 * the user's rights, then pass control to the importer's protected step. For an importer that
 * works through a store, both steps call the same store operation and turn the record it answers
 * into a plan or a result. The conversions in the other direction build such records, and each
 * pair must agree on its keys, because a key that is missing on reading becomes zero, empty or no
 * value instead of an error.
 */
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

// The rights come before the path is used, so a refused user learns nothing about the file.
ProductImportPlan ProductImporter::plan_replace(const std::string& path, const Record& user) {
    check_replace(user);
    return _plan_replace(path);
}

ProductImportResult ProductImporter::import_file(const std::string& path,
                                                 const ProductImportChoice& choice,
                                                 const Record& user) {
    // Both members are compared, so a mixed choice such as "replace" with "receipt" is refused
    // too, and the steps below can rely on replace() alone.
    if (choice != IMPORT_REPLACE && choice != IMPORT_MERGE)
        throw ValidationError("Bilinməyən idxal rejimi.");
    if (choice.replace()) check_replace(user);
    // Only these two texts are passed on; the importer's step does not receive the user record and
    // cannot judge rights by it.
    const Record author{{"user", text_of(member(user, "full_name"))},
                        {"username", text_of(member(user, "username"))}};
    return _import_file(path, choice, author);
}

}  // namespace varokan

namespace varokan {

namespace {

// A missing or non-numeric value counts as 0, which suits counters that every import fills.
int count_in(const Record& r, const char* key) {
    const Record& v = member(r, key);
    return v.is_number() ? v.get<int>() : 0;
}

// Keeps "not given" apart from a given 0, which count_in cannot do.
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

// The counters `to_delete` and `to_archive` travel under the shorter keys "delete" and "archive";
// plan_of_record must read the same ones.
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

namespace {

// The result's counters under their keys: those every import fills, then those it may
// leave out.
const std::pair<const char*, int ProductImportResult::*> RESULT_COUNTS[] = {
    {"created", &ProductImportResult::created},
    {"updated", &ProductImportResult::updated},
    {"skipped", &ProductImportResult::skipped},
    {"receipt_lines", &ProductImportResult::receipt_lines},
    {"inventory_lines", &ProductImportResult::inventory_lines}};
// A table of its own because the member type differs. A new optional counter added here is both
// written and read, since both conversions loop over it.
const std::pair<const char*, std::optional<int> ProductImportResult::*> RESULT_MAYBE[] = {
    {"deleted", &ProductImportResult::deleted},
    {"archived", &ProductImportResult::archived},
    {"plu", &ProductImportResult::plu},
    {"debts", &ProductImportResult::debts}};

}  // namespace

Record result_record(const ProductImportResult& result) {
    Record r{{"errors", result.errors}};
    for (const auto& [key, field] : RESULT_COUNTS) r[key] = result.*field;
    // An empty counter gets no key, so it comes back empty; `deleted` of 0 is written and comes
    // back as 0.
    for (const auto& [key, field] : RESULT_MAYBE)
        if (result.*field) r[key] = *(result.*field);
    return r;
}

ProductImportResult result_of_record(const Record& r) {
    ProductImportResult result;
    result.errors = texts_in(r, "errors");
    for (const auto& [key, field] : RESULT_COUNTS) result.*field = count_in(r, key);
    for (const auto& [key, field] : RESULT_MAYBE) result.*field = maybe_count(r, key);
    return result;
}

// The store call reads the file here and sends its bytes; the server names the author from
// its session and decides the rights, so `author` is not sent.
ProductImportPlan StoreProductImporter::_plan_replace(const std::string& path) {
    // Differs from a replacing import only in the last argument, true here and false there, so the
    // plan is reckoned with the same settings the import will use.
    return plan_of_record(
        store_.import_products_xlsx(path, false, "", "", IMPORT_REPLACE.stock_mode, true, true));
}

ProductImportResult StoreProductImporter::_import_file(const std::string& path,
                                                       const ProductImportChoice& choice,
                                                       const Record&) {
    // import_file has already limited `choice` to the two known pairs, so the stock mode and the
    // replace flag sent here agree.
    return result_of_record(store_.import_products_xlsx(path, false, "", "", choice.stock_mode,
                                                        choice.replace(), false));
}

}  // namespace varokan
