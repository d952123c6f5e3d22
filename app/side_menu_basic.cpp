// The menus of the two vertical shells in their basic form: the side menu (a column of
// screen buttons under the monogram, grouped by menu section, with the user card and the
// window buttons at the foot) and the icon rail (the same screens as icon buttons with
// tooltips). Both register their screen buttons for the current-screen highlight.
#include "app/app.h"
#include "app/colors.h"
#include "store/editions.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {

// Builds the menu into an existing `sidebar` from the current settings, user and theme. These are
// read once, so a later change shows only when the menu is built again.
void App::_build_side_menu() {
    const std::string muted = _muted(), acc = _accent();
    auto* head = sidebar->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    head->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({18, 10})}});
    _bar_logo(head, 40)->pack(Record{{"side", "left"}});
    auto* names = head->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    names->pack(Record{{"side", "left"}, {"padx", Record::array({12, 0})}});
    // Without loaded settings, or with a blank business name, the first line falls back to the
    // edition title, and an unlisted mode stands for its own title. A shop with no name in a mode
    // titled "X" thus reads "X" above "Varokan X".
    std::string shop = settings.is_object() ? text_of(settings.value("business_name", Record(""))) : "";
    auto edition = APP_TITLES.find(mode_);
    const std::string edition_title = edition == APP_TITLES.end() ? mode_ : edition->second;
    if (shop.empty()) shop = edition_title;
    // Two limits work together: the text is cut to 40 characters, and what is left wraps at a
    // width of 150 instead of widening the menu.
    names->make<ui::Label>(Record{{"text", first_chars(shop, 40)}, {"font", Record{{"size", 14}, {"weight", "bold"}}},
                                  {"text_color", _text()}, {"anchor", "w"}, {"justify", "left"}, {"wraplength", 150}})
        ->pack(Record{{"anchor", "w"}});
    names->make<ui::Label>(Record{{"text", "Varokan " + edition_title}, {"font", Record{{"size", 11}}},
                                  {"text_color", muted}, {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});

    // The foot first, so that the list takes the height between head and foot.
    auto* foot = sidebar->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    foot->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 12}, {"pady", Record::array({6, 14})}});
    auto* card = foot->make<ui::Frame>(Record{{"fg_color", _tint(acc, 0.07)}, {"corner_radius", 12},
                                              {"border_width", 1}, {"border_color", _border()}});
    card->pack(Record{{"fill", "x"}});
    // The corner radius is half of the 36 by 36 size, which makes the badge a circle.
    card->make<ui::Label>(Record{{"text", user_initials(current_user)}, {"width", 36}, {"height", 36},
                                 {"corner_radius", 18}, {"fg_color", _tint(acc, 0.22)}, {"text_color", acc},
                                 {"font", Record{{"size", 13}, {"weight", "bold"}}}})
        ->pack(Record{{"side", "left"}, {"padx", Record::array({10, 8})}, {"pady", 10}});
    auto* who = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    who->pack(Record{{"side", "left"}, {"fill", "x"}});
    const Record& user = current_user;
    // The full name gives way to the user name and the role's display name to the plain role when
    // blank. If there is no user record, both lines stay empty.
    std::string full = user.is_object() ? text_of(user.value("full_name", Record(""))) : "";
    if (full.empty() && user.is_object()) full = text_of(user.value("username", Record("")));
    std::string role = user.is_object() ? text_of(user.value("role_name", Record(""))) : "";
    if (role.empty() && user.is_object()) role = text_of(user.value("role", Record("")));
    who->make<ui::Label>(Record{{"text", first_chars(full, 18)}, {"font", Record{{"size", 13}, {"weight", "bold"}}},
                                {"text_color", _text()}, {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
    who->make<ui::Label>(Record{{"text", role}, {"font", Record{{"size", 11}}}, {"text_color", muted}, {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});

    auto* row = foot->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    row->pack(Record{{"fill", "x"}, {"pady", Record::array({8, 0})}});
    // The shared look of the small window buttons; the helper below copies it and adds the text,
    // so a change here reaches all of them.
    const Record plain{{"width", 38}, {"height", 36}, {"corner_radius", 10}, {"fg_color", _card()},
                       {"hover_color", _border()}, {"text_color", _text()}, {"border_width", 1},
                       {"border_color", _border()}, {"font", Record{{"size", 14}}}};
    // Captures by reference, which is fine because it is called only while this method runs. The
    // commands handed to it outlive the method and therefore capture nothing but `this`.
    auto button = [&](const std::string& text, ui::Callback command, const char* tip) {
        Record look = plain;
        look["text"] = text;
        auto* b = row->make<ui::Button>(look, std::move(command));
        b->pack(Record{{"side", "left"}, {"padx", Record::array({0, 6})}});
        _tip(b, tip);
    };
    // Symbol and tooltip name the theme a click leads to, not the present one: in the dark theme
    // the button shows the sun.
    button(_is_dark() ? "☀" : "🌙", [this] { _toggle_theme(); }, _is_dark() ? "İşıqlı tema" : "Qaranlıq tema");
    // Asking for the window state can fail; the button then offers full screen, as for an ordinary
    // window.
    bool full_screen = false;
    try {
        full_screen = fullscreen();
    } catch (const std::exception&) {
    }
    button(full_screen ? "🗗" : "⛶", [this] { _toggle_fullscreen(); }, full_screen ? "Pəncərə" : "Tam ekran");
    button("—", [this] { _minimize(); }, "Kiçilt");
    // The small requested width lets the button start narrow and grow through fill and expand into
    // whatever the buttons to its left leave free.
    row->make<ui::Button>(Record{{"text", "🚪  Çıxış"}, {"height", 36}, {"width", 10}, {"corner_radius", 10},
                                 {"fg_color", "transparent"}, {"hover_color", _card()}, {"text_color", COLOR_RED},
                                 {"border_width", 1}, {"border_color", COLOR_RED}, {"font", Record{{"size", 13}}}},
                          [this] { _logout(); })
        ->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});

    auto* list = sidebar->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0},
                                                           {"width", 236}, {"border_width", 0}});
    list->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", Record::array({2, 2})}});
    for (const auto& section : _nav_items()) {
        list->make<ui::Label>(Record{{"text", section.title}, {"font", Record{{"size", 11}, {"weight", "bold"}}},
                                     {"text_color", muted}, {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({12, 4})}});
        for (const auto& entry : section.entries) {
            // Two versions of the icon are made up front, muted and in the accent colour, and both
            // go into _nav_imgs next to the button in nav_buttons, ready for the highlight.
            ui::ThemedImage normal = _nav_icon(entry.view, muted), lit = _nav_icon(entry.view, acc);
            // Without an image the entry's own icon text takes its place in front of the title, so
            // the button still carries a symbol.
            Record look{{"text", normal ? "  " + entry.title : entry.icon + "  " + entry.title},
                        {"anchor", "w"},
                        {"height", 38},
                        {"width", 10},
                        {"corner_radius", 10},
                        {"fg_color", "transparent"},
                        {"hover_color", _card()},
                        {"text_color", _text()},
                        {"font", Record{{"size", 13}}}};
            if (normal) look["image"] = normal.option_for(*list);
            // The click comes long after this loop has ended, so the callback needs its own copy
            // of the view name and not the loop's reference.
            const std::string view = entry.view;
            auto* b = list->make<ui::Button>(look, [this, view] { _navigate(view); });
            b->pack(Record{{"fill", "x"}, {"padx", 10}, {"pady", 1}});
            // Registration is by view name: if a view were listed in two sections, the later
            // button would replace the earlier one here.
            nav_buttons[view] = b;
            _nav_imgs[view] = {normal, lit};
        }
    }
    _nav_group = std::nullopt;
    // Whether the list fits can be judged only after Tk has laid it out, so the check waits a
    // moment instead of running at once.
    list->after(80, [list] { _hide_scrollbar_if_fits(list); });
    // Comes last because the buttons must already be registered to be highlighted.
    _highlight_nav();
}

