// Finding a supplier by its name. Names are one supplier's when they are equal after the
// program's full lower-casing with the dot that "İ" leaves over its "i" dropped, so "ƏLİ",
// "Əli" and "əli" all name one supplier; the database's own lower() folds ASCII letters only.
//
// Threads: `supplier_name_key` on any thread; `supplier_id_named` on the thread that owns the
// connection given.
#pragma once

#include <string>

#include "store/database.h"
#include "store/record.h"

namespace varokan {

// The key two names of one supplier share.
std::string supplier_name_key(const std::string& name);

// The id of a supplier whose name has the key of `name`, other than `except`; null when none.
Record supplier_id_named(Database& db, const std::string& name, const std::string& except = {});

}  // namespace varokan
