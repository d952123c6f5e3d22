// The till-mode bar: in full-screen till mode there is no menu, and this small row of
// buttons is the till user's way between the till screens, to the light/dark switch, to
// minimising and out. The sale screen packs it into its header; on the other till screens
// navigation lays it over the top right corner of the page area.
#include "app/look/colors.h"
#include "app/main_window.h"
#include "app/shell/shell_bars.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

ui::Widget* ShellBars::_kiosk_nav(ui::Widget* parent, bool pack, bool show_user) {
    auto* bar = parent->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    const Texts allowed = w_._allowed_views();
    if (show_user) {
        const std::string name = w_.signed_in_user().is_object()
                                     ? text_of(w_.signed_in_user().value("full_name", Record("")))
                                     : "";
        bar
            ->make<ui::Label>(Record{
                {"text", "👤 " + name}, {"font", Record{{"size", 12}}}, {"text_color", w_._muted()}})
            ->pack(Record{{"side", "left"}, {"padx", Record::array({0, 10})}});
    }
    for (const auto& entry : KIOSK_VIEWS()) {
        if (!contains(allowed, entry.view)) continue;
        const bool here = entry.view == w_.current_view;
        const std::string view = entry.view;
        bar->make<ui::Button>(Record{{"text", entry.label},
                                     {"height", 36},
                                     {"width", 10},
                                     {"corner_radius", 10},
                                     {"font", here ? Record{{"size", 13}, {"weight", "bold"}}
                                                   : Record{{"size", 13}}},
                                     {"fg_color", here ? COLOR_EMERALD : w_._card()},
                                     {"hover_color", here ? COLOR_EMERALD_HOVER : w_._border()},
                                     {"text_color", here ? std::string("white") : w_._text()}},
                              [this, view] { w_._navigate(view); })
            ->pack(Record{{"side", "left"}, {"padx", 3}});
    }
    const Record square{{"width", 36},
                        {"height", 36},
                        {"corner_radius", 10},
                        {"fg_color", w_._card()},
                        {"hover_color", w_._border()},
                        {"text_color", w_._text()}};
    Record theme = square;
    theme["text"] = w_._is_dark() ? "☀" : "🌙";
    bar->make<ui::Button>(theme, [this] { w_._toggle_theme(); })
        ->pack(Record{{"side", "left"}, {"padx", 3}});
    Record minimise = square;
    minimise["text"] = "—";
    bar->make<ui::Button>(minimise, [this] { w_._minimize(); })
        ->pack(Record{{"side", "left"}, {"padx", 3}});
    bar->make<ui::Button>(Record{{"text", "🚪  Çıxış"},
                                 {"width", 90},
                                 {"height", 36},
                                 {"corner_radius", 10},
                                 {"fg_color", "transparent"},
                                 {"hover_color", w_._card()},
                                 {"text_color", COLOR_RED},
                                 {"border_width", 1},
                                 {"border_color", COLOR_RED}},
                          [this] { w_.closing()._logout(); })
        ->pack(Record{{"side", "left"}, {"padx", Record::array({3, 0})}});
    if (pack) bar->pack(Record{{"side", "right"}});
    return bar;
}

void ShellBars::_kiosk_overlay() {
    if (ui::Widget* old = ref_live(w_.content, _kiosk_bar)) old->destroy();
    _kiosk_bar = {};
    if (!w_.content) return;
    ui::Widget* bar = _kiosk_nav(w_.content, false, true);
    bar->place(Record{{"relx", 1.0}, {"x", -24}, {"y", 22}, {"anchor", "ne"}});
    bar->lift();  // above the page built before it
    _kiosk_bar = WidgetRef{bar, bar->path()};
}

}  // namespace varokan::app