// The narrow counterpart of _build_side_menu: it fills the same nav_buttons and _nav_imgs, so the
// highlight works alike for both. The window buttons and the user card have no place here; the
// avatar opens the user menu instead.
void App::_build_rail() {
    const std::string muted = _muted(), acc = _accent();
    _bar_logo(sidebar, 42)->pack(Record{{"pady", Record::array({16, 10})}});
    // Shows "?" when there is no user record. The radius of 22 is half of the 44 by 44 size,
    // giving a circle.
    auto* avatar = sidebar->make<ui::Button>(Record{{"text", current_user.is_object() ? user_initials(current_user) : "?"},
                                                    {"width", 44},
                                                    {"height", 44},
                                                    {"corner_radius", 22},
                                                    {"fg_color", _tint(acc, 0.18)},
                                                    {"hover_color", _tint(acc, 0.3)},
                                                    {"text_color", acc},
                                                    {"font", Record{{"size", 14}, {"weight", "bold"}}}});
    // The command is set after creation because it needs the pointer to the button itself, which
    // the popup menu takes as its anchor.
    avatar->set_command([this, avatar] { _popup_menu(avatar, _user_menu_items(), 250); });
    // Packed at the bottom before the list, so the avatar keeps its space when the list is too
    // tall for the window.
    avatar->pack(Record{{"side", "bottom"}, {"pady", Record::array({8, 16})}});
    auto* list = sidebar->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0},
                                                           {"width", 60}, {"border_width", 0}});
    list->pack(Record{{"fill", "y"}, {"expand", true}});
    // Draws a thin line before each section but the first: three sections get two lines, with none
    // above the top icon.
    bool first = true;
    for (const auto& section : _nav_items()) {
        if (!first) {
            list->make<ui::Frame>(Record{{"height", 1}, {"width", 32}, {"corner_radius", 0}, {"fg_color", _border()}})
                ->pack(Record{{"pady", 6}});
        }
        first = false;
        for (const auto& entry : section.entries) {
            ui::ThemedImage normal = _ico(entry.view, muted, 22), lit = _ico(entry.view, acc, 22);
            // With an image the button has no text at all; the icon text is used only when no
            // image was found.
            Record look{{"text", normal ? "" : entry.icon}, {"width", 48}, {"height", 44}, {"corner_radius", 12},
                        {"fg_color", "transparent"}, {"hover_color", _card()}, {"text_color", _text()},
                        {"font", Record{{"size", 13}}}};
            if (normal) look["image"] = normal.option_for(*list);
            const std::string view = entry.view;
            auto* b = list->make<ui::Button>(look, [this, view] { _navigate(view); });
            b->pack(Record{{"pady", 2}});
            // The tooltip is the one place where the rail shows a screen's title, so it is added
            // whether or not there is an image.
            _tip(b, entry.title);
            nav_buttons[view] = b;
            _nav_imgs[view] = {normal, lit};
        }
    }
    // Delayed for the same reason as in the side menu: the list has no final size until Tk has
    // laid it out.
    list->after(80, [list] { _hide_scrollbar_if_fits(list); });
    _highlight_nav();
}

}  // namespace varokan::app
