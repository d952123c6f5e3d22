// The side menu's screen list: the allowed screens in their menu groups, one button with
// a line icon per screen, the open screen marked in the accent colour.
#include <algorithm>

#include "app/main_window.h"
#include "app/shell/side_menu.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {

void SideMenu::_side_screen_list(const std::string& accent, const Texts& allowed) {
    auto* list = w_.sidebar->make<ui::ScrollableFrame>(
        Record{{"fg_color", "transparent"}, {"corner_radius", 0}, {"border_width", 0}});
    list->pack(
        Record{{"fill", "both"}, {"expand", true}, {"padx", 2}, {"pady", Record::array({0, 4})}});
    w_.nav_buttons.clear();
    w_._nav_imgs.clear();
    w_._nav_group = std::nullopt;
    const std::string muted = w_._muted();
    for (const NavSection& group : w_.edition().NAV_SECTIONS) {
        std::vector<const NavEntry*> shown;
        for (const NavEntry& row : group.entries)
            if (std::find(allowed.begin(), allowed.end(), row.view) != allowed.end())
                shown.push_back(&row);
        if (shown.empty()) continue;
        list->make<ui::Label>(Record{{"text", group.key},
                                     {"font", Record{{"size", 10}, {"weight", "bold"}}},
                                     {"text_color", muted},
                                     {"anchor", "w"},
                                     {"height", 18}})
            ->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({10, 2})}});
        for (const NavEntry* row : shown) {
            ui::ThemedImage plain = w_.icons()._nav_icon(row->view, muted),
                            lit = w_.icons()._nav_icon(row->view, accent);
            // With a picture the emoji goes; without one the whole label stays.
            Record look{{"text", plain ? split_nav_label(row->label).second : row->label},
                        {"anchor", "w"},
                        {"font", Record{{"size", 13}}},
                        {"height", 34},
                        {"corner_radius", 9},
                        {"fg_color", "transparent"},
                        {"hover_color", w_._card()},
                        {"text_color", w_._text()},
                        {"compound", "left"}};
            if (plain) look["image"] = plain.option_for(*list);
            const std::string view = row->view;
            auto* button = list->make<ui::Button>(look, [this, view] { w_._navigate(view); });
            w_._nav_imgs[view] = {plain, lit};
            button->pack(Record{{"fill", "x"}, {"padx", 8}, {"pady", 1}});
            w_.nav_buttons[view] = button;
        }
    }
    list->after(80, [list] { hide_scrollbar_if_fits(list); });
    w_._highlight_nav();
}

}  // namespace varokan::app
