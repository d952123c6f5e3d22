/*
 * Lets the user choose whether this computer stands alone, is the server or is a client, and
 * writes the choice to the network file. build reads the file into cfg_, and render rebuilds the
 * connection part whenever the role changes. save turns the controls into a plan, which is either
 * written at once or first tested on a worker thread and then passed to finish_save. testing_ is
 * shared by save and check, so one test runs at a time. After a plan is written the program is
 * closed, to be opened again in its new role.
 */
#include "app/screens/settings/network/network_page.h"

#include "app/app_context.h"
#include "app/desktop/autostart.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/cards.h"
#include "app/kits/settings_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/settings/network/background_test.h"
#include "app/screens/settings/network/branch_card.h"
#include "net/branch_peers.h"
#include "net/client_store.h"
#include "net/lan_discovery.h"
#include "net/lan_server.h"
#include "net/network_config.h"
#include "platform/platform.h"
#include "store/digest.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/option_records.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "ui/variable.h"

namespace varokan::app {

namespace {

constexpr int WRAP = 640;
// Limits the buttons drawn for earlier servers; entries beyond it stay in the file.
constexpr size_t KNOWN_BUTTONS_MAX = 5;
// A label of the menu, not a terminal name: choice() turns it into an empty name, and an empty
// stored name is shown as this label.
constexpr const char* AUTOMATIC = "Avtomatik";
constexpr const char* JOIN_CODE_KEY = "net_token";

// The time of an ISO time text as "%H:%M:%S".
std::string clock_part(const std::string& iso) {
    // In a text such as YYYY-MM-DDTHH:MM:SS the eight characters from position 11 are the clock
    // time. A shorter text comes back whole, which also keeps substr from throwing.
    return iso.size() >= 19 ? iso.substr(11, 8) : iso;
}

std::string joined(const std::vector<std::string>& parts, const std::string& sep) {
    std::string out;
    // The separator goes in only once something has been written: "a" and "b" with ", " give "a,
    // b", and an empty list gives an empty text.
    for (const std::string& p : parts) out += (out.empty() ? "" : sep) + p;
    return out;
}

}  // namespace

// Pairs of the label shown and the role stored. The order is that of the buttons, and label_of
// falls back to the first pair, so standalone has to stay first to agree with the fallback of
// role_of.
const std::vector<std::pair<std::string, std::string>>& NetworkPage::ROLES_() {
    static const std::vector<std::pair<std::string, std::string>> roles = {
        {"Tək kompüter", "standalone"},
        {"Server (baza burada)", "server"},
        {"Müştəri (kassa / ofis)", "client"}};
    return roles;
}

std::string NetworkPage::role_of(const std::string& label) {
    for (const auto& [l, role] : ROLES_())
        if (l == label) return role;
    return "standalone";
}

std::string NetworkPage::label_of(const std::string& role) {
    for (const auto& [label, r] : ROLES_())
        if (r == role) return label;
    return ROLES_().front().first;  // no role, or one the page does not know
}

const std::vector<std::string>& NetworkPage::TERMINAL_NAMES() {
    static const std::vector<std::string> names = {"Admin",    "Kassa 1",  "Kassa 2",
                                                   "Kassa 3", "Operator", "Mühasib"};
    return names;
}

NetworkPage::NetworkPage(Env env) : SettingsPage(std::move(env)) {}
NetworkPage::~NetworkPage() = default;

// The order matters: the cards read links_, cfg_ and damaged_, and render fills the frame and
// clears the label that build_connection_card makes.
void NetworkPage::build(ui::ScrollableFrame* body) {
    body_ = body;
    links_ = network_links_for(ctx());
    cfg_ = net::load_config();
    // Remembered for the life of the page. The controls were filled without the file's contents,
    // so save refuses even if the file becomes readable later.
    damaged_ = !net::network_file_readable();
    role_label_ = label_of(net::cfg_text(cfg_, "role"));
    build_role_card(body);
    build_connection_card(body);
    // The kit's save calls this; save() explains what the returned text means.
    kit()._set_savers.push_back([this] { return save(); });
    render();
    // The card gets the page's completed links, so both run the same connection test. The page
    // owns it because its buttons call back into it.
    branch_ = std::make_unique<BranchCard>(ctx(), kit(), links_);
    branch_->build(body, 2);
}

void NetworkPage::build_role_card(ui::Widget* body) {
    const Look& look = ctx().look();
    SettingsCard* card = kit()._s_card(
        body, 0, 0, "🌐  Bu kompüterin rolu",
        "Server — baza bu kompüterdədir (tövsiyə: Admin kompüteri, UPS-ə qoşulu). Kassalar və ofis "
        "kompüterləri — müştəri: serverin bazası ilə işləyir. Server əlçatmaz olanda kassalar OFLAYN "
        "satışa davam edir, əlaqə qayıdanda satışlar özü göndərilir.",
        2);
    if (damaged_) {
        auto* warn = card->make<ui::Label>(Record{{"text", std::string("⚠ ") + net::DAMAGED_NETWORK_FILE},
                                                  {"font", font_spec(12, true)},
                                                  {"text_color", COLOR_RED},
                                                  {"wraplength", WRAP},
                                                  {"justify", "left"},
                                                  {"anchor", "w"}});
        warn->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", pad(0, 6)}});
    }
    Record labels = Record::array();
    for (const auto& [label, role] : ROLES_()) labels.push_back(label);
    role_btn = card->make<ui::SegmentedButton>(Record{{"values", labels}, {"height", 36}},
                                               [this](const std::string& label) { choose_role(label); });
    role_btn->set(role_label_);
    role_btn->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", pad(4, 8)}});
    card->_vr_rows = 1;
    SettingsRow* row = kit()._s_row(card, "Bu kompüterin adı",
                                    "satışlar və Admin panelindəki vəziyyət bu adla görünür");
    std::vector<std::string> names = TERMINAL_NAMES();
    const std::string stored = net::cfg_text(cfg_, "terminal");
    // A stored name outside the fixed list is added at the end, so that the menu can show it and a
    // save keeps it. With "Kassa 7" stored, the menu holds the automatic entry, the six fixed
    // names and "Kassa 7".
    if (!stored.empty() && !contains(names, stored)) names.push_back(stored);
    Record values = Record::array({AUTOMATIC});
    for (const std::string& n : names) values.push_back(n);
    // Made before the menu, which gets only its name, and kept as a member because choice() reads
    // the selection from it.
    term_var_ = std::make_unique<ui::Variable>(stored.empty() ? AUTOMATIC : stored);
    term_menu = row->make<ui::OptionMenu>(Record{{"values", values},
                                                 {"variable", term_var_->name()},
                                                 {"width", 170},
                                                 {"height", 34},
                                                 {"fg_color", look._bg()},
                                                 {"text_color", look._text()}});
    term_menu->pack(Record{{"side", "right"}});
}

void NetworkPage::build_connection_card(ui::Widget* body) {
    SettingsCard* card = kit()._s_card(body, 1, 0, "🔌  Bağlantı", "", 2);
    // Holds the widgets that depend on the role, which render destroys. The message label below is
    // a child of the card instead, so it survives a change of role and can anchor a test that is
    // still running.
    bx = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    bx->pack(Record{{"fill", "x"}, {"padx", 18}});
    msg = card->make<ui::Label>(Record{{"text", ""},
                                       {"font", font_spec(12)},
                                       {"text_color", ctx().look()._muted()},
                                       {"wraplength", WRAP},
                                       {"justify", "left"},
                                       {"anchor", "w"}});
    msg->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", pad(6, 4)}});
}

// Does nothing before the label exists or after its widget was destroyed.
void NetworkPage::show(const std::string& text, const std::string& color) {
    if (msg && msg->exists()) msg->configure(Record{{"text", text}, {"text_color", color}});
}

// role_label_ is what render and choice() go by. The button is set only when it shows something
// else, so its own callback does not set it again.
void NetworkPage::choose_role(const std::string& label) {
    role_label_ = label;
    if (role_btn->get() != label) role_btn->set(label);
    render();
}

// Destroys the old widgets first, then clears the pointers to them, then builds the form of the
// chosen role. Code that runs later, such as the end of a test, can therefore tell by a null
// pointer that a control is not on the present form.
void NetworkPage::render() {
    while (!bx->children().empty()) bx->children().back()->destroy();
    // Also frees the variable behind the multi-store switch, which is why it comes after the
    // switch is destroyed.
    fields = Fields{};
    check_btn = token_btn = diag_btn = nullptr;
    auto_switch = nullptr;
    status = nullptr;
    // Clears the message of the former form. A caller with something to say has to call show after
    // render, as new_token does.
    show("", ctx().look()._muted());
    const std::string role = role_of(role_label_);
    if (role == "server")
        render_server();
    else if (role == "client")
        render_client();
    else
        render_standalone();
}

void NetworkPage::render_standalone() {
    bx->make<ui::Label>(Record{{"text", "Bu kompüter öz bazası ilə tək işləyir."},
                               {"font", font_spec(13)},
                               {"text_color", ctx().look()._muted()},
                               {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(4, 4)}});
}

void NetworkPage::server_strip(bool is_remote) {
    const Look& look = ctx().look();
    // While this computer works through a client link the join code is not asked for, and the cell
    // shows the text for a code that does not exist yet.
    const std::string code = is_remote ? "" : text_of(ctx()._get_meta(JOIN_CODE_KEY, ""));
    const std::vector<std::string> ips = net::local_ips();
    auto* strip = bx->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 12}});
    strip->pack(Record{{"fill", "x"}, {"pady", pad(4, 6)}});
    // The port is the one in the config read when the page was built. A computer with several
    // addresses shows them all, joined by commas, and one with none shows a dash.
    const std::vector<std::pair<std::string, std::string>> cells = {
        {"IP ünvanı", ips.empty() ? "—" : joined(ips, ", ")},
        {"Port", std::to_string(net::cfg_port(cfg_))},
        {"Birləşmə kodu", code.empty() ? "(server açılanda yaranacaq)" : code}};
    for (size_t i = 0; i < cells.size(); ++i) {
        // Columns of one uniform group with equal weights get the same width, so a long address
        // list does not squeeze the other cells.
        strip->columnconfigure(static_cast<int>(i), Record{{"weight", 1}, {"uniform", "netstrip"}});
        auto* cell = strip->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        cell->grid(Record{{"row", 0}, {"column", static_cast<int>(i)}, {"sticky", "w"}, {"padx", 14}, {"pady", 10}});
        cell->make<ui::Label>(Record{{"text", cells[i].first}, {"font", font_spec(11)}, {"text_color", look._muted()}})
            ->pack(Record{{"anchor", "w"}});
        cell->make<ui::Label>(Record{{"text", cells[i].second},
                                     {"font", font_spec(16, true)},
                                     {"text_color", look._accent()},
                                     {"wraplength", 220},
                                     {"justify", "left"}})
            ->pack(Record{{"anchor", "w"}});
    }
}

