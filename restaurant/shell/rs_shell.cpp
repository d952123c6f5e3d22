// The restaurant window's frame: one column of a top bar (brand, one tab per menu group,
// the user's controls), a sub-bar with the views of the current group and the content
// area; the marking of the current group, the user menu, navigation by view id and the
// light/dark switch.
#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "app/dialogs/dialogs_service.h"
#include "restaurant/restaurant_tables.h"
#include "restaurant/zidezizadev.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::restaurant {

namespace {

// Leaving one of these screens drops the page cache and reads the settings again: what
// they change shows elsewhere only when rebuilt.
bool drops_cache(const std::string& view) {
    return view == "settings" || view == "users" || view == "service";
}

Record grid_at(int row, const char* sticky) {
    return Record{{"row", row}, {"column", 0}, {"sticky", sticky}};
}

// The views of `group` the user may open, in RS_NAV order.
Texts open_views(const RsNavGroup& group, const Texts& allowed) {
    Texts out;
    for (const std::string& v : group.views)
        if (app::contains(allowed, v)) out.push_back(v);
    return out;
}

// The first word of `text`, or "" when it holds none.
std::string first_word(const std::string& text) {
    const char* space = " \t\r\n";
    const size_t from = text.find_first_not_of(space);
    if (from == std::string::npos) return "";
    return text.substr(from, text.find_first_of(space, from) - from);
}

const RsNavGroup* group_row(const std::string& view) {
    for (const RsNavGroup& group : RS_NAV())
        if (app::contains(group.views, view)) return &group;
    return nullptr;
}

}  // namespace

// ----- The frame -----

void ZidezizaDev::_build_layout() {
    pages()._view_cache.clear();
    // The window itself in the look the frame is built in: what lies on it directly (the
    // rounded corners of the user menu over the top bar) shows this look, not the one that
    // was in force when the window was last painted.
    configure(Record{{"fg_color", _bg()}});
    for (int i = 0; i <= 2; ++i) rowconfigure(i, Record{{"weight", 0}, {"minsize", 0}});
    columnconfigure(0, Record{{"weight", 1}});
    columnconfigure(1, Record{{"weight", 0}});
    rowconfigure(2, Record{{"weight", 1}});

    // A rebuilt shell leaves no sub-bar of the layout before it.
    if (ui::Widget* old = subbar()) old->destroy();
    subbar_ = {};
    sidebar =
        make<ui::Frame>(Record{{"height", 64}, {"corner_radius", 0}, {"fg_color", _sidebar_bg()}});
    sidebar->grid(grid_at(0, "ew"));
    sidebar->grid_propagate(false);
    sidebar->pack_propagate(false);
    auto* sub = make<ui::Frame>(Record{{"height", 44}, {"corner_radius", 0}, {"fg_color", _bg()}});
    sub->pack_propagate(false);  // 44 px whatever its row of buttons asks for
    subbar_ = {sub, sub->path()};
    content = make<ui::Frame>(Record{{"corner_radius", 0}, {"fg_color", _bg()}});
    content->grid(grid_at(2, "nsew"));
    content->columnconfigure(0, Record{{"weight", 1}});
    content->rowconfigure(0, Record{{"weight", 1}});
    _build_sidebar();
}

void ZidezizaDev::_build_sidebar() {
    if (!sidebar || !sidebar->exists()) return;
    _close_menu();
    sidebar->configure(Record{{"fg_color", _sidebar_bg()}});
    std::vector<ui::Widget*> old;
    for (const auto& child : sidebar->children()) old.push_back(child.get());
    for (ui::Widget* w : old) w->destroy();
    // One row, three columns: the brand, the tabs taking the spare width, the controls.
    // The row fills the bar's height, so that each part sits in its middle.
    sidebar->rowconfigure(0, Record{{"weight", 1}});
    for (int c = 0; c < 3; ++c) sidebar->columnconfigure(c, Record{{"weight", c == 1 ? 1 : 0}});
    const Texts allowed = _allowed_views();
    tab_font_ = TAB_FONT;
    top_brand(sidebar);
    top_tabs(sidebar, allowed);
    top_controls(sidebar, allowed);
    sidebar->make<ui::Frame>(Record{{"height", 1}, {"corner_radius", 0}, {"fg_color", _border()}})
        ->place(Record{{"x", 0}, {"rely", 1.0}, {"relwidth", 1.0}, {"anchor", "sw"}});
    _highlight_nav();
    // Fitted once the new tabs are laid out (a rebuilt bar keeps its width, so no change of
    // size announces them), and again whenever the width changes.
    sidebar->after_idle([this] { _fit_tabs(); });
    sidebar->bind("<Configure>", [this](const ui::Event&) {
        ui::Tk::get().after_idle([this] { _fit_tabs(); });
        return ui::Flow::Go;
    });
}

