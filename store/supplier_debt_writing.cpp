// Writing a supplier debt import: the file read (from this computer, or from the bytes a LAN
// client sent, store/import_sheet.h), the plan made, and the whole plan written in one
// transaction, so that a failure leaves nothing written.
#include <map>

#include "store/data_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/import_sheet.h"
#include "store/supplier_debt_import.h"
#include "store/supplier_lookup.h"
#include "store/text_fold.h"

namespace varokan {

Record DataStore::import_supplier_debts(const std::string& path, const Record& user,
                                        const Record& username, bool with_debts,
                                        const Bytes& data, const std::string& filename) {
    return _import_supplier_rows(import_sheet_rows(path, data.data, filename, SheetPick::First),
                                 user, username, with_debts);
}

Record DataStore::_import_supplier_rows(const std::vector<SheetRow>& rows, const Record& user,
                                        const Record& username, bool with_debts) {
    const DebtImportPlan plan = plan_supplier_debt_import(rows, with_debts);
    conn().transaction([&] {
        std::map<std::string, Record> ids;  // supplier_name_key -> id
        for (const Record& s : conn().query("SELECT id, name FROM suppliers ORDER BY created_at"))
            ids.emplace(supplier_name_key(text_of(s["name"])), s["id"]);
        for (const DebtImportRow& row : plan.rows) {
            Record& id = ids[supplier_name_key(row.name)];
            if (id.is_null()) {
                const Record made = add_supplier(row.name, "", "", "");
                if (made[0].is_null()) throw ValidationError(row.name + ": " + text_of(made[1]));
                id = made[0];
            }
            if (with_debts) add_supplier_opening_debt(id, row.amount, user, username);
        }
    });
    return debt_import_result(plan);
}

}  // namespace varokan
