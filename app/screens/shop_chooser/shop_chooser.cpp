// The shop chooser's dialog, its shop rows and the add dialog; every change is written to
// this computer's network file at once.
#include "app/screens/shop_chooser/shop_chooser.h"

#include <algorithm>

#include "app/lifecycle/known_servers.h"
#include "app/look/colors.h"
#include "net/network_config.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/window.h"

namespace varokan::app {

using net::cfg_port;
using net::cfg_text;

namespace {

constexpr const char* SLATE = "#1e293b";
constexpr const char* SLATE_BUTTON = "#334155";
constexpr const char* SLATE_HOVER = "#475569";
constexpr const char* REMOVE_HOVER = "#7f1d1d";
constexpr const char* LIGHT_TEXT = "#f8fafc";
constexpr const char* MUTED_TEXT = "#94a3b8";
constexpr int CHOOSER_W = 560, CHOOSER_H = 470;
constexpr int GRAB_DELAY_MS = 120;

Record font(int size, bool bold = false) {
    Record f{{"size", size}};
    if (bold) f["weight"] = "bold";
    return f;
}

Record plain_frame() { return Record{{"fg_color", "transparent"}, {"corner_radius", 0}}; }

// A slate button of the chooser's bottom bar.
Record bar_button(const std::string& text) {
    return Record{{"text", text},
                  {"height", 38},
                  {"corner_radius", 10},
                  {"fg_color", SLATE_BUTTON},
                  {"hover_color", SLATE_HOVER},
                  {"text_color", LIGHT_TEXT}};
}

void flush_drawing() {
    try {
        ui::Tk::get().update_idletasks();
    } catch (const ui::TclError&) {
    }
}

}  // namespace

ShopChooser::ShopChooser(ui::Widget& parent, KnownServers& servers, std::string mode,
                         ChooserHost host)
    : parent_(parent), servers_(servers), mode_(std::move(mode)), host_(std::move(host)) {}

ShopChooser::~ShopChooser() = default;

std::unique_ptr<StoreInterface> ShopChooser::choose() {
    _chooser_open();
    win->wait_window();
    return std::move(result);
}

void ShopChooser::_chooser_open() {
    win = parent_.make<ui::Toplevel>(Record{{"fg_color", SLATE}});
    win->title("Varokan — Mağaza seçin");
    win->resizable(false, false);
    // Closing the chooser with the close box ends the program; nothing is written.
    win->protocol_close([this] { host_.quit(); });

    auto* body = win->make<ui::Frame>(Record{{"fg_color", SLATE}, {"corner_radius", 16}});
    body->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", 12}});
    body->make<ui::Label>(Record{{"text", "🏪  Mağaza seçin"},
                                 {"font", font(20, true)},
                                 {"text_color", LIGHT_TEXT},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({18, 2})}});
    body->make<ui::Label>(Record{{"text", "Hansı mağazanın bazası ilə işləmək istəyirsiniz?"},
                                 {"font", font(12)},
                                 {"text_color", MUTED_TEXT},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({0, 10})}});
    list = body->make<ui::Frame>(plain_frame());
    list->pack(Record{{"fill", "x"}, {"padx", 20}});
    _chooser_draw();

    status = body->make<ui::Label>(Record{{"text", ""},
                                          {"font", font(12)},
                                          {"text_color", COLOR_RED},
                                          {"wraplength", 420},
                                          {"justify", "left"},
                                          {"anchor", "w"}});
    status->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({8, 0})}});
    auto* bar = body->make<ui::Frame>(plain_frame());
    bar->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({10, 18})}});
    bar->make<ui::Button>(bar_button("＋  Mağaza əlavə et"), [this] { _chooser_add(); })
        ->pack(Record{{"side", "left"}});
    bar->make<ui::Button>(bar_button("💻  Bu kompüterin öz bazası"), [this] { _chooser_local(); })
        ->pack(Record{{"side", "right"}});

    host_.center(win, CHOOSER_W, CHOOSER_H);
    ui::Toplevel* dialog = win;
    win->after(GRAB_DELAY_MS, [dialog] { dialog->grab_set(); });
}