namespace {

constexpr int CONTROLS_PAD = 12;  // the controls' margin on their left

// Whether the bar is laid out as it will stay: the tabs' frame, placed at the left of its
// column, is as wide as it asks or as the column allows (the column ending where the
// controls' left margin begins), or squeezed by a brand too wide for the bar. Narrower than
// that, the bar is between two layout passes.
bool tabs_settled(ui::Widget* tabs, int room) {
    const int margin = static_cast<int>(std::lround(CONTROLS_PAD * tabs->scaling()));
    return tabs->width() >= std::min(tabs->req_width(), room - margin) - 2;
}

}  // namespace

void ZidezizaDev::_fit_tabs() {
    if (fitting_tabs_ || !sidebar || !sidebar->exists() || sidebar->children().size() < 3) return;
    ui::Widget* tabs = sidebar->children()[1].get();
    ui::Widget* controls = sidebar->children()[2].get();
    // The tabs' column runs from its own left edge to the controls.
    const int room = controls->root_x() - tabs->root_x();
    if (room <= 1 || tabs->width() <= 1) return;  // not laid out yet
    if (!tabs_settled(tabs, room) && fit_waits_++ < FIT_WAITS_MAX) {
        // A page built meanwhile can run this between two layout passes of the bar, when the
        // controls do not stand where they will: measured then, the room is wrong and no
        // later change of the bar's size would fit the tabs again. The next idle moment
        // comes after the layout passes waiting now.
        ui::Tk::get().after_idle([this] { _fit_tabs(); });
        return;
    }
    fit_waits_ = 0;
    // The largest tab font, down to a floor, at which every group's tab fits beside the
    // brand and the controls: on a narrow screen no group is hidden under the controls.
    fitting_tabs_ = true;  // the fitting's own layout passes must not start it again
    for (int size = TAB_FONT;; --size) {
        tab_font_ = size;
        _highlight_nav_fonts();
        // Below the full size the tabs also give up the space around them.
        for (const NavTab& tab : _nav_tabs)
            if (ui::Widget* button = ui::find_widget(*this, tab.button))
                button->pack(Record{{"padx", size < TAB_FONT ? 0 : TAB_PAD}});
        ui::Tk::get().update_idletasks();
        if (size <= TAB_FONT_MIN || tabs->req_width() + TAB_SLACK <= room) break;
    }
    _fit_brand(tabs, room);
    fitting_tabs_ = false;
}

void ZidezizaDev::_fit_brand(ui::Widget* tabs, int room) {
    ui::Widget* brand = sidebar->children()[0].get();
    if (brand->children().size() < 2) return;
    ui::Widget* title = brand->children()[1].get();
    title->configure(Record{{"text", brand_name_}});
    ui::Tk::get().update_idletasks();
    if (tabs->req_width() + TAB_SLACK <= room) return;
    // The tabs' left edge moves by what the title gives up: find the longest start of the
    // name that leaves them room, cutting between letters, never inside one.
    const int short_by = tabs->req_width() + TAB_SLACK - room;
    const int keep = title->req_width() - short_by;
    std::vector<size_t> starts;
    for (size_t i = 0; i < brand_name_.size(); ++i)
        if ((static_cast<unsigned char>(brand_name_[i]) & 0xC0) != 0x80) starts.push_back(i);
    auto cut = [&](size_t n) { return brand_name_.substr(0, starts[n]) + "…"; };
    size_t lo = 1, hi = starts.size();  // cut(hi) is too wide or the whole name
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        title->configure(Record{{"text", cut(mid)}});
        ui::Tk::get().update_idletasks();
        (title->req_width() <= keep ? lo : hi) = mid;
    }
    title->configure(Record{{"text", starts.size() > 1 ? cut(lo) : brand_name_}});
    ui::Tk::get().update_idletasks();
}

