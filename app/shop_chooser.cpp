// The shop chooser of a network till that works with several shops: it lists the shops,
// connects to the one the user picks, adds a shop after a connection test, removes one, or
// lets the user open this computer's own database. It draws its own dark slate look
// whatever the theme, while the main window is still transparent behind it.
#include <algorithm>

#include "app/colors.h"
#include "app/main_window.h"
#include "net/network_config.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/dialogs.h"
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
// Tk refuses a grab on a window that is not viewable yet, so both dialogs here wait this long
// after they are built before calling grab_set.
constexpr int GRAB_DELAY_MS = 120;

// The weight key is added only for bold text; otherwise the record leaves the weight to the
// widget's own default.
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

// Paints pending changes without handling clicks or keys. The connection calls below run inside a
// button callback, where the event loop stands still, so a "connecting" text set just before them
// would otherwise not appear until they return. A Tcl error costs only the repaint, hence it is
// dropped.
void flush_drawing() {
    try {
        ui::Tk::get().update_idletasks();
    } catch (const ui::TclError&) {
    }
}

}  // namespace

// Runs the chooser as a blocking call: wait_window keeps handling events, and with them the button
// callbacks, until the chooser window is destroyed. The result must be moved out before reset(),
// which destroys the ShopChooser holding it. It is filled only by _chooser_connect, so a window
// that ends any other way gives a null pointer.
std::unique_ptr<StoreInterface> MainWindow::_pick_store(const std::string& mode, Record&) {
    _chooser_open(mode);
    _chooser->win->wait_window();
    std::unique_ptr<StoreInterface> chosen = std::move(_chooser->result);
    _chooser.reset();
    return chosen;
}

// Sets up fresh state and widgets but does not wait. The callbacks capture `this` and reach the
// widgets through _chooser, so _chooser has to stay alive for as long as the window does.
void MainWindow::_chooser_open(const std::string& mode) {
    _chooser = std::make_unique<ShopChooser>();
    _chooser->mode = mode;
    auto* win = make<ui::Toplevel>(Record{{"fg_color", SLATE}});
    _chooser->win = win;
    win->title("Varokan — Mağaza seçin");
    win->resizable(false, false);
    // Closing the chooser with the close box ends the program; nothing is written.
    win->protocol_close([this] { _quit_start(); });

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
    // The rows get a frame of their own so that _chooser_draw can destroy and rebuild them without
    // touching the captions above or the status line and buttons below. This first draw runs
    // before the status label exists, so _chooser_draw must not use `status`.
    _chooser->list = body->make<ui::Frame>(plain_frame());
    _chooser->list->pack(Record{{"fill", "x"}, {"padx", 20}});
    _chooser_draw();

    // Starts empty and is filled by _chooser_connect, muted while connecting and red after a
    // failure, so the text and its colour are set together.
    _chooser->status = body->make<ui::Label>(Record{{"text", ""},
                                                    {"font", font(12)},
                                                    {"text_color", COLOR_RED},
                                                    {"wraplength", 420},
                                                    {"justify", "left"},
                                                    {"anchor", "w"}});
    _chooser->status->pack(Record{{"anchor", "w"}, {"padx", 20}, {"pady", Record::array({8, 0})}});
    auto* bar = body->make<ui::Frame>(plain_frame());
    bar->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({10, 18})}});
    bar->make<ui::Button>(bar_button("＋  Mağaza əlavə et"), [this] { _chooser_add(); })
        ->pack(Record{{"side", "left"}});
    bar->make<ui::Button>(bar_button("💻  Bu kompüterin öz bazası"), [this] { _chooser_local(); })
        ->pack(Record{{"side", "right"}});

    DialogKit::_center_dialog(win, CHOOSER_W, CHOOSER_H);
    win->after(GRAB_DELAY_MS, [win] { win->grab_set(); });
}