// Says whether the server runs in this program and who has connected to it. On a client link no
// line is made and status stays null.
void NetworkPage::server_status(bool is_remote) {
    if (is_remote) return;
    const Look& look = ctx().look();
    std::string text;
    std::string color = look._muted();
    // An empty link function and a null server both count as no server running.
    if (net::LanServer* server = links_.lan_server ? links_.lan_server() : nullptr) {
        std::vector<std::string> seen;
        for (const auto& [address, when] : server->clients()) seen.push_back(address + " — " + clock_part(when));
        text = seen.empty() ? "Server işləyir, hələ qoşulan yoxdur."
                            : "Qoşulan kompüterlər: " + joined(seen, ", ");
    } else {
        color = COLOR_AMBER;
        // cfg_ holds the role stored when the page was built, not the one just picked. A computer
        // stored as server should have one running, so it gets the warning; one where server is
        // only being chosen is told that saving and opening again will start it.
        text = net::cfg_text(cfg_, "role") == "server"
                   ? "⚠ Server xidməti işləmir — proqramı bağlayıb yenidən açın. Düzəlməsə, «🩺 Şəbəkə "
                     "yoxlaması» düyməsini basın."
                   : "«Yadda saxla» basandan sonra proqram yenidən açılır və server işə düşür.";
    }
    status = bx->make<ui::Label>(Record{{"text", text},
                                        {"font", font_spec(12)},
                                        {"text_color", color},
                                        {"wraplength", WRAP},
                                        {"justify", "left"},
                                        {"anchor", "w"}});
    status->pack(Record{{"anchor", "w"}, {"pady", pad(2, 4)}});
}

