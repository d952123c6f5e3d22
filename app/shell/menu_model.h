// The menu every shell shows: the edition's menu sections kept to the screens the
// signed-in user may open, each label split into icon and title (app/shell/menu_model.cpp).
#pragma once

#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "store/record.h"

namespace varokan::app {

struct MenuEntry {
    std::string view, icon, title;
    bool operator==(const MenuEntry&) const = default;
};

struct MenuSection {
    std::string title;
    std::vector<MenuEntry> entries;  // never empty
    bool operator==(const MenuSection&) const = default;
};

// The sections of `sections` kept to the views of `allowed`, in table order; sections left
// empty are dropped.
std::vector<MenuSection> menu_sections(const std::vector<NavSection>& sections,
                                       const Texts& allowed);

}  // namespace varokan::app
