// Suppliers of the goods receiving: adding, changing and reading supplier records, finding a
// supplier by name and the supplier names recently used on receipts.
//
// Two suppliers never share a name in any letter case (store/supplier_lookup.h). A refused name
// is returned as a message and writes nothing.
#include <string>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/row_limit.h"
#include "store/supplier_lookup.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

constexpr size_t SUPPLIER_NAME_MIN_CHARS = 2;
const char* const SUPPLIER_NAME_TOO_SHORT = "Firmanın adı ən azı 2 simvol olmalıdır";

std::string trimmed(const Record& v) { return trim(text_of(v)); }

}  // namespace

Record DataStore::add_supplier(const Record& name, const Record& phone, const Record& address,
                               const Record& note) {
    const std::string wanted = trimmed(name);
    if (char_count(wanted) < SUPPLIER_NAME_MIN_CHARS) return Record::array({nullptr, SUPPLIER_NAME_TOO_SHORT});
    if (!supplier_id_named(conn(), wanted).is_null())
        return Record::array({nullptr, "Bu adda firma artıq var"});
    const std::string id = uid();
    conn().transaction([&] {
        conn().run(
            "INSERT INTO suppliers(id, name, phone, address, note, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {id, wanted, trimmed(phone), trimmed(address), trimmed(note), iso_micro(now())});
    });
    return Record::array({id, nullptr});
}

// A rename also rewrites the supplier's name on all its goods receipts, cancelled ones too,
// so that they show the current name.
Record DataStore::update_supplier(const Record& sid, const Record& name, const Record& phone,
                                  const Record& address, const Record& note, const Record& active) {
    const std::string wanted = trimmed(name);
    if (char_count(wanted) < SUPPLIER_NAME_MIN_CHARS) return SUPPLIER_NAME_TOO_SHORT;
    const std::string id = text_of(sid);
    if (get_supplier(id).is_null()) return "Firma tapılmadı";
    if (!supplier_id_named(conn(), wanted, id).is_null()) return "Bu adda başqa firma var";
    conn().transaction([&] {
        conn().run(
            "UPDATE suppliers SET name = ?, phone = ?, address = ?, note = ?, active = ? "
            "WHERE id = ?",
            {wanted, trimmed(phone), trimmed(address), trimmed(note), truth_of(active) ? 1 : 0,
             id});
        conn().run("UPDATE receipts SET supplier = ? WHERE supplier_id = ?", {wanted, id});
    });
    return nullptr;
}

Record DataStore::get_supplier(const Record& sid) {
    if (sid.is_null()) return nullptr;
    return conn().query_one("SELECT * FROM suppliers WHERE id = ?", {text_of(sid)});
}

Record DataStore::_supplier_id_by_name(const Record& name) {
    const std::string wanted = trimmed(name);
    const Record found = supplier_id_named(conn(), wanted);
    if (!found.is_null()) return found;
    return add_supplier(wanted, "", "", "")[0];
}

// Each name placed by the newest receipt that carries it.
Record DataStore::supplier_names(const Record& limit) {
    return Record(
        conn().column("SELECT supplier FROM receipts WHERE supplier IS NOT NULL AND supplier <> '' "
                      "GROUP BY supplier ORDER BY MAX(created_at) DESC LIMIT ?",
                      {row_limit(limit)}));
}

}  // namespace varokan
