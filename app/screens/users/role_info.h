// The one-line description of a role that each role card of the users screen shows: the
// edition's fixed text for a described role whose sections were never set, else the titles of
// the role's visible sections (its own list, or its base role's standard), prefixed by the
// base role's name for a custom role.
//
// Reads the store afresh on every call. Window thread only (the store's thread).
#pragma once

#include <string>

#include "app/fixed_tables/tables.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

struct Edition;

// The fixed descriptions an edition gives and the roles that keep theirs even once their
// sections were set (the restaurant's waiter).
struct RoleDescriptions {
    const TextTable* texts = nullptr;
    Texts always;
};

// The retail window's descriptions (ROLE_INFO).
RoleDescriptions retail_role_descriptions();

// At most six section titles, in the order of the edition's Admin row, joined by ", ", then
// " və daha N" for the titles beyond the sixth. One line, no line breaks.
std::string _role_info(StoreInterface& store, const Edition& edition,
                       const RoleDescriptions& described, const std::string& role);

}  // namespace varokan::app