void NetworkPage::render_server() {
    const Look& look = ctx().look();
    // True when the open store is reached through another computer's server. The join code button
    // and the autostart switch belong to a computer with its own store, so they are left out then.
    const bool is_remote = net::client_link(ctx().shop_store()) != nullptr;
    server_strip(is_remote);
    server_status(is_remote);
    if (!is_remote) {
        token_btn = _btn2(ctx().look(), bx, "Yeni birləşmə kodu", [this] { new_token(); }, 34, 170, COLOR_AMBER);
        token_btn->pack(Record{{"anchor", "w"}, {"pady", pad(8, 0)}});
        bx->make<ui::Label>(Record{{"text",
                                    "Kod yalnız yeni kompüteri qoşmaq üçündür: qoşulmuş kassalar yeni koddan "
                                    "sonra da işləyir."},
                                   {"font", font_spec(11)},
                                   {"text_color", look._muted()},
                                   {"wraplength", WRAP},
                                   {"justify", "left"}})
            ->pack(Record{{"anchor", "w"}, {"pady", pad(2, 0)}});
        // Where the platform offers no autostart the switch shows off, and using it ends in the
        // failure message of toggle_auto.
        bool on = false;
        if (ctx().os().autostart)
            on = AutostartSwitch(ctx().mode(), *ctx().os().autostart, ctx().shop_store())._autostart_get();
        // Replaces the variable of an earlier render, whose switch is already destroyed by now.
        auto_var = std::make_unique<ui::Variable>(on ? "1" : "0");
        auto_switch = sw_line("Sistem açılanda Varokan avtomatik açılsın (server həmişə işləsin)", *auto_var,
                              [this] { toggle_auto(); });
        bx->make<ui::Label>(Record{{"text",
                                    "Digər kompüterlər bu kompüterə proqram açıq olan kimi qoşulur — burada heç "
                                    "kim proqrama daxil olmasa da (giriş ekranında dayansa da)."},
                                   {"font", font_spec(11)},
                                   {"text_color", look._muted()},
                                   {"wraplength", WRAP},
                                   {"justify", "left"}})
            ->pack(Record{{"anchor", "w"}, {"padx", pad(52, 0)}});
    }
    add_diagnosis_button();
}

