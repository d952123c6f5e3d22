// The store's area helpers that tests check on their own, reached from here rather than
// through public members of the store.
//
// Threads: window thread only, as the store they work on.
#pragma once

#include <string>
#include <unordered_map>

#include "store/data_store.h"

namespace varokan {

struct DataStoreInternals {
    static std::unordered_map<std::string, Record> all_products_by_id(DataStore& s) {
        return s._all_products_by_id();
    }
    static std::string img_dir(DataStore& s) { return s._img_dir(); }
    static bool product_has_history(DataStore& s, const std::string& pid) {
        return s._product_has_history(pid);
    }
    static std::string norm_phone(const Record& phone) { return DataStore::_norm_phone(phone); }
    static Record bday_sent(DataStore& s) { return s._bday_sent(); }
    static int64_t active_admins(DataStore& s, const Record& exclude = nullptr) {
        return s._active_admins(exclude);
    }
    static Record user_terminals(DataStore& s) { return s._user_terminals(); }
    static std::string backup_name(DataStore& s, const std::string& when_iso, bool force = false) {
        return s._backup_name(when_iso, force);
    }
    static void prune_backups(DataStore& s, const std::string& folder, int days = 7) {
        s._prune_backups(folder, days);
    }
    static double kept_seller_bonus(DataStore& s, const Record& sale, const Record& kept,
                                    double total, double ratio) {
        return s._kept_seller_bonus(sale, kept, total, ratio);
    }
    static Record row_to_shift(DataStore& s, const Record& row) { return s._row_to_shift(row); }
    static Records visit_rows(DataStore& s) { return s._visit_rows(); }
};

}  // namespace varokan
