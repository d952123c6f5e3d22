#include "store/supplier_lookup.h"

#include "store/text_fold.h"

namespace varokan {
namespace {

// "i" followed by the combining dot above, as the full lower-casing writes "İ".
const std::string DOTTED_I = "i\xCC\x87";

}  // namespace

std::string supplier_name_key(const std::string& name) {
    std::string key = pylower(name);
    for (size_t at = key.find(DOTTED_I); at != std::string::npos; at = key.find(DOTTED_I, at + 1))
        key.replace(at, DOTTED_I.size(), "i");
    return key;
}

Record supplier_id_named(Database& db, const std::string& name, const std::string& except) {
    return db.scalar(
        "SELECT id FROM suppliers WHERE replace(pylower(name), ?, 'i') = ? AND id <> ? LIMIT 1",
        {DOTTED_I, supplier_name_key(name), except});
}

}  // namespace varokan