void NetworkPage::render_client() {
    const Look& look = ctx().look();
    Records known;
    const Record& list = member(cfg_, "known_servers");
    // Entries that are not objects or have no host are dropped: a button for one could not fill in
    // an address.
    if (list.is_array())
        for (const Record& k : list)
            if (k.is_object() && !net::cfg_text(k, "host").empty()) known.push_back(k);
    const Record last = known.empty() ? Record::object() : known.front();
    // Each field falls back by itself: the value in the config, then that of the first known
    // server, then the fallback. With no port in the config and "5000" in the first known server
    // the entry shows 5000; with neither it shows the default port.
    const auto prefill = [&](const char* key, const std::string& fallback) {
        std::string v = net::cfg_text(cfg_, key);
        if (v.empty()) v = net::cfg_text(last, key);
        return v.empty() ? fallback : v;
    };
    fields.host = entry("Serverin IP ünvanı", prefill("host", ""));
    fields.port = entry("Port", prefill("port", std::to_string(net::DEFAULT_PORT)), 110);
    fields.token = entry("Birləşmə kodu (serverin Parametrlərində)", prefill("token", ""), 140);
    if (!known.empty()) {
        kit()._s_label(bx, "Əvvəlki qoşulmalar — basın, xanalar dolsun", 0, 10);
        auto* row = bx->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        row->pack(Record{{"anchor", "w"}});
        for (size_t i = 0; i < known.size() && i < KNOWN_BUTTONS_MAX; ++i) {
            // Copied into the button's callback, because `known` ends with this method.
            const Record k = known[i];
            const std::string host = net::cfg_text(k, "host"), name = net::cfg_text(k, "name"),
                              when = net::cfg_text(k, "last");
            std::string text = (name.empty() ? host : name) + "  ·  " + host;
            if (!when.empty()) text += "  ·  " + when;
            _btn2(ctx().look(), row, text, [this, k] { use(k); }, 30)
                ->pack(Record{{"side", "left"}, {"padx", pad(0, 6)}});
        }
    }
    check_btn = bx->make<ui::Button>(Record{{"text", "Bağlantını yoxla"},
                                            {"height", 34},
                                            {"width", 160},
                                            {"corner_radius", 10},
                                            {"fg_color", COLOR_EMERALD},
                                            {"hover_color", COLOR_EMERALD_HOVER}},
                                     [this] { check(); });
    check_btn->pack(Record{{"anchor", "w"}, {"pady", pad(12, 0)}});
    // Switching the role away and back during a test builds a new button. It has to start
    // disabled, as the test is still running.
    if (testing_) check_btn->configure(Record{{"state", "disabled"}});
    // Kept with the fields because the switch refers to it by name and choice() reads it. The
    // switch has no command: its position counts only when the page is saved.
    fields.multi = std::make_unique<ui::Variable>(truth_of(member(cfg_, "multi")) ? "1" : "0");
    sw_line("Bir neçə mağaza — proqram açılanda mağaza seçilsin (internet / Tailscale)", *fields.multi);
    (void)look;
    add_diagnosis_button();
}

