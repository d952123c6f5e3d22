// The icon rail, the narrow form of the left menu: the logo square at the top, the
// allowed screens as icon buttons grouped by menu section (thin lines between sections),
// and a round button with the user's initials at the foot that opens the user menu.
// Every button names itself in a tooltip; the open screen's button is marked.
#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/shell/menu_texts.h"
#include "app/shell/side_menu.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {

void MainWindow::_build_rail() {
    const std::string accent = _accent(), muted = _muted();
    bars()._bar_logo(sidebar, 42)->pack(Record{{"side", "top"}, {"pady", Record::array({14, 10})}});

    // The user button goes in before the list, so it keeps its place at the bottom.
    // Nobody signed in reads as "?"; a name of blanks as the empty name (initials "?").
    const bool nobody = !current_user.is_object() || current_user.empty();
    const std::string name = nobody ? "?" : menu_display_name(current_user);
    auto* user =
        sidebar->make<ui::Button>(Record{{"text", menu_initials(name)},
                                         {"width", 44},
                                         {"height", 44},
                                         {"corner_radius", 22},
                                         {"font", Record{{"size", 14}, {"weight", "bold"}}},
                                         {"fg_color", COLOR_EMERALD},
                                         {"hover_color", COLOR_EMERALD_HOVER},
                                         {"text_color", "white"}});
    // The entries are asked for at each click, so that they match the state of that moment.
    user->set_command(
        [this, user] { kits().popups()._popup_menu(user, bars()._user_menu_items(), 250); });
    user->pack(Record{{"side", "bottom"}, {"pady", Record::array({6, 14})}});
    _tip(user, name + " — menyu");

    auto* list = sidebar->make<ui::ScrollableFrame>(Record{
        {"fg_color", "transparent"}, {"corner_radius", 0}, {"border_width", 0}, {"width", 60}});
    list->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 0}});
    bool first = true;
    for (const MenuSection& section : _nav_items()) {
        if (!first)
            list
                ->make<ui::Frame>(Record{
                    {"height", 1}, {"width", 34}, {"corner_radius", 0}, {"fg_color", _border()}})
                ->pack(Record{{"pady", 5}});
        first = false;
        for (const MenuEntry& entry : section.entries) {
            ui::ThemedImage plain = icons()._ico(entry.view, muted, 20), lit = icons()._ico(entry.view, accent, 20);
            Record look{{"text", plain ? std::string() : entry.icon},
                        {"width", 48},
                        {"height", 44},
                        {"corner_radius", 12},
                        {"font", Record{{"size", 18}}},
                        {"fg_color", "transparent"},
                        {"hover_color", _card()},
                        {"text_color", _text()}};
            if (plain) look["image"] = plain.option_for(*list);
            const std::string view = entry.view;
            auto* button = list->make<ui::Button>(look, [this, view] { _navigate(view); });
            button->pack(Record{{"pady", 1}});
            _tip(button, entry.title);
            nav_buttons[view] = button;
            _nav_imgs[view] = {plain, lit};
        }
    }
    list->after(80, [list] { hide_scrollbar_if_fits(list); });
    _highlight_nav();
}

}  // namespace varokan::app
