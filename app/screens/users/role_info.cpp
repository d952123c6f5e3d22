// The role cards' description line.
#include "app/screens/users/role_info.h"

#include <algorithm>

#include "app/edition.h"
#include "store/roles.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

constexpr size_t SHOWN_TITLES = 6;

// The role's sections: its own stored list when it holds anything, else the base role's
// standard row, else none.
Texts sections_of(const Edition& edition, const Record& stored, const std::string& base) {
    // An empty stored list counts as none here, so the base role's row is used.
    if (stored.is_array() && !stored.empty()) {
        Texts out;
        for (const Record& view : stored) out.push_back(text_of(view));
        return out;
    }
    const Texts* row = lookup(edition.ROLE_VIEWS, base);
    return row ? *row : Texts{};
}

// Eight titles give the first six and " və daha 2"; exactly six give no tail, and none gives an
// empty line.
std::string titles_line(const Texts& titles) {
    std::string line;
    for (size_t i = 0; i < titles.size() && i < SHOWN_TITLES; ++i)
        line += (i ? ", " : "") + titles[i];
    if (titles.size() > SHOWN_TITLES)
        line += " və daha " + std::to_string(titles.size() - SHOWN_TITLES);
    return line;
}

}  // namespace

// No role is in `always`, so a stored section list displaces the fixed text for every role.
RoleDescriptions retail_role_descriptions() { return {&ROLE_INFO(), {}}; }

std::string _role_info(StoreInterface& store, const Edition& edition,
                       const RoleDescriptions& described, const std::string& role) {
    const Record stored = store.role_views(role);
    // Null means the sections were never set; an empty stored list is not null, so it goes on to
    // the titles.
    if (described.texts)
        if (const std::string* text = lookup(*described.texts, role))
            if (stored.is_null() || contains(described.always, role)) return *text;
    const std::string base = text_of(store.role_base(role));
    const Texts sections = sections_of(edition, stored, base);
    Texts titles;
    // Walking the Admin row gives one order whatever the stored list's own, and leaves out
    // sections the row lacks, which are then not counted in the tail either.
    if (const Texts* order = lookup(edition.ROLE_VIEWS, "Admin"))
        for (const std::string& view : *order)
            if (contains(sections, view)) titles.push_back(edition.view_title(view));
    const bool base_role = std::find(ROLES.begin(), ROLES.end(), role) != ROLES.end();
    return (base_role ? "" : base + " hüquqları • ") + titles_line(titles);
}

}  // namespace varokan::app
