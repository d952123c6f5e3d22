// The product import as a store operation: the file named on this computer, or the bytes a
// LAN client sent kept in a private temporary file only while the import reads it. The
// documents' author is the store's acting user (on a server, the session's user), and
// replacing the catalogue is refused here for anyone who is no administrator.
#include <optional>

#include "store/data_store.h"
#include "store/errors.h"
#include "store/product_importer.h"
#include "store/sent_file.h"
#include "store/sale_discount_check.h"
#include "store/supplier_debt_import.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

std::string settled_stock_mode(bool stock_as_receipt, const Record& stock_mode) {
    const std::string given = stock_mode.is_string() ? trim(stock_mode.get<std::string>()) : "";
    if (!given.empty()) return given;
    return stock_as_receipt ? "receipt" : "none";
}

// The acting user when there is one; the names given only where nobody acts (a program of
// this computer with no session, such as the first setup).
Record author_of(const DataStore& store, const Record& user, const Record& username) {
    if (!trim(store.actor_username()).empty())
        return Record{{"user", store.actor_full_name()}, {"username", store.actor_username()}};
    return Record{{"user", text_of(user)}, {"username", text_of(username)}};
}

}  // namespace

Record DataStore::import_products_xlsx(const std::string& path, bool stock_as_receipt,
                                       const Record& user, const Record& username,
                                       const Record& stock_mode, bool replace, bool dry_run,
                                       const Bytes& data, const std::string& filename) {
    if (replace && !trim(actor_username()).empty() && !actor_is_admin(*this))
        throw PermissionError(IMPORT_REPLACE_REFUSED);
    std::optional<SentFile> sent;
    if (path.empty())
        sent.emplace(data.data, filename, SHEET_ENDINGS, NOT_A_SHEET_FILE);
    const std::string file = sent ? sent->path() : path;
    if (replace && dry_run) return plan_record(plan_products_replace(*this, file));
    return result_record(import_products(*this, file, settled_stock_mode(stock_as_receipt, stock_mode),
                                         replace, author_of(*this, user, username)));
}

}  // namespace varokan
