// Suppliers of the goods receiving: reading one supplier record.
#include "store/data_store.h"

namespace varokan {

Record DataStore::get_supplier(const Record& sid) {
    if (sid.is_null()) return nullptr;
    return conn().query_one("SELECT * FROM suppliers WHERE id = ?", {text_of(sid)});
}

}  // namespace varokan
