#include "app/screens/receiving/receiving_screen.h"
#include "app/screens/receiving/receiving_tabs.h"

#include <utility>

#include "app/edition.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/form_keys.h"
#include "app/lifecycle/known_servers.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/shell/screen_memory.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/segmented_button.h"
#include "ui/window_exists.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

const char* const THIS_STORE = " (bu mağaza)";
constexpr int PAGE_MARGIN_X = 20;

}  // namespace

ReceivingScreen::ReceivingScreen(AppContext& ctx)
    : Screen(ctx),
      supplier_(ctx, ctx.memory().recv,
                SupplierChoice::Hooks{[this] { _recv_recalc(); },
                                      [this] { show_receiving(); }}) {
    recv_tab = state().recv_tab;
    // The supplier's goods list follows the supplier box of the form.
    pickers_.supplier_id = [this] {
        const Record id = supplier_._recv_supplier_id();
        return id.is_null() ? std::string() : text_of(id);
    };
    pickers_.focus_supplier = [this] {
        if (ui::Entry* box = supplier_.box()) box->focus();
    };
    join_table();
}

void ReceivingScreen::join_table() {
    // The table asks the find bar, the row menu and the draft for what they do there.
    table_.find_open = [this](const std::string& text) { tools_.find_bar.open(text); };
    table_.row_menu = [this](const ui::Event& e) { tools_.row_menu._recv_row_menu(e); };
    table_.autosave = [this] { drafts_._recv_autosave(); };
    table_.saved_drop = [this] { drafts_._recv_saved_drop(); };
    // The row menu's entries that reach the table and the copying of a product.
    tools_.row_menu.blank_open = [this](const std::string& iid) { table_._recv_blank_open(iid); };
    if (clone_.available())
        tools_.row_menu.clone = [this](const ReceivingLine& ln) { clone_._recv_clone_product(ln); };
    // The list opens a receipt for editing once its own event is over: the edit rebuilds
    // the screen, the list's table with it.
    history_.edit_open = [this](const std::string& rid) {
        if (page_) page_->after(0, while_alive([this, rid] { _recv_edit_open(rid); }));
    };
}

ReceivingState& ReceivingScreen::state() const { return ctx_.memory().recv; }

void ReceivingScreen::build(ui::Widget* parent) {
    area_ = parent;
    _recv_enter();
}

std::function<void()> ReceivingScreen::while_alive(std::function<void()> fn) const {
    return [life = std::weak_ptr<int>(life_), fn = std::move(fn)] {
        if (!life.expired()) fn();
    };
}

void ReceivingScreen::set_tab(const std::string& tab) {
    recv_tab = tab;
    state().recv_tab = tab;
}

// ----- Entry, tabs and rebuilding -----

bool ReceivingScreen::_recv_saved_has_lines() const {
    const std::string user = text_of(member(ctx_.signed_in_user(), "username"));
    const Record stored = ctx_._get_meta("recv_saved_" + user, nullptr);
    // A draft that cannot be read counts as no draft.
    Record draft = stored;
    if (stored.is_string()) draft = Record::parse(stored.get<std::string>(), nullptr, false);
    const Record& lines = member(draft, "lines");
    return lines.is_array() && !lines.empty();
}

bool ReceivingScreen::receipt_in_progress() const {
    // In this order: the draft is read only when nothing else tells.
    return !state().recv_lines.empty() || state().edit.open() || !state().edit.waiting.is_null() ||
           _recv_saved_has_lines();
}

void ReceivingScreen::_recv_enter() {
    const bool start_new = std::exchange(state().recv_new_next, false);
    set_tab(start_new || receipt_in_progress() ? NEW_TAB : LIST_TAB);
    show_receiving();
}

void ReceivingScreen::_recv_start_new() {
    set_tab(NEW_TAB);
    show_receiving();
}

void ReceivingScreen::_switch_recv_tab(const std::string& tab) {
    set_tab(tab);
    show_receiving();
}

