// Writing a customer import: each planned row finds its customer (by phone, else by name in
// any letter case) or adds one, and its debt becomes the customer's opening debt, which
// touches neither the cash drawer nor a shift. Each row is written in a scope of its own
// inside one transaction: a row the store refuses is undone alone and listed with the
// refusal, and the rest go on.
#include <cmath>

#include "store/customer_import.h"
#include "store/customer_opening_debt.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/import_sheet.h"
#include "store/money.h"
#include "store/roles.h"
#include "store/supplier_lookup.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

constexpr double ZERO_DEBT = 0.004;

struct Tally {
    int created = 0, updated = 0, wholesale = 0, debts = 0;
    double debt_total = 0;
    std::vector<std::string> errors;
};

// The customer the row names: the one with its phone, else the first with its name.
Record existing_customer(Database& db, const CustomerImportRow& row) {
    if (!row.phone.empty()) {
        const Record by_phone = db.query_one("SELECT id, phone FROM customers WHERE phone = ?", {row.phone});
        if (!by_phone.is_null()) return by_phone;
    }
    return db.query_one(
        "SELECT id, phone FROM customers WHERE replace(pylower(name), ?, 'i') = ? "
        "ORDER BY active DESC, created_at LIMIT 1",
        {"i\xCC\x87", supplier_name_key(row.name)});
}

// The debts of a plan replace opening debts, which only an administrator sets.
void check_debts_allowed(DataStore& store, const CustomerImportPlan& plan) {
    if (!plan_carries_debts(plan)) return;
    try {
        check_admin_actor(store);
    } catch (const PermissionError&) {
        throw PermissionError(DEBTS_ADMIN_ONLY);
    }
}

}  // namespace

Record DataStore::import_customers_xlsx(const std::string& path, const Bytes& data,
                                        const std::string& filename) {
    return _import_customer_rows(import_sheet_rows(path, data.data, filename, SheetPick::Fullest));
}

Record DataStore::import_customer_rows(const Record& rows, const Record& errors) {
    return _write_customer_import(customer_import_plan_of(rows, errors));
}

Record DataStore::_import_customer_rows(const std::vector<SheetRow>& rows) {
    return _write_customer_import(plan_customer_import(rows));
}

Record DataStore::_write_customer_import(const CustomerImportPlan& plan) {
    // Before anything is written: a refused file leaves its customers as they were too.
    check_debts_allowed(*this, plan);
    const auto [user, username] = acting_user("", "");
    Tally t;
    t.errors = plan.errors;
    conn().transaction([&] {
        for (const CustomerImportRow& row : plan.rows) {
            try {
                bool created = false;
                conn().transaction([&] {
                    const Record found = existing_customer(conn(), row);
                    Record cid;
                    const Record wholesale = row.has_group ? Record(row.wholesale ? 1 : 0) : Record();
                    if (found.is_null()) {
                        cid = add_customer(row.name, row.phone, "", row.wholesale ? 1 : 0);
                        created = true;
                    } else {
                        cid = found["id"];
                        const std::string phone = row.phone.empty() ? text_of(found["phone"]) : row.phone;
                        update_customer(cid, row.name, phone, nullptr, wholesale);
                    }
                    if (row.debt) write_customer_opening_debt(*this, cid, money(*row.debt), OPENING_NOTE, user, username);
                });
                ++(created ? t.created : t.updated);
                if (row.wholesale) ++t.wholesale;
                if (row.debt && std::fabs(money(*row.debt)) > ZERO_DEBT) {
                    ++t.debts;
                    t.debt_total = money(t.debt_total + money(*row.debt));
                }
            } catch (const std::exception& e) {
                t.errors.push_back(customer_row_error(row.line, row.name, e.what()));
            }
        }
    });
    if (t.created + t.updated == 0 && t.errors.empty()) throw ValidationError(NO_CUSTOMERS);
    audit("Müştərilər Exceldən", "yeni " + std::to_string(t.created) + ", yenilənib " +
                                     std::to_string(t.updated) + ", topdan " +
                                     std::to_string(t.wholesale));
    Record errors = Record::array();
    for (const std::string& e : t.errors) errors.push_back(e);
    return Record{{"created", t.created}, {"updated", t.updated}, {"wholesale", t.wholesale},
                  {"debts", t.debts},     {"debt_total", t.debt_total}, {"errors", errors}};
}

}  // namespace varokan