void ShopChooser::_chooser_draw() {
    std::vector<ui::Widget*> rows;
    for (const auto& row : list->children()) rows.push_back(row.get());
    for (ui::Widget* row : rows) row->destroy();
    const Records shops = KnownServers::_client_stores(net::load_config());
    const std::string last = cfg_text(net::load_config(), "last_store");
    for (const Record& shop : shops) {
        const bool is_last = !last.empty() && cfg_text(shop, "host") == last;
        auto* row = list->make<ui::Frame>(plain_frame());
        row->pack(Record{{"fill", "x"}, {"pady", 4}});
        row->make<ui::Button>(Record{{"text", "✕"},
                                     {"width", 36},
                                     {"height", 36},
                                     {"corner_radius", 8},
                                     {"fg_color", SLATE_BUTTON},
                                     {"hover_color", REMOVE_HOVER},
                                     {"text_color", LIGHT_TEXT}},
                              [this, shop] { _chooser_remove(shop); })
            ->pack(Record{{"side", "right"}});
        row->make<ui::Label>(Record{{"text", cfg_text(shop, "host")},
                                    {"width", 120},
                                    {"font", font(11)},
                                    {"text_color", MUTED_TEXT}})
            ->pack(Record{{"side", "right"}, {"padx", 8}});
        row->make<ui::Button>(
               Record{{"text", "🏪  " + cfg_text(shop, "name") + (is_last ? "   ✓ son" : "")},
                      {"anchor", "w"},
                      {"height", 48},
                      {"corner_radius", 12},
                      {"font", font(15, true)},
                      {"fg_color", is_last ? COLOR_EMERALD : SLATE_BUTTON},
                      {"hover_color", COLOR_EMERALD_HOVER},
                      {"text_color", LIGHT_TEXT}},
               [this, shop] { _chooser_connect(shop); })
            ->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    }
}

void ShopChooser::_chooser_connect(const Record& shop) {
    const std::string name = cfg_text(shop, "name"), host = cfg_text(shop, "host");
    status->configure(Record{{"text", name + " — qoşulur..."}, {"text_color", MUTED_TEXT}});
    flush_drawing();
    std::unique_ptr<StoreInterface> opened;
    try {
        opened = servers_.links()._plain_remote_open(
            net::RemoteTarget{mode_, host, cfg_port(shop), cfg_text(shop, "token"), 15, false});
        if (!opened) throw std::runtime_error("server cavab vermədi");
    } catch (const std::exception& e) {
        status->configure(
            Record{{"text", "✗ " + name + " (" + host + "): qoşulmaq alınmadı.\n" + e.what() +
                                "\nMağaza kompüteri açıqdır, Varokan işləyir, Tailscale "
                                "qoşuludur?"},
                   {"text_color", COLOR_RED}});
        return;
    }
    // A failure is a callback error; the chooser stays open.
    net::update_config(
        [&](Record& cfg) {
            cfg["last_store"] = host;
            return true;
        },
        net::DamagedFile::start_afresh);
    auto title = APP_TITLES.find(mode_);
    host_.set_title("Varokan " + (title == APP_TITLES.end() ? mode_ : title->second) + " — " +
                    name + " (" + host + ")");
    result = std::move(opened);
    win->destroy();
}

void ShopChooser::_chooser_remove(const Record& shop) {
    if (!host_.ask_over(*win, "Mağaza", "\"" + cfg_text(shop, "name") + "\" siyahıdan silinsin?"))
        return;
    Records kept;
    for (const Record& s : KnownServers::_client_stores(net::load_config()))
        if (cfg_text(s, "host") != cfg_text(shop, "host")) kept.push_back(s);
    _chooser_save_list(kept);
    _chooser_draw();
}