void NetworkPage::add_diagnosis_button() {
    if (!links_.diagnosis) return;  // the diagnosis window is not part of this program yet
    diag_btn = _btn2(ctx().look(), bx, "🩺  Şəbəkə yoxlaması", [this] { links_.diagnosis(); }, 34, 190,
                     COLOR_BLUE);
    diag_btn->pack(Record{{"anchor", "w"}, {"pady", pad(12, 2)}});
}

// Makes a labelled entry in the connection frame. The frame owns the widget, so the returned
// pointer is good only until the next render.
ui::Entry* NetworkPage::entry(const std::string& label, const std::string& value, int width) {
    const Look& look = ctx().look();
    kit()._s_label(bx, label, 0, 6);
    auto* e = bx->make<ui::Entry>(Record{{"height", 36},
                                         {"corner_radius", 10},
                                         {"width", width},
                                         {"fg_color", look._bg()},
                                         {"border_color", look._border()},
                                         {"text_color", look._text()}});
    e->pack(Record{{"anchor", "w"}});
    // A port stored as 0 would come here as "0"; it leaves the entry blank, just as an empty value
    // does.
    if (!value.empty() && value != "0") e->insert("0", value);
    return e;
}

// The switch is given only the variable's name, so the caller has to keep `var` alive as long as
// the switch.
ui::Switch* NetworkPage::sw_line(const std::string& text, ui::Variable& var, std::function<void()> command) {
    const Look& look = ctx().look();
    // The track colour is chosen when the switch is made, by the appearance mode of that moment.
    const bool dark = ui::appearance_mode() == "dark";
    auto* sw = bx->make<ui::Switch>(Record{{"text", text},
                                           {"font", font_spec(13)},
                                           {"variable", var.name()},
                                           {"switch_width", 42},
                                           {"switch_height", 22},
                                           {"progress_color", COLOR_EMERALD},
                                           {"button_color", "#ffffff"},
                                           {"button_hover_color", "#e8efe9"},
                                           {"fg_color", dark ? "#2b3730" : "#cbd5d0"},
                                           {"text_color", look._text()}},
                                    command ? ui::Callback(std::move(command)) : ui::Callback());
    sw->pack(Record{{"anchor", "w"}, {"pady", pad(12, 0)}});
    return sw;
}

