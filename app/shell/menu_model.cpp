// The menu every shell shows (the menu sections kept to the screens the signed-in user may
// open), the look of the current screen's button, and the user's initials on the menus.

#include "app/kits/text_format.h"
#include "app/shell/menu_model.h"

#include "app/main_window.h"
#include "app/shell/menu_texts.h"

namespace varokan::app {

namespace {

// Bytes of the UTF-8 character that starts with `lead`.
size_t char_bytes(unsigned char lead) {
    return lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : 4;
}

}  // namespace

std::string first_chars(const std::string& text, size_t n) {
    size_t at = 0;
    for (size_t i = 0; at < text.size() && i < n; ++i)
        at += char_bytes(static_cast<unsigned char>(text[at]));
    return text.substr(0, std::min(at, text.size()));
}

std::vector<MenuSection> menu_sections(const std::vector<NavSection>& sections,
                                       const Texts& allowed) {
    std::vector<MenuSection> menu;
    for (const auto& section : sections) {
        MenuSection kept{section.key, {}};
        for (const auto& entry : section.entries) {
            if (!contains(allowed, entry.view)) continue;
            auto [icon, title] = split_nav_label(entry.label);
            kept.entries.push_back({entry.view, icon, title});
        }
        if (!kept.entries.empty()) menu.push_back(std::move(kept));
    }
    return menu;
}

std::vector<MenuSection> MainWindow::_nav_items() const {
    return menu_sections(edition_.NAV_SECTIONS, _allowed_views());
}

void MainWindow::_highlight_nav() {
    if (!sidebar) return;  // no menu is built (the window was cleared for the login)
    const std::string acc = _accent();
    for (const auto& [view, button] : nav_buttons) {
        auto pair = _nav_imgs.find(view);
        const bool current = view == current_view;
        Record look;
        if (current) {
            look = Record{{"fg_color", _tint(acc, 0.16)},
                          {"text_color", acc},
                          {"hover_color", _tint(acc, 0.24)},
                          {"font", Record{{"size", 13}, {"weight", "bold"}}}};
        } else {
            look = Record{{"fg_color", "transparent"},
                          {"text_color", _text()},
                          {"hover_color", _card()},
                          {"font", Record{{"size", 13}}}};
        }
        if (pair != _nav_imgs.end()) {
            const ui::ThemedImage& img = current ? pair->second.second : pair->second.first;
            if (img) look["image"] = img.option_for(*button);
        }
        _cset(button, look);
    }
}

std::string user_initials(const Record& user) {
    return menu_initials(menu_display_name(user));
}

}  // namespace varokan::app
