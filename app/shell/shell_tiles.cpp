// The tile screen shell: a thin bar across the top (the shop and today's date on the home
// page; a large button back home and the open screen's title elsewhere; the user's chip at
// the right end). The tile home page itself is app/screens/home/home_screen.h.
#include <ctime>

#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/shell/menu_texts.h"
#include "store/clock.h"
#include "store/editions.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

std::string today_line() {
    const Day today = local_day(std::chrono::system_clock::now());
    return AZ_DAYS()[weekday_index(today)] + ", " +
           std::to_string(static_cast<unsigned>(today.day())) + " " +
           AZ_MONTHS()[static_cast<unsigned>(today.month()) - 1];
}

void MainWindow::_build_tilebar() {
    auto* bar = sidebar->make<ui::Frame>(
        Record{{"fg_color", "transparent"}, {"corner_radius", 0}, {"height", 60}});
    bar->pack(Record{{"fill", "x"}});
    bar->pack_propagate(false);
    const std::string cur = current_view;
    if (cur.empty() || cur == "home") {
        bars()._bar_logo(bar, 40)->pack(
            Record{{"side", "left"}, {"padx", Record::array({16, 10})}, {"pady", 10}});
        auto* box = bar->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
        box->pack(Record{{"side", "left"}});
        box->make<ui::Label>(Record{{"text", bars().shop_title(30)},
                                    {"font", Record{{"size", 15}, {"weight", "bold"}}},
                                    {"text_color", _text()},
                                    {"anchor", "w"},
                                    {"height", 20}})
            ->pack(Record{{"anchor", "w"}});
        box->make<ui::Label>(Record{{"text", today_line()},
                                    {"font", Record{{"size", 12}}},
                                    {"text_color", _muted()},
                                    {"anchor", "w"},
                                    {"height", 16}})
            ->pack(Record{{"anchor", "w"}});
    } else {
        Record look{{"text", "  Əsas ekran"},
                    {"height", 40},
                    {"width", 10},
                    {"corner_radius", 12},
                    {"font", Record{{"size", 14}, {"weight", "bold"}}},
                    {"fg_color", COLOR_EMERALD},
                    {"hover_color", COLOR_EMERALD_HOVER}};
        if (ui::ThemedImage home = icons()._ico("home", "#ffffff", 18))
            look["image"] = home.option_for(*bar);
        bar->make<ui::Button>(look, [this] { _show_home(); })
            ->pack(Record{{"side", "left"}, {"padx", Record::array({16, 12})}, {"pady", 10}});
        std::string title;
        for (const auto& section : _nav_items()) {
            for (const auto& entry : section.entries)
                if (entry.view == cur) {
                    title = entry.title;
                    break;
                }
            if (!title.empty()) break;
        }
        bar->make<ui::Label>(Record{{"text", title},
                                    {"font", Record{{"size", 17}, {"weight", "bold"}}},
                                    {"text_color", _text()}})
            ->pack(Record{{"side", "left"}});
    }
    bars()._user_chip(bar)->pack(Record{{"side", "right"}, {"padx", Record::array({6, 16})}});
    sidebar->make<ui::Frame>(Record{{"height", 1}, {"corner_radius", 0}, {"fg_color", _border()}})
        ->pack(Record{{"fill", "x"}});
}

}  // namespace varokan::app
