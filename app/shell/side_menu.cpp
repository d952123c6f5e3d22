// The side menu, the left column of the default shell: the header with the maker-panel
// button and the shop's name, the screen list, the user card and two rows of window
// buttons at the foot. It is rebuilt whole whenever something it shows changes; the
// builders of the list and the card are in side_menu_list.cpp and side_menu_card.cpp.
#include <functional>

#include "app/shell/side_menu.h"

#include "app/dialogs/dialogs_service.h"
#include "app/main_window.h"
#include "app/kits/window_kits.h"
#include "app/lifecycle/extra_backup_start.h"
#include "store/backups.h"
#include "store/data_store.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

const Record TRANSPARENT{{"fg_color", "transparent"}, {"corner_radius", 0}};

struct WindowButton {
    std::string text;
    ui::Callback command;
};

}  // namespace

void MainWindow::_build_side_menu() {
    // _build_sidebar has emptied the frame and the two maps.
    const std::string accent = _accent();
    SideMenu& side = side_menu();
    side._side_header();
    const Texts allowed = _allowed_views();
    const bool dark = _is_dark(), full_screen = _is_fullscreen();
    // The foot first, from the bottom edge up, so that the list takes what is left.
    side._side_window_rows(dark, full_screen);
    side._side_user_card(accent);
    side._side_screen_list(accent, allowed);
}

