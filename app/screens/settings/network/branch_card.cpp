/*
 * Draws the branch stock card: an administrator's way to the branch network, a switch kept in the
 * store's meta, and an editable list of stores kept in the network file. On a client, build stops
 * after a note, so the list, the entries and the message label stay null. Adding a store goes from
 * do_add through a test on a worker thread to added, and adding_ bars a second add meanwhile. The
 * list is not cached here: paint reads it from the file again after a store was added or a removal
 * was confirmed.
 */
#include "app/screens/settings/network/branch_card.h"

#include "app/app_context.h"
#include "app/background/branch_lookup.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/cards.h"
#include "app/kits/settings_kit.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/settings/network/background_test.h"
#include "app/screens/settings/network/network_save.h"
#include "net/branch_peers.h"
#include "net/filial/branch_config.h"
#include "net/network_config.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/switch.h"
#include "ui/variable.h"

namespace varokan::app {

namespace {

// Read by build_switch_row and written by toggle. "1" is on; a store without the key reads as "0",
// so the lookup starts switched off.
constexpr const char* SWITCH_KEY = "branch_stock";
// Shared by the switch and by added stores, so the journal keeps both under one action name.
constexpr const char* AUDIT_ACTION = "Filialların stoku";

}  // namespace

BranchCard::BranchCard(AppContext& ctx, SettingsPageKit& kit, const NetworkPageLinks& links)
    : ctx_(ctx), kit_(kit), links_(links) {}

// Defined here, where ui::Variable is a complete type: the header only declares it, and the
// unique_ptr needs the whole type to delete it.
BranchCard::~BranchCard() = default;

void BranchCard::build(ui::Widget* body, int row) {
    card = kit_._s_card(
        body, row, 0, "🏪  Filialların stoku",
        "Kassada «Qiymət yoxla» (F3) və Məhsullarda sağ klik → «Filiallarda stok»: malın digər "
        "filiallarda neçə ədəd qaldığı görünür. Filial siyahısı server kompüterində yazılır "
        "(Tailscale ünvanı və o filialın birləşmə kodu) — kassalar öz serveri vasitəsilə soruşur.",
        2);
    // network_btn stays null for anyone who is not an administrator, so code that uses it has to
    // check.
    if (ctx_._is_admin()) build_network_row();
    build_switch_row();
    // The role comes from the network file, not from the kind of store that is open. A client gets
    // one explaining row and no list or add row, because its list is edited on the server.
    if (net::cfg_text(net::load_config(), "role") == "client") {
        std::string sub = "bu kassa öz serveri vasitəsilə soruşur";
        // The extra sentence appears only when branch_peers_of finds stores for this shop store;
        // they are asked directly, besides the way through the server.
        if (!branch_peers_of(ctx_.shop_store()).empty())
            sub += " · «Mağaza seçin» siyahısındakı mağazalar da birbaşa soruşulur";
        kit_._s_row(card, "Filial siyahısı server kompüterindədir", sub);
        return;
    }
    // Packed before the add row. paint replaces only the children of this frame, so the stores
    // stay above the entries however often the list is redrawn.
    list = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    list->pack(Record{{"fill", "x"}, {"pady", pad(6, 0)}});
    paint();
    build_add_row();
}

// The way to the branch network over the relay, an administrator's.
void BranchCard::build_network_row() {
    // Without a shop store an empty record takes the place of the branch settings, so the row is
    // built all the same.
    const Record c = ctx_.shop_store() ? filial::cfg(*ctx_.shop_store()) : Record::object();
    SettingsRow* row = kit_._s_row(card, "🏬  Filiallar (VPS) — sahibkar paneli",
                                   filial::linked(c) ? "qoşulub: " + field(c, "name")
                                                     : "dəvət kodu ilə qoşulmaq və ya şəbəkə yaratmaq");
    network_btn = _btn2(ctx_.look(), row, "Aç", [this] { links_.branches("Ayarlar"); }, 32, 90, COLOR_EMERALD);
    network_btn->pack(Record{{"side", "right"}, {"padx", 14}});
}

// The switch is built even when its value cannot be read. It is then disabled and shows off, and
// the row's second line, when the row has one, gives the reason in amber.
void BranchCard::build_switch_row() {
    SettingsRow* row = kit_._s_row(card, "Digər filialların stokuna baxmaq", "bu mağazanın bütün kompüterlərində");
    std::string state = "normal";
    bool on = false;
    try {
        on = text_of(ctx_._get_meta(SWITCH_KEY, "0")) == "1";
    } catch (const std::exception&) {
        // A till that never read the switch from its server, which it cannot reach now: the
        // switch waits for the server instead of guessing.
        state = "disabled";
        if (row->_vr_sub)
            row->_vr_sub->configure(Record{{"text", "serverlə əlaqə yoxdur — əlaqə qayıdanda yenidən açın"},
                                           {"text_color", COLOR_AMBER}});
    }
    // Made before the switch, which gets only the variable's name. The card owns it because toggle
    // reads the position from it later.
    on_var_ = std::make_unique<ui::Variable>(on ? "1" : "0");
    on_switch = kit_._s_switch(row, on_var_->name(), [this] { toggle(); }, state);
}

// Takes the new position from the variable bound to the switch and stores it as "1" or "0". The
// meta is written through the context and the journal entry through the shop store, so without a
// store only the entry is left out.
void BranchCard::toggle() {
    const bool on = on_var_->on();
    ctx_._set_meta(SWITCH_KEY, on ? "1" : "0");
    if (StoreInterface* store = ctx_.shop_store()) store->audit(AUDIT_ACTION, on ? "açıldı" : "bağlandı");
}

// Empties the list frame from its last child backwards, asking for the children anew each time
// because destroying one changes them, and then builds a line for each stored peer. It can be
// called at any time: on a client, where there is no list, it returns at once.
void BranchCard::paint() {
    if (!list) return;
    const Look& look = ctx_.look();
    while (!list->children().empty()) list->children().back()->destroy();
    const Record cfg = net::load_config();
    const Record& stored = member(cfg, "branch_peers");
    // A missing key or a value that is not an array counts as no stores, so a config written
    // before any store was added shows the empty text.
    const Record peers = stored.is_array() ? stored : Record::array();
    if (peers.empty()) {
        list->make<ui::Label>(Record{{"text", "Hələ filial əlavə olunmayıb."},
                                     {"font", font_spec(12)},
                                     {"text_color", look._muted()},
                                     {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", 4}});
        return;
    }
    // The index is the entry's position in the file, and the delete button hands it back to rm.
    // With three stores, removing index 0 moves the old 1 to 0, so lines drawn before a removal
    // must not outlive it.
    for (size_t i = 0; i < peers.size(); ++i) {
        const Record& p = peers[i];
        const std::string name = net::cfg_text(p, "name");
        auto* line = list->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
        line->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", 2}});
        line->make<ui::Label>(Record{{"text", "🏪 " + name}, {"font", font_spec(13, true)}, {"text_color", look._text()}})
            ->pack(Record{{"side", "left"}});
        line->make<ui::Label>(Record{{"text", "  " + net::cfg_text(p, "host") + ":" + std::to_string(net::cfg_port(p))},
                                     {"font", font_spec(12)},
                                     {"text_color", look._muted()}})
            ->pack(Record{{"side", "left"}});
        // The name is captured by value: the records read here are gone by the time the button is
        // pressed.
        _btn2(ctx_.look(), line, "Sil", [this, i, name] { rm(i, name); }, 30, 60, COLOR_RED)
            ->pack(Record{{"side", "right"}});
    }
}

// The entry is found by its position; the name serves the question alone. paint stays last because
// it destroys the delete button whose callback holds the string behind `name`, so the name must
// not be read after it.
void BranchCard::rm(size_t i, const std::string& name) {
    if (!ctx_.dialogs().ask_yes_no("Filial", "«" + name + "» siyahıdan silinsin?")) return;
    const std::string failed = net::remove_branch_peer(i);
    // The list is redrawn after a failure too, so it shows what the file really holds.
    if (!failed.empty()) show(failed, COLOR_RED);
    paint();
}

void BranchCard::build_add_row() {
    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    row->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", pad(10, 0)}});
    // Packs an entry to the left with a gap of 6 on its right and returns it, so that each field
    // can be made, placed and stored in one line.
    const auto place = [](ui::Entry* e) {
        e->pack(Record{{"side", "left"}, {"padx", pad(0, 6)}});
        return e;
    };
    name_e = place(kit_._s_entry(row, 150, "", "", "Filialın adı", "left", false));
    host_e = place(kit_._s_entry(row, 150, "", "", "Ünvan (100.x.x.x)", "left", false));
    // Starts with the default port. Clearing it is allowed, as do_add puts the default back for an
    // empty text.
    port_e = place(kit_._s_entry(row, 70, std::to_string(net::DEFAULT_PORT), "", "", "left", false));
    code_e = place(kit_._s_entry(row, 130, "", "•", "Birləşmə kodu", "left", false));
    add_btn = _btn2(ctx_.look(), row, "＋ Əlavə et", [this] { do_add(); }, 36, 110, COLOR_EMERALD);
    add_btn->pack(Record{{"side", "left"}});
    msg = card->make<ui::Label>(Record{{"text", ""},
                                       {"font", font_spec(12)},
                                       {"text_color", ctx_.look()._muted()},
                                       {"wraplength", 600},
                                       {"justify", "left"},
                                       {"anchor", "w"}});
    msg->pack(Record{{"anchor", "w"}, {"padx", 18}, {"pady", pad(4, 4)}});
}

// The label is null on a client and until build_add_row has run, and its widget may already be
// destroyed; in these cases the message is dropped.
void BranchCard::show(const std::string& text, const std::string& color) {
    if (msg && msg->exists()) msg->configure(Record{{"text", text}, {"text_color", color}});
}

// Checks what can be checked here first (the typed fields, the file, the room in the list) and
// only then starts the test, so that nobody waits for a server whose entry could not be stored. A
// null name_e means that the card has no add row.
void BranchCard::do_add() {
    if (adding_ || !name_e) return;
    const std::string name = trim(name_e->get()), host = trim(host_e->get()), code = trim(code_e->get());
    std::string port_s = trim(port_e->get());
    if (port_s.empty()) port_s = std::to_string(net::DEFAULT_PORT);
    // port_text_ok has to pass before std::stoi below, which throws on text that is not a number.
    if (name.empty() || host.empty() || !port_text_ok(port_s)) {
        show("Ad, ünvan və port yazın", COLOR_RED);
        return;
    }
    if (!net::network_file_readable()) {
        show(net::DAMAGED_NETWORK_FILE, COLOR_RED);
        return;
    }
    // Copied, because the loaded config is a temporary that ends with this statement.
    const Record listed = member(net::load_config(), "branch_peers");
    if (listed.is_array() && listed.size() >= net::MAX_BRANCH_PEERS) {
        show(net::branch_list_full_text(), COLOR_RED);
        return;
    }
    const int port = std::stoi(port_s);
    adding_ = true;
    add_btn->configure(Record{{"state", "disabled"}});
    show("Yoxlanılır…", ctx_.look()._muted());
    // The worker gets its own copies of the function and the typed values and no pointer to the
    // card. The label is the anchor: once it is destroyed the outcome is not delivered, so `this`
    // is not used for a card whose widgets are gone. The join code goes to the test but not on to
    // added.
    auto test = links_.test;
    test_in_background(*msg, [test, host, port, code] { return test(host, port, code); },
                       [this, name, host, port](bool ok, const std::string& text) {
                           added(name, host, port, ok, text);
                       });
}

// Back on the window thread. The flag and the button are released first, so that every outcome
// below allows another try. After a failure the entries keep their text for correction.
void BranchCard::added(const std::string& name, const std::string& host, int port, bool ok,
                       const std::string& text) {
    adding_ = false;
    if (add_btn && add_btn->exists()) add_btn->configure(Record{{"state", "normal"}});
    if (!ok) {
        show(text, COLOR_RED);
        return;
    }
    // An empty text means that the store was written. Otherwise the reason replaces the test's
    // good news, and neither the journal nor the entries are touched.
    const std::string failed = net::add_branch_peer(name, host, port);
    if (!failed.empty()) {
        show(failed, COLOR_RED);
        return;
    }
    show(text, COLOR_EMERALD);
    if (StoreInterface* store = ctx_.shop_store())
        store->audit(AUDIT_ACTION, "filial əlavə olundu: " + name + " (" + host + ")");
    // The port is left as it is, ready for the next store.
    for (ui::Entry* e : {name_e, host_e, code_e}) e->erase("0");
    paint();
}

}  // namespace varokan::app
