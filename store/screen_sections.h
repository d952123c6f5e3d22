// The screen sections of each base role and the sections a user of the shop may open, as the
// window's navigation decides them, so that an operation the screens of one section call can be
// held to the users who may open that section wherever the call comes from.
//
// Threads: the tables on any thread; `user_sections` and `may_open_section` read the store:
// window thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan {

class DataStore;

// Base role -> its default sections in the role's own order. The administrator's row is also
// the order in which a custom role's sections are taken.
using RoleSections = std::vector<std::pair<std::string, Texts>>;

// The retail editions' table (market and clothing) and the restaurant's.
const RoleSections& RETAIL_ROLE_SECTIONS();
const RoleSections& RESTAURANT_ROLE_SECTIONS();
// The table of the edition `mode` names ("restoran": the restaurant's; any other: retail).
const RoleSections& role_sections_of_mode(const std::string& mode);

// The sections that a custom role built on another base role than Admin never receives.
extern const Texts ADMIN_ONLY_SECTIONS;

// The text items of `list` in their order; anything else, or a value that is no list, gives
// none (a stored list of sections or rights).
Texts text_items(const Record& list);

// The sections of a user whose base role is `base` (not the service login, whose row is
// taken whole): with a list of the role's own (`custom`, an array) that list in the
// administrator's row order, less `hidden` and, below Admin, the administrators' own sections
// (an administrator keeps users and settings); without one the base role's row less `hidden`.
// A list that comes out empty is the till alone. The window's navigation and the LAN server
// both decide by it.
Texts role_sections(const RoleSections& table, const std::string& base, const Record& custom,
                    const Texts& hidden);

// The sections `username` may open on `store`, before the gift-card and warehouse switches are
// applied: the service login its whole row; a role with a list of its own (custom, or a base
// role the shop has given one) that list in the administrator's row order, less the sections
// the service page switched off and, below Admin, the administrators' own; other roles their
// base role's default row less the switched-off sections. A list that comes out empty is the
// till alone. An unknown or empty name has none.
Texts user_sections(DataStore& store, const std::string& username);

// Whether `section` is among `user_sections`.
bool may_open_section(DataStore& store, const std::string& username, const std::string& section);

}  // namespace varokan