std::string ZidezizaDev::_user_chip_text(const Record& user) {
    std::string name;
    if (user.is_object()) {
        name = first_word(text_of(user.value("full_name", Record(""))));
        if (name.empty()) name = first_word(text_of(user.value("username", Record(""))));
    }
    return (name.empty() ? "—" : name) + "  ▾";
}

void ZidezizaDev::top_brand(ui::Widget* bar) {
    auto* brand = bar->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"cursor", "hand2"}});
    brand->grid(
        Record{{"row", 0}, {"column", 0}, {"sticky", "w"}, {"padx", Record::array({28, 36})}});
    std::string name =
        settings.is_object() ? text_of(settings.value("business_name", Record(""))) : "";
    if (name.empty()) name = "Restoran";
    brand_name_ = name;
    auto* dot = brand->make<ui::Label>(
        Record{{"text", "●"}, {"font", F(13)}, {"text_color", ACCENT}, {"cursor", "hand2"}});
    dot->pack(Record{{"side", "left"}, {"padx", Record::array({0, 10})}});
    auto* title = brand->make<ui::Label>(
        Record{{"text", name}, {"font", S(19)}, {"text_color", _text()}, {"cursor", "hand2"}});
    title->pack(Record{{"side", "left"}});
    for (ui::Widget* w : std::initializer_list<ui::Widget*>{brand, dot, title})
        w->bind("<Button-1>", [this](const ui::Event&) {
            _navigate("home");
            return ui::Flow::Go;
        });
}

void ZidezizaDev::top_tabs(ui::Widget* bar, const Texts& allowed) {
    _nav_tabs.clear();
    auto* tabs = bar->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    tabs->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "w"}});
    for (const RsNavGroup& group : RS_NAV()) {
        const Texts views = open_views(group, allowed);
        if (views.empty()) continue;
        auto* cell = tabs->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        cell->pack(Record{{"side", "left"}, {"padx", 2}});
        const std::string first = views.front();
        auto* button = cell->make<ui::Button>(Record{{"text", group.title},
                                                     {"width", 10},
                                                     {"height", 34},
                                                     {"corner_radius", 6},
                                                     {"font", F(tab_font_)},
                                                     {"fg_color", "transparent"},
                                                     {"hover_color", _raise()},
                                                     {"text_color", _muted()}},
                                              [this, first] { _navigate(first); });
        button->pack(Record{{"padx", TAB_PAD}});
        auto* underline = cell->make<ui::Frame>(Record{
            {"width", 10}, {"height", 2}, {"corner_radius", 1}, {"fg_color", "transparent"}});
        underline->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", Record::array({2, 0})}});
        _nav_tabs.push_back({group.key, button->path(), underline->path()});
    }
}

void ZidezizaDev::top_controls(ui::Widget* bar, const Texts& allowed) {
    auto* right = bar->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    right->grid(
        Record{{"row", 0}, {"column", 2}, {"sticky", "e"}, {"padx", Record::array({CONTROLS_PAD, 24})}});
    auto round = [this](const char* text, const Record& font) {
        return Record{{"text", text},
                      {"width", 36},
                      {"height", 34},
                      {"corner_radius", 17},
                      {"font", font},
                      {"fg_color", "transparent"},
                      {"hover_color", _raise()},
                      {"text_color", _muted()}};
    };
    auto gap = [](int right_px) {
        return Record{{"side", "left"}, {"padx", Record::array({0, right_px})}};
    };
    // _is_fullscreen answers false when the state cannot be read: then no button.
    if (_is_fullscreen())
        right->make<ui::Button>(round("—", F(16, "bold")), [this] { _minimize(); })->pack(gap(2));
    right->make<ui::Button>(round("◐", F(16)), [this] { _toggle_theme(); })->pack(gap(4));
    auto* chip = right->make<ui::Button>(Record{{"text", _user_chip_text(signed_in_user())},
                                                {"width", 10},
                                                {"height", 34},
                                                {"corner_radius", 6},
                                                {"font", F(13)},
                                                {"fg_color", "transparent"},
                                                {"hover_color", _raise()},
                                                {"text_color", _text()}},
                                         [this] { _toggle_menu(); });
    chip->pack(gap(12));
    _user_btn = chip->path();
    if (!app::contains(allowed, "frontoffice")) return;
    right
        ->make<ui::Button>(Record{{"text", "Front office"},
                                  {"width", 10},
                                  {"height", 36},
                                  {"corner_radius", 18},
                                  {"font", F(13, "bold")},
                                  {"fg_color", ACCENT},
                                  {"hover_color", ACCENT_HOVER},
                                  {"text_color", "#FFFFFF"}},
                           [this] { _navigate("frontoffice"); })
        ->pack(Record{{"side", "left"}});
}

