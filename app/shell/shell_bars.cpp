// What the menu bars share: the monogram block that opens them, the signed-in user's
// chip with its menu (the drop-down itself is app/kits/popup_menu.cpp), and the shop's logo.
#include "app/shell/shell_bars.h"

#include <algorithm>

#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/shell/menu_texts.h"
#include "store/digest.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

std::string ShellBars::shop_title(size_t max_chars) const {
    std::string name =
        w_.settings.is_object() ? text_of(w_.settings.value("business_name", Record(""))) : "";
    if (name.empty()) {
        auto title = APP_TITLES.find(w_.mode());
        name = title == APP_TITLES.end() ? w_.mode() : title->second;
    }
    return first_chars(name, max_chars);
}

ui::ThemedImage ShellBars::_shop_logo(int box) {
    const std::string text = text_of(w_.shop_store()->get_meta("shop_logo", ""));
    if (text.empty()) return {};
    try {
        const ui::Pixels pic = ui::decode_picture(base64_decode_lenient(text));
        if (pic.empty()) return {};
        const double k = std::min(
            {static_cast<double>(box) / pic.width, static_cast<double>(box) / pic.height, 1.0});
        return ui::ThemedImage::from_pixels(pic, std::max(1, static_cast<int>(pic.width * k)),
                                            std::max(1, static_cast<int>(pic.height * k)));
    } catch (const std::exception&) {
        return {};  // not a picture: the caller keeps its placeholder
    }
}

ui::Widget* ShellBars::_bar_logo(ui::Widget* parent, int size) {
    auto* block = parent->make<ui::Frame>(Record{{"width", size},
                                                 {"height", size},
                                                 {"corner_radius", 10},
                                                 {"fg_color", "#111311"},
                                                 {"border_width", 1},
                                                 {"border_color", "#2a2f2b"}});
    block->pack_propagate(false);
    block->grid_propagate(false);
    ui::Tk::get().call({block->path(), "configure", "-cursor", "hand2"});
    auto* letters =
        block->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    letters->place(Record{{"relx", 0.5}, {"rely", 0.5}, {"anchor", "center"}});
    const Record font{{"size", static_cast<int>(size * 0.42)}, {"weight", "bold"}};
    auto* v = letters->make<ui::Label>(
        Record{{"text", "V"}, {"font", font}, {"text_color", "white"}, {"padx", 0}});
    auto* r = letters->make<ui::Label>(
        Record{{"text", "R"}, {"font", font}, {"text_color", COLOR_BRAND_LIGHT}, {"padx", 0}});
    v->pack(Record{{"side", "left"}});
    r->pack(Record{{"side", "left"}});
    for (ui::Widget* w : {static_cast<ui::Widget*>(block), static_cast<ui::Widget*>(letters),
                          static_cast<ui::Widget*>(v), static_cast<ui::Widget*>(r)})
        w->bind("<Button-1>", [this](const ui::Event&) {
            w_.maker_panel()._vr_panel();
            return ui::Flow::Go;
        });
    _vr_logo = WidgetRef{block, block->path()};
    w_._vr_blink_restart();
    return block;
}

ui::Widget* ShellBars::_user_chip(ui::Widget* parent) {
    // The chip is narrow: the initials and the first word of the name only.
    std::string name = menu_display_name(w_.signed_in_user());
    if (name.empty()) name = "?";
    const std::string first_word = name.substr(0, name.find_first_of(" \t"));
    auto* chip = parent->make<ui::Button>(
        Record{{"text", user_initials(w_.signed_in_user()) + "   " + first_chars(first_word, 14) +
                            "  ▾"},
               {"height", 40},
               {"width", 10},
               {"corner_radius", 20},
               {"fg_color", w_._card()},
               {"hover_color", w_._bg()},
               {"text_color", w_._text()},
               {"border_width", 1},
               {"border_color", w_._border()},
               {"font", Record{{"size", 13}, {"weight", "bold"}}}});
    chip->set_command(
        [this, chip] { w_.kits().popups()._popup_menu(chip, _user_menu_items(), 250); });
    return chip;
}

std::vector<std::optional<PopupItem>> ShellBars::_user_menu_items() {
    // Read now, so that each label offers what the entry would do at this moment.
    const bool full_screen = w_._is_fullscreen();
    std::vector<std::optional<PopupItem>> items;
    items.push_back(PopupItem{w_._is_dark() ? "☀  Açıq tema" : "🌙  Tünd tema",
                              [this] { w_._toggle_theme(); }, ""});
    items.push_back(PopupItem{full_screen ? "▢  Pəncərə" : "⬛  Bütöv ekran",
                              [this] { w_._toggle_fullscreen(); }, ""});
    items.push_back(PopupItem{"—  Kiçilt", [this] { w_._minimize(); }, ""});
    if (w_._is_admin()) {
        items.push_back(std::nullopt);
        items.push_back(PopupItem{"🔑  Şifrəmi dəyiş", [this] { w_._change_own_password(); }, ""});
        items.push_back(PopupItem{"💾  Nüsxə al", [this] { w_._manual_backup(); }, ""});
    }
    items.push_back(std::nullopt);
    items.push_back(PopupItem{"🚪  Çıxış", [this] { w_.closing()._logout(); }, ""});
    return items;
}

}  // namespace varokan::app
