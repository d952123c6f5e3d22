// The till-mode bar: in full-screen till mode there is no menu, and this small row of
// buttons is the till user's way between the till screens, to the light/dark switch, to
// minimising and out. The sale screen packs it into its header; on the other till screens
// navigation lays it over the top right corner of the page area.
#include "app/look/colors.h"
#include "app/main_window.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

ui::Widget* MainWindow::_kiosk_nav(ui::Widget* parent, bool pack, bool show_user) {
    auto* bar = parent->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    const Texts allowed = _allowed_views();
    if (show_user) {
        const std::string name =
            current_user.is_object() ? text_of(current_user.value("full_name", Record(""))) : "";
        bar
            ->make<ui::Label>(Record{
                {"text", "👤 " + name}, {"font", Record{{"size", 12}}}, {"text_color", _muted()}})
            ->pack(Record{{"side", "left"}, {"padx", Record::array({0, 10})}});
    }
    for (const auto& entry : KIOSK_VIEWS()) {
        if (!contains(allowed, entry.view)) continue;
        const bool here = entry.view == current_view;
        const std::string view = entry.view;
        bar->make<ui::Button>(Record{{"text", entry.label},
                                     {"height", 36},
                                     {"width", 10},
                                     {"corner_radius", 10},
                                     {"font", here ? Record{{"size", 13}, {"weight", "bold"}}
                                                   : Record{{"size", 13}}},
                                     {"fg_color", here ? COLOR_EMERALD : _card()},
                                     {"hover_color", here ? COLOR_EMERALD_HOVER : _border()},
                                     {"text_color", here ? std::string("white") : _text()}},
                              [this, view] { _navigate(view); })
            ->pack(Record{{"side", "left"}, {"padx", 3}});
    }
    const Record square{{"width", 36},
                        {"height", 36},
                        {"corner_radius", 10},
                        {"fg_color", _card()},
                        {"hover_color", _border()},
                        {"text_color", _text()}};
    Record theme = square;
    theme["text"] = _is_dark() ? "☀" : "🌙";
    bar->make<ui::Button>(theme, [this] { _toggle_theme(); })
        ->pack(Record{{"side", "left"}, {"padx", 3}});
    Record minimise = square;
    minimise["text"] = "—";
    bar->make<ui::Button>(minimise, [this] { _minimize(); })
        ->pack(Record{{"side", "left"}, {"padx", 3}});
    bar->make<ui::Button>(Record{{"text", "🚪  Çıxış"},
                                 {"width", 90},
                                 {"height", 36},
                                 {"corner_radius", 10},
                                 {"fg_color", "transparent"},
                                 {"hover_color", _card()},
                                 {"text_color", COLOR_RED},
                                 {"border_width", 1},
                                 {"border_color", COLOR_RED}},
                          [this] { _logout(); })
        ->pack(Record{{"side", "left"}, {"padx", Record::array({3, 0})}});
    if (pack) bar->pack(Record{{"side", "right"}});
    return bar;
}

void MainWindow::_kiosk_overlay() {
    if (ui::Widget* old = ref_live(content, _kiosk_bar)) old->destroy();
    _kiosk_bar = {};
    if (!content) return;
    ui::Widget* bar = _kiosk_nav(content, false, true);
    bar->place(Record{{"relx", 1.0}, {"x", -24}, {"y", 22}, {"anchor", "ne"}});
    bar->lift();  // above the page built before it
    _kiosk_bar = CachedPage{bar, bar->path()};
}

}  // namespace varokan::app