// ----- The current group -----

void ZidezizaDev::_highlight_nav() {
    if (!sidebar) return;  // the window was cleared for the login panel
    _highlight_nav_fonts();
    _build_subbar();
}

void ZidezizaDev::_highlight_nav_fonts() {
    const std::optional<std::string> group = _group_of_rs(current_view);
    for (const NavTab& tab : _nav_tabs) {
        ui::Widget* button = ui::find_widget(*this, tab.button);
        if (!button || !button->exists()) continue;
        const bool active = group && *group == tab.group;
        // Every tab is as wide as its bold label, so that none moves when one turns bold.
        button->configure(Record{{"font", F(tab_font_, "bold")}, {"width", 10}});
        const int bold_width = static_cast<int>(std::ceil(button->req_width() / button->scaling()));
        button->configure(Record{{"text_color", active ? _text() : _muted()},
                                 {"width", bold_width},
                                 {"font", F(tab_font_, active ? "bold" : "normal")}});
        if (ui::Widget* line = ui::find_widget(*this, tab.underline))
            line->configure(Record{{"fg_color", active ? std::string(ACCENT) : "transparent"}});
    }
}

ui::Widget* ZidezizaDev::subbar() const { return app::ref_live(this, subbar_); }

void ZidezizaDev::_build_subbar() {
    ui::Widget* bar = subbar();
    if (!bar) return;
    std::vector<ui::Widget*> old;
    for (const auto& child : bar->children()) old.push_back(child.get());
    for (ui::Widget* w : old) w->destroy();
    const RsNavGroup* group = group_row(current_view);
    const Texts views = group ? open_views(*group, _allowed_views()) : Texts{};
    if (views.size() < 2) {
        bar->grid_forget();
        return;
    }
    bar->configure(Record{{"fg_color", _bg()}});
    bar->grid(grid_at(1, "ew"));
    auto* row = bar->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{
        {"side", "left"}, {"padx", Record::array({28, 0})}, {"pady", Record::array({10, 0})}});
    for (size_t i = 0; i < views.size(); ++i) {
        if (i > 0)
            row->make<ui::Label>(Record{{"text", "·"}, {"font", F(13)}, {"text_color", _border()}})
                ->pack(Record{{"side", "left"}, {"padx", 2}});
        const std::string view = views[i];
        const bool current = view == current_view;
        row->make<ui::Button>(Record{{"text", rs_sublabel(view)},
                                     {"width", 10},
                                     {"height", 28},
                                     {"corner_radius", 14},
                                     {"font", F(13, current ? "bold" : "normal")},
                                     {"fg_color", current ? _raise() : "transparent"},
                                     {"hover_color", _raise()},
                                     {"text_color", current ? std::string(ACCENT) : _muted()}},
                              [this, view] { _navigate(view); })
            ->pack(Record{{"side", "left"}, {"padx", 2}});
    }
}

// ----- The user menu -----

bool ZidezizaDev::menu_open() const { return app::ref_live(this, _menu_overlay) != nullptr; }

void ZidezizaDev::_close_menu() {
    if (ui::Widget* menu = app::ref_object(this, _menu_overlay)) {
        try {
            menu->destroy();
        } catch (const std::exception&) {
            // A menu Tk has already taken down is closed all the same.
        }
    }
    _menu_overlay = {};
}