// Stores six random digits as the new join code, hands them to the running server and redraws the
// strip. The rights are checked here, when the button is pressed, not when it is drawn.
void NetworkPage::new_token() {
    if (!ctx()._is_admin() && !ctx()._is_service()) {
        show("✗ Yeni birləşmə kodu yalnız Admin üçündür", COLOR_RED);
        return;
    }
    StoreInterface* store = ctx().shop_store();
    if (!store) return;
    store->set_meta(JOIN_CODE_KEY, random_digits(6));
    // Read back from the store, so the server gets exactly what was stored. Telling it here lets
    // the new code count without opening the program again.
    const std::string code = text_of(store->get_meta(JOIN_CODE_KEY, ""));
    if (net::LanServer* server = links_.lan_server ? links_.lan_server() : nullptr) server->set_join_code(code);
    // The code is a secret of pairing: the journal says only that it changed.
    store->audit("Birləşmə kodu", "yeni kod yaradıldı (qoşulmuş kompüterlər işləməyə davam edir)");
    // Redraws the strip with the new code. The message has to follow, since render clears the
    // line.
    render();
    show("✓ Yeni kod yaradıldı. Qoşulmuş kassalar işləməyə davam edir; yeni kompüter bu kodla qoşulur.",
         COLOR_EMERALD);
}

// Tests the typed server without saving the page's choice. Without the client form there is no
// host entry and so nothing to test, and while a test runs a second one is refused.
void NetworkPage::check() {
    if (testing_ || !fields.host) return;
    const std::string host = trim(fields.host->get()), code = trim(fields.token->get());
    std::string port_s = trim(fields.port->get());
    if (port_s.empty()) port_s = std::to_string(net::DEFAULT_PORT);
    // Checked before std::stoi, which throws on text that is not a number. An empty port has
    // already become the default.
    if (!port_text_ok(port_s)) {
        show("Server tapılmadı: port rəqəm olmalıdır", COLOR_RED);
        return;
    }
    const int port = std::stoi(port_s);
    testing_ = true;
    check_btn->configure(Record{{"state", "disabled"}});
    show("Yoxlanılır…", ctx().look()._muted());
    // The worker works on copies and does not touch the page. The anchor is the message label,
    // outside the frame that render empties, so the outcome still arrives after a change of role
    // and testing_ is cleared.
    auto test = links_.test;
    test_in_background(*msg, [test, host, port, code] { return test(host, port, code); },
                       [this](bool ok, const std::string& text) {
                           testing_ = false;
                           // The form may have changed during the test: the button can be null or
                           // a newer one, and a newer one was built disabled and needs enabling
                           // too.
                           if (check_btn && check_btn->exists()) check_btn->configure(Record{{"state", "normal"}});
                           show(text, ok ? COLOR_EMERALD : COLOR_RED);
                       });
}