void SideMenu::_side_header() {
    auto* head = w_.sidebar->make<ui::Frame>(TRANSPARENT);
    head->pack(
        Record{{"side", "top"}, {"fill", "x"}, {"padx", 16}, {"pady", Record::array({18, 10})}});
    _side_maker_button(head)->pack(Record{{"side", "left"}, {"padx", Record::array({0, 10})}});
    auto* name = head->make<ui::Frame>(TRANSPARENT);
    name->pack(Record{{"side", "left"}});
    name->make<ui::Label>(Record{{"text", w_.bars().shop_title(40)},
                                 {"font", Record{{"size", 14}, {"weight", "bold"}}},
                                 {"text_color", w_._text()},
                                 {"wraplength", 160},
                                 {"justify", "left"},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
}

ui::Widget* SideMenu::_side_maker_button(ui::Widget* parent) {
    _vr_base = w_.maker_panel()._vr_debt_shown().is_null()
                   ? MakerColors{"#15803d", "#22c55e", "#bbf7d0"}
                   : MakerColors{"#b91c1c", "#ef4444", "#fee2e2"};
    auto* button = parent->make<ui::Frame>(Record{{"width", 40},
                                                  {"height", 40},
                                                  {"corner_radius", 10},
                                                  {"fg_color", _vr_base.fill},
                                                  {"border_width", 1},
                                                  {"border_color", _vr_base.bright}});
    button->pack_propagate(false);
    button->grid_propagate(false);
    auto* letters =
        button->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    letters->place(Record{{"relx", 0.5}, {"rely", 0.5}, {"anchor", "center"}});
    const Record font{{"size", 17}, {"weight", "bold"}};
    std::vector<ui::Widget*> clickable{button, letters};
    for (auto [letter, color] :
         {std::pair<const char*, std::string>{"V", "white"}, {"R", _vr_base.light}}) {
        auto* label = letters->make<ui::Label>(
            Record{{"text", letter}, {"font", font}, {"text_color", color}, {"padx", 0}});
        label->pack(Record{{"side", "left"}});
        clickable.push_back(label);
    }
    for (ui::Widget* w : clickable) {
        ui::Tk::get().call({w->path(), "configure", "-cursor", "hand2"});
        w->bind("<Button-1>", [this](const ui::Event&) {
            w_.maker_panel()._vr_panel();
            return ui::Flow::Go;
        });
    }
    w_.bars()._vr_logo = WidgetRef{button, button->path()};
    w_._vr_blink_restart();
    return button;
}

void MainWindow::set_maker_panel(std::unique_ptr<MakerPanel> panel) {
    maker_panel_ = std::move(panel);
}

void MainWindow::_vr_blink_restart() {
    if (!_vr_blink_job.empty()) {
        try {
            after_cancel(_vr_blink_job);
        } catch (const std::exception&) {
            // The timer has run already: nothing to cancel.
        }
    }
    _vr_blink_job = after(800, [this] { maker_panel_->_vr_blink(); });
}

bool MainWindow::_is_fullscreen() {
    try {
        return fullscreen();
    } catch (const std::exception&) {
        return false;
    }
}

void SideMenu::_side_window_rows(bool dark, bool full_screen) {
    // Each row: equal columns (one uniform group per row), flat buttons in muted text.
    auto row = [this](const std::vector<WindowButton>& buttons, const char* group, int height,
                      int pady_below) {
        auto* frame = w_.sidebar->make<ui::Frame>(TRANSPARENT);
        frame->pack(Record{{"side", "bottom"},
                           {"fill", "x"},
                           {"padx", 10},
                           {"pady", Record::array({0, pady_below})}});
        for (size_t i = 0; i < buttons.size(); ++i) {
            frame->columnconfigure(static_cast<int>(i), Record{{"weight", 1}, {"uniform", group}});
            frame
                ->make<ui::Button>(Record{{"text", buttons[i].text},
                                          {"font", Record{{"size", 12}}},
                                          {"height", height},
                                          {"width", 60},
                                          {"corner_radius", 8},
                                          {"fg_color", "transparent"},
                                          {"hover_color", w_._card()},
                                          {"text_color", w_._muted()}},
                                   buttons[i].command)
                ->grid(Record{
                    {"row", 0}, {"column", static_cast<int>(i)}, {"sticky", "ew"}, {"padx", 1}});
        }
    };
    row({{"—  Kiçilt", [this] { w_._minimize(); }},
         {full_screen ? "▢  Pəncərə" : "⬛  Bütöv ekran", [this] { w_._toggle_fullscreen(); }}},
        "wr", 28, 8);
    std::vector<WindowButton> tools{
        {dark ? "☀️  Açıq" : "🌙  Tünd", [this] { w_._toggle_theme(); }}};
    if (w_._is_admin()) {
        tools.push_back({"🖥  Qoşul", [this] { w_._remote_help(); }});
        tools.push_back({"💾  Nüsxə", [this] { w_._manual_backup(); }});
    }
    row(tools, "tool", 30, 0);
}

namespace {

constexpr const char* BACKUP_TITLE = "Ehtiyat nüsxə";

// The notice of a copy made by hand: where it went, and how its extra copy fared.
std::string backup_notice(const std::string& file, const std::string& extra_line) {
    return "Ehtiyat nüsxə yaradıldı:\n\n" + file + "\n\n" + extra_line;
}

}  // namespace

void MainWindow::_manual_backup() {
    if (!store) {
        dialogs().warning(BACKUP_TITLE, "Verilənlər bazası açıq deyil.");
        return;
    }
    std::string file;
    try {
        file = store->backup(true);
    } catch (const std::exception& e) {
        dialogs().error("Xəta", std::string("Ehtiyat nüsxə alınmadı:\n") + e.what());
        return;
    }
    auto* db = dynamic_cast<DataStore*>(store.get());
    if (!db || db->extra_backup_dir().empty()) {
        dialogs().info(BACKUP_TITLE,
                       backup_notice(file, "Fləşkaya avtomatik köçürmə üçün: Parametrlər → Ehtiyat nüsxə."));
        return;
    }
    // A slow or stuck stick must not hang the window: the copy runs on a worker of its own
    // connection under the busy window, and the notice comes when it has ended.
    const std::string mode = db->mode(), db_path = db->db_path();
    kits().dialog_kit()._busy_run(
        "Əlavə nüsxə köçürülür",
        [mode, db_path, file]() -> Record { return extra_copy_by_hand(mode, db_path, file); },
        [this, file](const Record& r) {
            const bool ok = r.contains("ok") && r["ok"].is_boolean() && r["ok"].get<bool>();
            const std::string text = r.contains("err") ? field(r, "err") : field(r, "text");
            dialogs().info(BACKUP_TITLE,
                           backup_notice(file, (ok ? "Əlavə nüsxə: " : "⚠ Əlavə nüsxə: ") + text));
        });
}

}  // namespace varokan::app