bool ZidezizaDev::_escape_menu() {
    if (!menu_open()) return app::MainWindow::_escape_menu();
    _close_menu();
    return true;
}

std::vector<ZidezizaDev::MenuItem> ZidezizaDev::_menu_items() {
    std::vector<MenuItem> items;
    // The password change acts for an administrator alone: the service login, an
    // administrator too, has no password of its own here and gets no item that does nothing.
    if (_role() == "Admin") items.push_back({"Şifrəni dəyiş", [this] { _change_own_password(); }});
    if (_is_admin()) items.push_back({"Ehtiyat nüsxə", [this] { _manual_backup(); }});
    items.push_back({"Açıq / tünd görünüş", [this] { _toggle_theme(); }});
    items.push_back({"Çıxış", [this] { closing()._logout(); }});
    return items;
}

void ZidezizaDev::_toggle_menu() {
    if (app::ref_object(this, _menu_overlay)) {  // a second tap closes it
        _close_menu();
        return;
    }
    const Record user = signed_in_user().is_object() ? signed_in_user() : Record::object();
    const std::vector<MenuItem> items = _menu_items();
    const int n = static_cast<int>(items.size());
    auto* menu = make<ui::Frame>(Record{{"width", 240},
                                        {"height", 38 * n + 78},
                                        {"corner_radius", 10},
                                        {"fg_color", _card()},
                                        {"border_width", 1},
                                        {"border_color", _border()}});
    menu->pack_propagate(false);
    _menu_overlay = {menu, menu->path()};
    std::string role = text_of(user.value("role_name", Record("")));
    if (role.empty()) role = text_of(user.value("role", Record("")));
    menu->make<ui::Label>(Record{{"text", text_of(user.value("full_name", Record("")))},
                                 {"font", F(13, "bold")},
                                 {"text_color", _text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({12, 0})}});
    menu->make<ui::Label>(
            Record{{"text", role}, {"font", F(12)}, {"text_color", _muted()}, {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", Record::array({0, 8})}});
    menu->make<ui::Frame>(Record{{"height", 1}, {"corner_radius", 0}, {"fg_color", _border()}})
        ->pack(Record{{"fill", "x"}});
    for (const MenuItem& item : items) {
        const bool out = item.text == "Çıxış";
        auto run = item.run;
        menu->make<ui::Button>(Record{{"text", "   " + item.text},
                                      {"height", 38},
                                      {"corner_radius", 6},
                                      {"font", F(13)},
                                      {"anchor", "w"},
                                      {"fg_color", "transparent"},
                                      {"hover_color", _raise()},
                                      {"text_color", out ? std::string(BRICK) : _text()}},
                               [this, run] {
                                   _close_menu();
                                   run();
                               })
            ->pack(Record{{"fill", "x"}, {"padx", 4}});
    }
    menu->place(Record{{"relx", 1.0}, {"x", -24}, {"y", 62}, {"anchor", "ne"}});
    menu->lift();
}

// ----- Navigation and the theme -----

void ZidezizaDev::_navigate(const std::string& view) {
    // The restaurant builds each screen at once: no cover, no loading box, no timing.
    _navigate_impl(view);
}

void ZidezizaDev::_navigate_impl(const std::string& view) {
    if (!app::contains(_allowed_views(), view)) {
        dialogs().warning("İcazə yoxdur", "Bu bölməyə giriş icazəniz yoxdur.");
        return;
    }
    _close_menu();
    if (view == "frontoffice") {
        _fo_enter();
        return;
    }
    if (drops_cache(current_view) && current_view != view) {
        _invalidate_views();
        if (shop_store()) settings = shop_store()->get_settings();
    }
    current_view = view;
    _highlight_nav();
    const app::ScreenRoute* row = _route(view);
    if (!row) row = _route("home");
    const app::ScreenFactory make = row ? row->make : app::ScreenFactory();
    _open_screen(row ? row->view : view, make);
}

void ZidezizaDev::_toggle_theme() {
    _close_menu();
    app::MainWindow::_toggle_theme();
}

}  // namespace varokan::restaurant