// Fills the three entries from an earlier connection; nothing is tested or saved yet. A record
// without a port gets the default one.
void NetworkPage::use(const Record& known) {
    if (!fields.host) return;
    const std::pair<ui::Entry*, std::string> parts[] = {
        {fields.host, net::cfg_text(known, "host")},
        {fields.port, net::cfg_text(known, "port").empty() ? std::to_string(net::DEFAULT_PORT)
                                                          : net::cfg_text(known, "port")},
        {fields.token, net::cfg_text(known, "token")}};
    for (const auto& [e, value] : parts) {
        // Cleared first, because inserting at position 0 would otherwise put the new text in front
        // of the old.
        e->erase("0");
        e->insert("0", value);
    }
    show("Xanalar doldu — «Bağlantını yoxla», sonra «Yadda saxla».", ctx().look()._muted());
}

// Asks the system for the autostart the switch now shows. `done` stays false where the platform
// has no autostart, so that case and a refused write give the same message.
void NetworkPage::toggle_auto() {
    const bool on = auto_var && auto_var->on();
    bool done = false;
    if (ctx().os().autostart)
        done = AutostartSwitch(ctx().mode(), *ctx().os().autostart, ctx().shop_store())._autostart_set(on);
    if (done)
        show(on ? "✓ Sistem açılanda Varokan avtomatik açılacaq" : "Avtomatik açılış söndürüldü", COLOR_EMERALD);
    else
        show("✗ Sistem ayarı yazılmadı", COLOR_RED);
}

// Collects what the controls say at this moment. Host, port and code are passed on as typed and
// are filled for a client only; for the other roles they stay empty.
NetworkChoice NetworkPage::choice() const {
    NetworkChoice c;
    c.role = role_of(role_label_);
    const std::string term = term_var_ ? term_var_->get() : AUTOMATIC;
    c.terminal = term == AUTOMATIC ? "" : term;
    // The entries exist only while the client form is drawn, hence the check for null.
    if (c.role == "client" && fields.host) {
        c.host = fields.host->get();
        c.port = fields.port->get();
        c.code = fields.token->get();
        c.multi = fields.multi && fields.multi->on();
    }
    return c;
}

// Counts the offline sales still waiting to be sent. Without a client link there is no such queue
// and the answer is 0.
int64_t NetworkPage::unsent_sales() const {
    const net::ClientLink* link = net::client_link(ctx().shop_store());
    return link ? link->pending_counts().first : 0;
}

// An empty result means written or nothing to change, SAVE_LATER means that the outcome will come
// through the kit's note after the test, and any other text is the reason for the save line. The
// checks run from cheap to costly: a running test, the file, the plan, and last the connection.
std::string NetworkPage::save() {
    if (testing_) return "Bağlantı hələ yoxlanılır — cavabı gözləyin";
    // A file that cannot be read is never written over: its server, shops and pairings
    // would be lost.
    if (damaged_ || !net::network_file_readable()) {
        show(net::DAMAGED_NETWORK_FILE, COLOR_RED);
        return "network.json zədəlidir";
    }
    // Counted once: the same number goes into the plan and into the comparison with its refusal
    // below.
    const int64_t unsent = unsent_sales();
    // Compared with the file as it is now, not with cfg_ from the opening of the page, so a change
    // made in between is taken into account.
    NetworkSavePlan plan = plan_network_save(net::load_config(), choice(), unsent);
    if (!plan.refusal.empty()) {
        // The whole reason under the card; the save line, which is short, names it.
        show(plan.refusal, COLOR_RED);
        // The refusal is recognised by its wording, built again from the same count. Both places
        // have to use unsent_sales_text, or the long text would land in the save line.
        if (plan.refusal == unsent_sales_text(unsent))
            return "Göndərilməmiş " + std::to_string(unsent) + " oflayn satış var";
        return plan.refusal;
    }
    // Without a change nothing is written and the program is not closed.
    if (!plan.changed) return "";
    // A plan that needs no connection test is written during this call.
    if (!plan.check) {
        const std::string failed = write_plan(plan);
        if (!failed.empty()) return failed;
        // Put off to the event loop so that save can return to the kit before the program closes.
        // The function is captured by value and the page is not, so it does not matter whether the
        // page still exists by then.
        ui::Tk::get().after(0, [close = links_.close_program] {
            if (close) close();
        });
        return "";
    }
    testing_ = true;
    // The button is there only on the client form.
    if (check_btn && check_btn->exists()) check_btn->configure(Record{{"state", "disabled"}});
    show("Yoxlanılır…", ctx().look()._muted());
    auto test = links_.test;
    // Both callbacks hold their own copy of the plan, so what was tested is what gets written,
    // even if the controls are changed during the wait.
    test_in_background(*msg, [test, plan] { return test(plan.host, plan.port, plan.code); },
                       [this, plan](bool ok, const std::string& text) {
                           testing_ = false;
                           if (check_btn && check_btn->exists()) check_btn->configure(Record{{"state", "normal"}});
                           if (!ok) {
                               show(text, COLOR_RED);
                               // save has already returned SAVE_LATER, so the save line has to be
                               // updated from here; the label under the card gets the same reason.
                               kit()._set_note("✗ " + text, COLOR_RED);
                               return;
                           }
                           finish_save(plan);
                       });
    return SettingsPageKit::SAVE_LATER;
}