void ReceivingScreen::show_receiving() {
    keep_header();
    ctx_._clear_content();
    page_ = nullptr;
    form_ = ReceiptFormWidgets{};
    target_menu_ = nullptr;
    hint_ = nullptr;
    hint_row_ = nullptr;
    hint_path_.clear();
    chip_ = nullptr;
    chip_path_.clear();
    _recv_peers.clear();
    peer_order_.clear();
    set_tab(recv_tab_of(recv_tab));
    if (!area_) return;
    auto* page = area_->make<ui::Frame>(TRANSPARENT);
    page->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", PAGE_MARGIN_X},
                      {"pady", Record::array({14, 16})}});
    page_ = page;
    build_header(page);
    auto* body = page->make<ui::Frame>(TRANSPARENT);
    body->pack(Record{{"fill", "both"}, {"expand", true}, {"pady", Record::array({8, 0})}});
    if (recv_tab == NEW_TAB)
        _recv_new(body);
    else
        _recv_history(body);
}

void ReceivingScreen::build_header(ui::Widget* page) {
    Look& look = ctx_.look();
    auto* bar = page->make<ui::Frame>(TRANSPARENT);
    bar->pack(Record{{"fill", "x"}});
    bar->make<ui::Label>(Record{{"text", ctx_.edition().RECV_TITLE},
                                {"font", font_spec(24, true)},
                                {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    // Empty until the form or the list writes the receipt's number on it.
    chip_ = bar->make<ui::Label>(Record{{"text", ""},
                                        {"height", 24},
                                        {"corner_radius", 12},
                                        {"font", font_spec(12, true)},
                                        {"fg_color", "transparent"},
                                        {"text_color", look._accent()}});
    chip_->pack(Record{{"side", "left"}, {"padx", Record::array({12, 0})}});
    chip_path_ = chip_->path();
    auto* tabs = bar->make<ui::SegmentedButton>(
        Record{{"values", RECV_TABS()},
               {"height", 36},
               {"font", font_spec(13)},
               {"selected_color", COLOR_EMERALD},
               {"selected_hover_color", COLOR_EMERALD_HOVER}},
        [this](const std::string& tab) {
            // The switch is destroyed by the rebuild: run it after this click ends.
            page_->after_idle(while_alive([this, tab] { _switch_recv_tab(tab); }));
        });
    tabs->set(recv_tab);
    tabs->pack(Record{{"side", "right"}});
    if (ctx_._is_admin()) {
        build_target_menu(bar);
    }
    if (recv_tab == NEW_TAB) {
        bar->make<ui::Label>(Record{{"text", "stok və maya avtomatik yenilənir"},
                                    {"font", font_spec(12)},
                                    {"text_color", look._muted()}})
            ->pack(Record{{"side", "left"}, {"padx", Record::array({12, 0})}});
    } else {
        bar->make<ui::Button>(Record{{"text", "＋  Yeni mal qəbulu  (Ins)"},
                                     {"height", 46},
                                     {"width", 10},
                                     {"corner_radius", 12},
                                     {"font", font_spec(16, true)},
                                     {"fg_color", COLOR_EMERALD},
                                     {"hover_color", COLOR_EMERALD_HOVER}},
                              [this] { page_->after_idle(while_alive([this] { _recv_start_new(); })); })
            ->pack(Record{{"side", "left"}, {"padx", Record::array({18, 0})}});
    }
}

ui::Label* ReceivingScreen::recv_chip() const {
    return chip_ && ui::window_exists(chip_path_) ? chip_ : nullptr;
}

void ReceivingScreen::_recv_chip_invoice() {
    ui::Label* chip = recv_chip();
    if (!chip || !form_.invoice) return;
    Look& look = ctx_.look();
    chip->configure(Record{{"text", "  Qaimə № " + form_.invoice->get() + "  "},
                           {"text_color", look._accent()},
                           {"fg_color", look._tint(look._accent(), 0.18)}});
}

// ----- The store a receipt goes to -----

void ReceivingScreen::build_target_menu(ui::Widget* bar) {
    auto [own_name, peers] = KnownServers::_store_peers(ctx_.shop_store());
    if (peers.empty()) return;
    // The warning line's row under the header, made only with a menu: an empty frame
    // would stand there at its default height.
    hint_row_ = bar->parent()->make<ui::Frame>(TRANSPARENT);
    hint_row_->pack(Record{{"fill", "x"}});
    _recv_cur_name = own_name;
    for (const Record& peer : peers) {
        const std::string name = text_of(member(peer, "name"));
        // A name listed twice keeps its first place and its last record.
        if (!_recv_peers.count(name)) peer_order_.push_back(name);
        _recv_peers[name] = peer;
    }
    Texts entries = {own_name + THIS_STORE};
    entries.insert(entries.end(), peer_order_.begin(), peer_order_.end());
    ReceivingState& st = state();
    if (!contains(entries, st.recv_target)) st.recv_target = entries.front();
    Look& look = ctx_.look();
    target_menu_ = bar->make<ui::OptionMenu>(
        Record{{"values", entries}, {"height", 32}, {"width", 220}, {"corner_radius", 10}},
        [this](const std::string& v) { set_target(v); });
    target_menu_->set(st.recv_target);
    target_menu_->pack(Record{{"side", "right"}, {"padx", Record::array({0, 12})}});
    bar->make<ui::Label>(Record{{"text", "🏪 Hara:"}, {"font", font_spec(13, true)}, {"text_color", look._text()}})
        ->pack(Record{{"side", "right"}, {"padx", Record::array({0, 6})}});
    // The warning line stands under the menu: the header has no room for it beside the
    // title, the tab switch and the menu on a 1366 pixel screen.
    hint_ = hint_row_->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(12, true)}, {"text_color", COLOR_AMBER}});
    hint_->pack(Record{{"side", "right"}, {"padx", Record::array({0, 240})}});
    hint_path_ = hint_->path();
    _recv_target_hint();
}