void ShopChooser::_chooser_add() {
    auto* dlg = win->make<ui::Toplevel>(Record{{"fg_color", SLATE}});
    add_win = dlg;
    fields.clear();
    dlg->title("Mağaza əlavə et");
    dlg->resizable(false, false);
    dlg->transient(*win);
    auto* body = dlg->make<ui::Frame>(Record{{"fg_color", SLATE}, {"corner_radius", 14}});
    body->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", 10}});
    struct Field {
        const char* key;
        const char* caption;
        const char* placeholder;
    };
    static const Field FIELDS[] = {
        {"name", "Mağazanın adı", "Məs.: Nərimanov filialı"},
        {"host", "Ünvan (Tailscale: 100.x.x.x)", "100.64.12.7"},
        {"port", "Port", "8765"},
        {"token", "Birləşmə kodu (mağazanın Parametrlər → Şəbəkə)", "482913"},
    };
    for (const Field& f : FIELDS) {
        body->make<ui::Label>(Record{{"text", f.caption},
                                     {"font", font(12)},
                                     {"text_color", MUTED_TEXT},
                                     {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", Record::array({8, 0})}});
        auto* entry = body->make<ui::Entry>(
            Record{{"width", 300}, {"height", 34}, {"placeholder_text", f.placeholder}});
        entry->pack(Record{{"padx", 16}});
        fields[f.key] = entry;
    }
    fields["port"]->insert("0", std::to_string(net::DEFAULT_PORT));
    add_msg = body->make<ui::Label>(Record{{"text", ""},
                                           {"font", font(12)},
                                           {"wraplength", 300},
                                           {"justify", "left"},
                                           {"anchor", "w"}});
    add_msg->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", Record::array({6, 0})}});
    body->make<ui::Button>(Record{{"text", "Yoxla və əlavə et"},
                                  {"height", 38},
                                  {"fg_color", COLOR_EMERALD},
                                  {"hover_color", COLOR_EMERALD_HOVER}},
                           [this] { _chooser_add_ok(); })
        ->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", 14}});
    dlg->after(GRAB_DELAY_MS, [dlg] { dlg->grab_set(); });
}

void ShopChooser::_chooser_add_ok() {
    auto value = [this](const char* key) { return trim(fields.at(key)->get()); };
    auto say = [this](const std::string& text, const std::string& color) {
        add_msg->configure(Record{{"text", text}, {"text_color", color}});
    };
    const std::string name = value("name"), host = value("host"), port_text = value("port"),
                      token = value("token");
    if (name.empty() || host.empty()) return say("Ad və ünvan mütləqdir", COLOR_RED);
    int port = net::DEFAULT_PORT;
    if (!port_text.empty()) {
        const bool digits = std::all_of(port_text.begin(), port_text.end(),
                                        [](unsigned char c) { return c >= '0' && c <= '9'; });
        if (!digits || port_text.size() > 5) return say("Port rəqəm olmalıdır", COLOR_RED);
        port = std::stoi(port_text);
        if (port < 1 || port > 65535) return say("Port rəqəm olmalıdır", COLOR_RED);
    }
    say("Yoxlanılır...", MUTED_TEXT);
    flush_drawing();
    const auto [ok, message] = servers_.links()._test_connection(host, port, token);
    if (!ok) return say(message, COLOR_RED);
    Records shops;
    for (const Record& s : KnownServers::_client_stores(net::load_config()))
        if (cfg_text(s, "host") != host) shops.push_back(s);
    if (shops.size() >= static_cast<size_t>(KnownServers::MAX_STORES))
        return say("Ən çox " + std::to_string(KnownServers::MAX_STORES) +
                       " mağaza əlavə etmək olar. Əvvəlcə birini siyahıdan silin.",
                   COLOR_RED);
    shops.push_back(Record{{"name", name}, {"host", host}, {"port", port}, {"token", token}});
    _chooser_save_list(shops);
    add_win->destroy();
    add_win = nullptr;
    _chooser_draw();
}

void ShopChooser::_chooser_local() { win->destroy(); }

void ShopChooser::_chooser_save_list(const Records& shops) {
    net::update_config(
        [&](Record& cfg) {
            cfg["stores"] = shops;
            cfg.erase("host");
            return true;
        },
        net::DamagedFile::start_afresh);
}

}  // namespace varokan::app