// The second half of save, run on the window thread after a successful test. The question about
// client mode comes only now, so nobody is asked about a server that did not answer. A no leaves
// the stored role as it was.
void NetworkPage::finish_save(const NetworkSavePlan& plan) {
    if (plan.ask_client &&
        !ctx().dialogs().ask_yes_no("Müştəri rejimi",
                                    "Bu kompüter serverin bazası ilə işləyəcək. Bu kompüterin öz bazası "
                                    "toxunulmaz qalır, amma istifadə olunmayacaq.\n\nDavam edilsin?")) {
        kit()._set_note("✗ Ləğv edildi", COLOR_RED);
        return;
    }
    // A failed write ends here with a note, and the program stays open so that the user can try
    // again.
    const std::string failed = write_plan(plan);
    if (!failed.empty()) {
        kit()._set_note("✗ " + failed, COLOR_RED);
        return;
    }
    kit()._set_note("✓ Yadda saxlanıldı", COLOR_EMERALD);
    // As in save, closing waits for the event loop and needs no page.
    ui::Tk::get().after(0, [close = links_.close_program] {
        if (close) close();
    });
}

// Writes the plan's choice into the network file, notes it in the journal and tells the user to
// open the program again. It returns an empty text on success and the reason otherwise; closing is
// left to the caller.
std::string NetworkPage::write_plan(const NetworkSavePlan& plan) {
    const NetworkChoice& c = plan.choice;  // as it was when save was pressed
    // Set inside the callback. If update_config returns without having called it, the flag is
    // still false and the file is reported as damaged instead of saved.
    bool read = false;
    try {
        // The file as it stands now (a pairing made by the test was just written into it):
        // only the keys of the page change.
        net::update_config([&](Record& cfg) {
            read = true;
            // The port comes from the plan as a number; the choice holds the text as typed.
            apply_network_choice(cfg, c, plan.port);
            return true;
        });
    } catch (const std::exception& e) {
        return std::string("Yadda saxlanmadı: ") + e.what();
    }
    if (!read) return net::DAMAGED_NETWORK_FILE;
    try {
        if (StoreInterface* store = ctx().shop_store()) store->audit("Şəbəkə rejimi", label_of(c.role));
    } catch (const std::exception&) {
        // The file is written; a journal the server cannot take now does not undo it.
    }
    // Shown before the caller schedules the close, so the user learns why the program ends.
    ctx().dialogs().info("Şəbəkə", "Yadda saxlanıldı. Proqram bağlanır — yenidən açın.");
    return "";
}

}  // namespace varokan::app