void ReceivingScreen::set_target(const std::string& v) {
    state().recv_target = v;
    _recv_target_hint();
}

Record ReceivingScreen::_recv_target_peer() const {
    // Only the receipt being entered can go to another store, whatever the menu shows.
    if (_recv_peers.empty() || recv_tab != NEW_TAB) return nullptr;
    auto it = _recv_peers.find(state().recv_target);
    return it == _recv_peers.end() ? Record() : it->second;
}

ui::Label* ReceivingScreen::hint() const {
    return hint_ && ui::window_exists(hint_path_) ? hint_ : nullptr;
}

void ReceivingScreen::_recv_target_hint() {
    ui::Label* line = hint();
    if (!line) return;
    const Record peer = _recv_target_peer();
    line->configure(Record{{"text", peer.is_null() ? std::string()
                                                   : "⚠ Qaimə \"" + text_of(member(peer, "name")) +
                                                         "\" mağazasına yazılacaq"}});
}

// ----- The banner -----

ui::Label* ReceivingScreen::banner() const {
    return banner_ && ui::window_exists(banner_path_) ? banner_ : nullptr;
}

void ReceivingScreen::_recv_banner(const std::string& text, int ms) {
    try {
        if (ui::Label* old = banner()) old->destroy();
        banner_ = nullptr;
        banner_path_.clear();
        ui::Widget* content = ctx_.content_parent();
        if (!content) return;
        auto* lbl = content->make<ui::Label>(Record{{"text", text},
                                                    {"font", font_spec(13, true)},
                                                    {"fg_color", COLOR_EMERALD},
                                                    {"text_color", "#ffffff"},
                                                    {"corner_radius", 12},
                                                    {"height", 36},
                                                    {"wraplength", 900},
                                                    {"padx", 18}});
        lbl->place(Record{{"relx", 0.5}, {"y", 10}, {"anchor", "n"}});
        lbl->lift();
        banner_ = lbl;
        banner_path_ = lbl->path();
        // The click and the timer end with the label, so an earlier banner's timer never
        // reaches a later one.
        lbl->bind("<Button-1>", [lbl](const ui::Event&) {
            lbl->after_idle([lbl] { lbl->destroy(); });
            return ui::Flow::Break;
        });
        lbl->after(ms, [lbl] { lbl->destroy(); });
    } catch (const std::exception&) {
        // A notice that cannot be shown is left out: it never stops the caller.
    }
}

}  // namespace varokan::app
