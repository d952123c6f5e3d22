// The top menu shell: two bars across the top of the window. The group bar carries the
// monogram, the shop's name, one drop-down button per menu group (the current group
// tinted and underlined) and the user's chip; the page bar carries the screens of the
// current group (the current screen filled) and up to three quick buttons. Navigation
// rebuilds both bars at every switch, so the marks always follow the current screen.
#include "app/look/colors.h"
#include "app/main_window.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

struct QuickButton {
    const char* view;
    const char* label;
    bool primary;
};

// Left to right at the right end of the page bar.
constexpr QuickButton QUICK_BUTTONS[] = {
    {"pos", "＋ Yeni satış", true},
    {"receiving", "Mal qəbulu", false},
    {"products", "＋ Yeni mal", false},
};

}  // namespace

void MainWindow::_build_topbar() {
    const std::string acc = _accent();
    const std::vector<MenuSection> menu = _nav_items();
    const Texts allowed = _allowed_views();
    const std::string cur = current_view;

    // The current group: the first that holds the current screen, else the first group.
    const MenuSection* current = menu.empty() ? nullptr : &menu.front();
    for (const auto& section : menu) {
        bool holds = false;
        for (const auto& entry : section.entries) holds = holds || entry.view == cur;
        if (holds) {
            current = &section;
            break;
        }
    }

    auto* groups = sidebar->make<ui::Frame>(
        Record{{"fg_color", "transparent"}, {"corner_radius", 0}, {"height", 60}});
    groups->pack(Record{{"fill", "x"}});
    groups->pack_propagate(false);
    bars()._bar_logo(groups, 40)
        ->pack(Record{{"side", "left"}, {"padx", Record::array({16, 10})}, {"pady", 10}});
    groups
        ->make<ui::Label>(Record{{"text", bars().shop_title(28)},
                                 {"font", Record{{"size", 15}, {"weight", "bold"}}},
                                 {"text_color", _text()}})
        ->pack(Record{{"side", "left"}, {"padx", Record::array({0, 18})}});
    for (const auto& section : menu) {
        const bool is_current = &section == current;
        auto* holder =
            groups->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
        holder->pack(Record{{"side", "left"}, {"padx", 2}});
        auto* button = holder->make<ui::Button>(
            Record{{"text", nav_group_title(section.title) + "  ▾"},
                   {"height", 40},
                   {"width", 10},
                   {"corner_radius", 10},
                   {"font", Record{{"size", 14}, {"weight", "bold"}}},
                   {"hover_color", _card()},
                   {"fg_color", is_current ? _tint(acc, 0.14) : "transparent"},
                   {"text_color", is_current ? acc : _text()}});
        button->pack(Record{{"pady", Record::array({10, 0})}});
        holder
            ->make<ui::Frame>(Record{{"height", 3},
                                     {"width", 40},
                                     {"corner_radius", 2},
                                     {"fg_color", is_current ? acc : "transparent"}})
            ->pack(Record{{"pady", Record::array({4, 0})}});
        std::vector<std::optional<PopupItem>> items;
        for (const auto& entry : section.entries) {
            const std::string view = entry.view;
            items.push_back(PopupItem{entry.title, [this, view] { _navigate(view); }, view});
        }
        button->set_command(
            [this, button, items] { kits().popups()._popup_menu(button, items, 240); });
    }
    bars()._user_chip(groups)->pack(Record{{"side", "right"}, {"padx", Record::array({6, 16})}});
    sidebar->make<ui::Frame>(Record{{"height", 1}, {"corner_radius", 0}, {"fg_color", _border()}})
        ->pack(Record{{"fill", "x"}});

    auto winfo_width = [this] { return width(); };
    auto* pages =
        sidebar->make<ui::Frame>(Record{{"fg_color", _bg()}, {"corner_radius", 0}, {"height", 52}});
    pages->pack(Record{{"fill", "x"}});
    pages->pack_propagate(false);
    // The quick buttons first, so that they stay in view; the group's pages follow from the
    // left as far as they fit whole (a page button is never shown cut).
    std::vector<ui::Widget*> quick, page_buttons;
    for (auto it = std::rbegin(QUICK_BUTTONS); it != std::rend(QUICK_BUTTONS); ++it) {
        const QuickButton q = *it;
        if (!contains(allowed, q.view)) continue;
        Record look{{"text", q.label},
                    {"height", 34},
                    {"width", 10},
                    {"corner_radius", 10},
                    {"font", Record{{"size", 13}, {"weight", "bold"}}},
                    {"fg_color", q.primary ? COLOR_EMERALD : _card()},
                    {"hover_color", q.primary ? COLOR_EMERALD_HOVER : _border()},
                    {"text_color", q.primary ? std::string("white") : _text()},
                    {"border_width", q.primary ? 0 : 1},
                    {"border_color", _border()}};
        const std::string view = q.view;
        auto* b = pages->make<ui::Button>(look, [this, view] {
            _navigate(view);
            // The empty product form only over the product screen, never after a refusal.
            if (view != "products" || current_view != "products") return;
            if (Screen* shown = current_screen()) shown->new_item();
        });
        b->pack(Record{
            {"side", "right"}, {"padx", Record::array({0, view == "pos" ? 16 : 6})}, {"pady", 9}});
        quick.push_back(b);
    }
    if (current) {
        bool first = true;
        for (const auto& entry : current->entries) {
            const bool here = entry.view == cur;
            Record look{
                {"text", "  " + entry.title},
                {"height", 34},
                {"width", 10},
                {"corner_radius", 10},
                {"font", here ? Record{{"size", 13}, {"weight", "bold"}} : Record{{"size", 13}}},
                {"fg_color", here ? COLOR_EMERALD : _card()},
                {"hover_color", here ? COLOR_EMERALD_HOVER : _border()},
                {"text_color", here ? std::string("white") : _text()},
                {"border_width", here ? 0 : 1},
                {"border_color", _border()}};
            if (ui::ThemedImage icon = icons()._ico(entry.view, here ? "#ffffff" : _muted(), 16))
                look["image"] = icon.option_for(*pages);
            const std::string view = entry.view;
            auto* b = pages->make<ui::Button>(look, [this, view] { _navigate(view); });
            b->pack(Record{
                {"side", "left"}, {"padx", Record::array({first ? 16 : 0, 6})}, {"pady", 9}});
            page_buttons.push_back(b);
            first = false;
        }
    }
    auto shown = std::make_shared<size_t>(page_buttons.size());
    auto fit = [pages, quick, page_buttons, shown](int width) {
        if (width <= 1) return;  // not laid out yet
        int used = pages->px(16);
        for (ui::Widget* q : quick) used += q->req_width() + pages->px(6);
        size_t n = 0;
        for (ui::Widget* b : page_buttons) {
            used += b->req_width() + pages->px(n == 0 ? 22 : 6);
            if (used > width) break;
            ++n;
        }
        if (n == *shown) return;
        *shown = n;
        for (ui::Widget* b : page_buttons) b->pack_forget();
        for (size_t i = 0; i < n; ++i)
            page_buttons[i]->pack(Record{
                {"side", "left"}, {"padx", Record::array({i == 0 ? 16 : 0, 6})}, {"pady", 9}});
    };
    fit(winfo_width());
    pages->bind(
        "<Configure>",
        [fit](const ui::Event& e) {
            fit(e.width);
            return ui::Flow::Go;
        },
        true);
    sidebar->make<ui::Frame>(Record{{"height", 1}, {"corner_radius", 0}, {"fg_color", _border()}})
        ->pack(Record{{"fill", "x"}});
}

}  // namespace varokan::app