// Rebuilds the rows from the saved configuration rather than from memory, so callers that change
// the list must save it first. The child pointers are copied out beforehand so that the loop does
// not walk children() while rows are being destroyed.
void MainWindow::_chooser_draw() {
    ui::Widget* list = _chooser->list;
    std::vector<ui::Widget*> rows;
    for (const auto& row : list->children()) rows.push_back(row.get());
    for (ui::Widget* row : rows) row->destroy();
    const Records shops = _client_stores(net::load_config());
    const std::string last = cfg_text(net::load_config(), "last_store");
    for (const Record& shop : shops) {
        // Shops are recognised by host, the value _chooser_connect stores as last_store. The
        // emptiness test keeps an entry with a blank host from being marked when no last shop is
        // remembered.
        const bool is_last = !last.empty() && cfg_text(shop, "host") == last;
        auto* row = list->make<ui::Frame>(plain_frame());
        row->pack(Record{{"fill", "x"}, {"pady", 4}});
        // The remove button and the address are packed first, at the right, so they keep their
        // space and the expanding shop button takes what remains. The callback holds its own copy
        // of `shop`, because the `shops` list ends with this method while the button lives on.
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

// Connects first and records afterwards: last_store, the window title and the result change only
// once a store has really opened. On failure the chooser stays open with the reason shown, and the
// user can try again or pick another shop.
void MainWindow::_chooser_connect(const Record& shop) {
    const std::string name = cfg_text(shop, "name"), host = cfg_text(shop, "host");
    _chooser->status->configure(
        Record{{"text", name + " — qoşulur..."}, {"text_color", MUTED_TEXT}});
    flush_drawing();
    std::unique_ptr<StoreInterface> opened;
    try {
        opened = _plain_remote_open(net::RemoteTarget{_chooser->mode, host, cfg_port(shop),
                                                      cfg_text(shop, "token"), 15, false});
        // A null store is turned into an exception so that both kinds of failure end in the one
        // message below.
        if (!opened) throw std::runtime_error("server cavab vermədi");
    } catch (const std::exception& e) {
        _chooser->status->configure(
            Record{{"text", "✗ " + name + " (" + host + "): qoşulmaq alınmadı.\n" + e.what() +
                                "\nMağaza kompüteri açıqdır, Varokan işləyir, Tailscale "
                                "qoşuludur?"},
                   {"text_color", COLOR_RED}});
        return;
    }
    // The configuration is read again and a single key changed, so the other settings are written
    // back as they were. If saving throws, `opened` is released on the way out and `result` stays
    // unset.
    Record cfg = net::load_config();
    cfg["last_store"] = host;
    net::save_config(cfg);  // a failure is a callback error; the chooser stays open
    // A mode without an entry in APP_TITLES is shown as its own text, so the title still names
    // something.
    auto title = APP_TITLES.find(_chooser->mode);
    this->title("Varokan " + (title == APP_TITLES.end() ? _chooser->mode : title->second) + " — " +
                name + " (" + host + ")");
    // The result has to be in place before destroy(), since the end of the window is what lets
    // _pick_store continue and collect it.
    _chooser->result = std::move(opened);
    _chooser->win->destroy();
}

void MainWindow::_chooser_remove(const Record& shop) {
    if (!_ask_over(*_chooser->win, "Mağaza",
                   "\"" + cfg_text(shop, "name") + "\" siyahıdan silinsin?"))
        return;
    Records kept;
    for (const Record& s : _client_stores(net::load_config()))
        if (cfg_text(s, "host") != cfg_text(shop, "host")) kept.push_back(s);
    _chooser_save_list(kept);
    _chooser_draw();
}

// Builds the dialog for a new shop; the checks and the saving happen in _chooser_add_ok, which
// finds the entries through _chooser->fields.
void MainWindow::_chooser_add() {
    auto* dlg = _chooser->win->make<ui::Toplevel>(Record{{"fg_color", SLATE}});
    _chooser->add_win = dlg;
    _chooser->fields.clear();
    dlg->title("Mağaza əlavə et");
    dlg->resizable(false, false);
    dlg->transient(*_chooser->win);
    auto* body = dlg->make<ui::Frame>(Record{{"fg_color", SLATE}, {"corner_radius", 14}});
    body->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", 10}});
    struct Field {
        const char* key;
        const char* caption;
        const char* placeholder;
    };
    // The keys must match those _chooser_add_ok asks for, as it looks them up with at(), which
    // throws on an unknown key. The last column is placeholder text, a hint and not a value.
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
        _chooser->fields[f.key] = entry;
    }
    // The default port is real text in the entry, unlike the placeholders, so it is submitted
    // unless the user edits it.
    _chooser->fields["port"]->insert("0", std::to_string(net::DEFAULT_PORT));
    // No colour is given here because `say` in _chooser_add_ok sets one with every message.
    _chooser->add_msg = body->make<ui::Label>(Record{{"text", ""},
                                                     {"font", font(12)},
                                                     {"wraplength", 300},
                                                     {"justify", "left"},
                                                     {"anchor", "w"}});
    _chooser->add_msg->pack(Record{{"anchor", "w"}, {"padx", 16}, {"pady", Record::array({6, 0})}});
    body->make<ui::Button>(Record{{"text", "Yoxla və əlavə et"},
                                  {"height", 38},
                                  {"fg_color", COLOR_EMERALD},
                                  {"hover_color", COLOR_EMERALD_HOVER}},
                           [this] { _chooser_add_ok(); })
        ->pack(Record{{"fill", "x"}, {"padx", 16}, {"pady", 14}});
    dlg->after(GRAB_DELAY_MS, [dlg] { dlg->grab_set(); });
}

// Checks the input, tests the connection, then saves. Every refusal returns before anything is
// written and leaves the dialog open with what the user typed.
void MainWindow::_chooser_add_ok() {
    auto value = [this](const char* key) { return trim(_chooser->fields.at(key)->get()); };
    auto say = [this](const std::string& text, const std::string& color) {
        _chooser->add_msg->configure(Record{{"text", text}, {"text_color", color}});
    };
    const std::string name = value("name"), host = value("host"), port_text = value("port"),
                      token = value("token");
    if (name.empty() || host.empty()) return say("Ad və ünvan mütləqdir", COLOR_RED);
    // An emptied port field is accepted and means the default port.
    int port = net::DEFAULT_PORT;
    if (!port_text.empty()) {
        const bool digits = std::all_of(port_text.begin(), port_text.end(),
                                        [](unsigned char c) { return c >= '0' && c <= '9'; });
        // Five digits at most keep std::stoi within int, the largest input being 99999. "70000"
        // passes here and is refused by the range test below; "00080" is accepted as 80; "-1"
        // fails on its sign.
        if (!digits || port_text.size() > 5) return say("Port rəqəm olmalıdır", COLOR_RED);
        port = std::stoi(port_text);
        if (port < 1 || port > 65535) return say("Port rəqəm olmalıdır", COLOR_RED);
    }
    say("Yoxlanılır...", MUTED_TEXT);
    flush_drawing();
    const auto [ok, message] = _test_connection(host, port, token);
    if (!ok) return say(message, COLOR_RED);
    // An entry with the same host is left out before the count, so adding a known host again
    // replaces its name, port and token and moves it to the end. With MAX_STORES different hosts
    // saved, such an update still passes, because one fewer remains at the test below.
    Records shops;
    for (const Record& s : _client_stores(net::load_config()))
        if (cfg_text(s, "host") != host) shops.push_back(s);
    if (shops.size() >= static_cast<size_t>(MAX_STORES))
        return say("Ən çox " + std::to_string(MAX_STORES) +
                       " mağaza əlavə etmək olar. Əvvəlcə birini siyahıdan silin.",
                   COLOR_RED);
    shops.push_back(Record{{"name", name}, {"host", host}, {"port", port}, {"token", token}});
    // Saving comes before closing, so if it throws, the dialog is still there with its values. The
    // redraw follows the save because it reads the file back.
    _chooser_save_list(shops);
    _chooser->add_win->destroy();
    _chooser->add_win = nullptr;
    _chooser_draw();
}

// Ends the wait with `result` still null, which is how _pick_store reports that no shop server was
// chosen.
void MainWindow::_chooser_local() { _chooser->win->destroy(); }

// Replaces the whole "stores" list, an empty one included, and drops the top-level "host" key,
// keeping the rest of the configuration as loaded. Errors from saving pass through to the caller.
void MainWindow::_chooser_save_list(const Records& shops) {
    Record cfg = net::load_config();
    cfg["stores"] = shops;
    cfg.erase("host");
    net::save_config(cfg);
}

// The owner is passed on so that the question belongs to the chooser and not to the main window
// behind it.
bool MainWindow::_ask_over(const ui::Widget& owner, const std::string& title,
                           const std::string& message) {
    return ui::ask_yes_no(&owner, title, message);
}

}  // namespace varokan::app
