/*
 * Compares a patch with the stored product and throws at the first change the acting user may not
 * make. One table holds, for each guarded field, how its values are compared, which right opens
 * it, whether administrators need that right and the refusal text. The check walks the table in
 * order and looks up rights only for a field that really changed. It stores nothing, so it has to
 * run before the patch is written.
 */
#include "store/product_locks.h"

#include <cmath>
#include <string>

#include "store/data_store.h"
#include "store/errors.h"
#include "store/roles.h"
#include "store/sale_discount_check.h"
#include "store/text_fold.h"

namespace varokan {

const char* const COST_LOCKED = "Maya dəyərini yalnız administrator dəyişə bilər";
const char* const PRICE_LOCKED = "Qiyməti və ölçü vahidini dəyişmək üçün icazəniz yoxdur";
const char* const DISCOUNT_LOCKED = "«Endirimdə iştirak edir» seçimini dəyişmək üçün icazəniz yoxdur";

namespace {

enum class Kind { Money, Text, Flag };

struct Lock {
    const char* field;
    Kind kind;
    const char* right;  // nullptr: administrators only
    bool admins_exempt;
    const char* refusal;
};

const Lock LOCKS[] = {
    {"cost", Kind::Money, nullptr, true, COST_LOCKED},
    {"price", Kind::Money, "product_edit", true, PRICE_LOCKED},
    {"wholesale_price", Kind::Money, "product_edit", true, PRICE_LOCKED},
    {"unit", Kind::Text, "product_edit", true, PRICE_LOCKED},
    {"discount_eligible", Kind::Flag, "discount_edit", false, DISCOUNT_LOCKED},
};

// Money within 1e-9 counts as equal, and so do texts that differ only in outer spaces, so a value
// that was merely reformatted is no change.
bool differs(Kind kind, const Record& old, const Record& now) {
    switch (kind) {
        case Kind::Money:
            return std::fabs(number_of(old) - number_of(now)) > 1e-9;
        case Kind::Text:
            return trim(text_of(old)) != trim(text_of(now));
        case Kind::Flag:
            return truth_of(old) != truth_of(now);
    }
    // Reached only by a kind without a case above; calling it changed keeps the lock in force.
    return true;
}

bool holds_right(DataStore& store, const std::string& who, const char* right) {
    for (const Record& key : store.user_perms(who))
        if (text_of(key) == right) return true;
    return false;
}

bool may_change(DataStore& store, const Lock& lock, bool admin) {
    if (admin && lock.admins_exempt) return true;
    // The null test must come first: a lock without a right refuses here, before the null pointer
    // could be compared with a string.
    return lock.right && holds_right(store, store.actor_username(), lock.right);
}

}  // namespace

void check_product_locks(DataStore& store, const Record& stored, const Record& patch) {
    if (!patch.is_object() || trim(store.actor_username()).empty()) return;
    const bool admin = actor_is_admin(store);
    for (const Lock& lock : LOCKS) {
        if (!patch.contains(lock.field)) continue;
        if (!differs(lock.kind, member(stored, lock.field), patch[lock.field])) continue;
        if (!may_change(store, lock, admin)) throw PermissionError(lock.refusal);
    }
}

}  // namespace varokan
