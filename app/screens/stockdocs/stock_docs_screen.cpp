/*
 * Builds the frame of the stock documents page: a header with the title, the tab switch and the
 * phone counts' button, over a body that holds one tab's widgets at a time. build keeps the parent
 * and show_stockdocs makes the page anew inside it; that path and a tab click both end in
 * _sd_render_body, which empties the body and hands over to _sd_new or _sd_history. The kind and
 * the tab are read from the window's memory, so they must be stored there before the body is
 * rendered. Callbacks that may run late test life_, which dies with the screen.
 */
#include "app/screens/stockdocs/stock_docs_screen.h"

#include <algorithm>

#include "app/edition.h"
#include "app/fixed_tables/tables.h"
#include "app/lifecycle/known_servers.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/phone_counts/phone_counts_window.h"
#include "app/screens/pos/font_spec.h"
#include "app/shell/screen_memory.h"
#include "net/vrbridge.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"
#include "ui/window_exists.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

bool has_kind(const std::vector<SdKind>& kinds, const std::string& id) {
    return std::any_of(kinds.begin(), kinds.end(), [&id](const SdKind& k) { return k.id == id; });
}

}  // namespace

StockDocsScreen::StockDocsScreen(AppContext& ctx) : Screen(ctx) {}

// The reference leads into the window's memory, not into this object: what is written through it
// is still there when the screen is made again.
SdState& StockDocsScreen::state() const { return ctx_.memory().sd; }

void StockDocsScreen::build(ui::Widget* parent) {
    area_ = parent;
    show_stockdocs();
}

// Counts the lines still in the document being written: three lines end the text in "3 sətir",
// none give an empty text.
std::string StockDocsScreen::closing_loss() const {
    const std::size_t n = state().sd_lines.size();
    return n ? "Anbar sənədində yazılmamış " + std::to_string(n) + " sətir" : "";
}

// life_ is a member, so its weak pointer expires when the screen is destroyed and `fn` is then
// skipped; this is what lets `fn` capture `this`. Hold it weakly in every callback: a shared copy
// would keep the token alive past the screen and the test would pass wrongly.
std::function<void()> StockDocsScreen::while_alive(std::function<void()> fn) const {
    return [life = std::weak_ptr<int>(life_), fn = std::move(fn)] {
        if (!life.expired()) fn();
    };
}

ui::Widget* StockDocsScreen::root() const { return &ctx_.tables().root(); }

// The timer hangs on the root window, so it does not depend on any widget of the page. The guard
// covers the screen only: an `fn` that touches a widget has to check that widget itself.
void StockDocsScreen::after(int ms, std::function<void()> fn) {
    root()->after(ms, while_alive(std::move(fn)));
}

bool StockDocsScreen::alive(const ui::Widget* w) const { return w && ui::window_exists(w->path()); }

// The fallback serves callers that ask before show_stockdocs has chosen a kind, and is the same
// one it takes for an edition that lists none.
std::string StockDocsScreen::kind() const { return state().sd_kind.value_or("supplier_return"); }

void StockDocsScreen::show_stockdocs() {
    ctx_._clear_content();
    SdState& st = state();
    const std::vector<SdKind>& kinds = ctx_.edition().SD_KINDS;
    // The first opening starts on the edition's first kind: a supplier return in the shop,
    // a count in the restaurant.
    if (!st.sd_kind) st.sd_kind = kinds.empty() ? "supplier_return" : kinds.front().id;
    // An edition without the remembered kind (the restaurant has no transfers) counts.
    if (!has_kind(kinds, *st.sd_kind) && !kinds.empty())
        st.sd_kind = has_kind(kinds, "inventory") ? "inventory" : kinds.front().id;
    if (st.sd_tab.empty()) st.sd_tab = SD_TABS()[0];
    // Pointers of the previous build are dropped before the early return below, so a call without
    // a parent leaves no stale widget behind.
    page_ = body_ = nullptr;
    form_ = SdForm{};
    _sd_cnt_btn = nullptr;
    if (!area_) return;
    Look& look = ctx_.look();
    auto* page = area_->make<ui::Frame>(TRANSPARENT);
    page->grid(Record{{"row", 0},
                      {"column", 0},
                      {"sticky", "nsew"},
                      {"padx", 20},
                      {"pady", Record::array({14, 16})}});
    page->columnconfigure(0, Record{{"weight", 1}});
    // The body's row takes all spare height; the header's row keeps its natural size.
    page->rowconfigure(1, Record{{"weight", 1}});
    page_ = page;
    auto* head = page->make<ui::Frame>(TRANSPARENT);
    head->grid(
        Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 8})}});
    head->make<ui::Label>(Record{{"text", "Anbar Sənədləri"},
                                 {"font", font_spec(22, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    head->make<ui::Label>(Record{{"text", "  firmaya qaytarma • silinmə aktı • inventarizasiya"},
                                 {"font", font_spec(12)},
                                 {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}, {"padx", Record::array({8, 0})}});
    // The delayed call copies `tab`, since the reference need not outlive the click.
    auto* tabs =
        head->make<ui::SegmentedButton>(Record{{"values", SD_TABS()},
                                               {"height", 32},
                                               {"font", font_spec(13)},
                                               {"selected_color", COLOR_EMERALD},
                                               {"selected_hover_color", COLOR_EMERALD_HOVER}},
                                        [this](const std::string& tab) {
                                            // The switch goes with the rebuild: run it once this
                                            // click is over.
                                            after(0, [this, tab] { _sd_switch_tab(tab); });
                                        });
    tabs->set(st.sd_tab);
    tabs->pack(Record{{"side", "right"}});
    // Comes after the tabs are packed: both go to the right side, where the first one packed is
    // outermost, so the button lands to the left of the tabs.
    build_count_button(head);
    auto* body = page->make<ui::Frame>(TRANSPARENT);
    body->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "nsew"}});
    body->columnconfigure(0, Record{{"weight", 1}});
    body->rowconfigure(0, Record{{"weight", 1}});
    // Must be set before the call below, which does nothing while body_ is null.
    body_ = body;
    _sd_render_body();
}

void StockDocsScreen::build_count_button(ui::Widget* head) {
    StoreInterface* store = ctx_.shop_store();
    size_t waiting = 0;
    try {
        // A LAN client's counts wait on the server; only the computer that holds them approves.
        if (store && store->is_local()) waiting = net::vrbridge::counts(*store).size();
    } catch (const std::exception&) {
        // Counts that cannot be read are taken as none waiting, so the page still opens, only
        // without the button.
        waiting = 0;
    }
    if (!waiting || !ctx_._is_admin()) return;
    _sd_cnt_btn = head->make<ui::Button>(
        Record{{"text", phone_count_button_text(waiting)},
               {"height", 32},
               {"corner_radius", 10},
               {"fg_color", COLOR_AMBER},
               {"hover_color", ctx_.look()._tint(COLOR_AMBER, 0.8)},
               {"text_color", "#ffffff"},
               {"font", font_spec(13, true)}},
        [this] {
            // The window may close after this screen is gone: the follow-up checks first.
            open_phone_counts(ctx_, [this, life = std::weak_ptr<int>(life_)](size_t left) {
                // `this` may be used only after this test, since the counts window can outlast the
                // screen.
                if (!life.expired()) count_button_follow(left);
            });
        });
    _sd_cnt_btn->pack(Record{{"side", "right"}, {"padx", Record::array({0, 10})}});
    // The button gets its room before the title's subtitle, which a narrow window cuts
    // rather than the button: the left-hand labels are packed again after it.
    ui::Tk& tk = ui::Tk::get();
    // Pack hands out room in list order, so whoever stands last is cut first. From title,
    // subtitle, tabs, button the loop makes tabs, button, title, subtitle: the tabs are skipped as
    // right-hand ones, the title goes after the button, and moving `after` on to the title puts
    // the subtitle behind it. Without that step the two labels would change places.
    std::string after = _sd_cnt_btn->path();
    for (const std::string& slave : ui::split_list(tk.call({"pack", "slaves", head->path()}))) {
        if (slave == after || tk.call({"pack", "info", slave}).find("-side left") == std::string::npos) continue;
        tk.call({"pack", "configure", slave, "-after", after});
        after = slave;
    }
}

// The header may have been rebuilt or removed while the counts window was open, hence the check
// first. Zero left takes the button away and any other number rewrites its text; a button is made
// only by build_count_button, so one that is gone returns with the next build of the page.
void StockDocsScreen::count_button_follow(size_t waiting) {
    if (!alive(_sd_cnt_btn)) {
        _sd_cnt_btn = nullptr;
        return;
    }
    if (waiting) {
        _sd_cnt_btn->configure(Record{{"text", phone_count_button_text(waiting)}});
        return;
    }
    _sd_cnt_btn->destroy();
    _sd_cnt_btn = nullptr;
}

std::string phone_count_button_text(size_t waiting) {
    return "📲  Telefondan sayım: " + std::to_string(waiting) + " — bax və təsdiq et";
}

void StockDocsScreen::_sd_switch_tab(const std::string& tab) {
    state().sd_tab = tab;
    _sd_render_body();
}

void StockDocsScreen::_sd_render_body() {
    if (!alive(body_)) return;
    // The form's pointers go first: a handler that runs while its widgets are destroyed (an
    // open cell editor's focus-out commit) finds none of them rather than freed ones.
    form_ = SdForm{};
    hist_tree_ = nullptr;
    hist_search_ = nullptr;
    hist_kind_ = nullptr;
    while (!body_->children().empty()) body_->children().back()->destroy();
    // The tab is known by its title: the first one is the editor, and any other text shows the
    // history.
    if (state().sd_tab == SD_TABS()[0])
        _sd_new();
    else
        _sd_history();
}

// Supplier returns are open to every user. For a transfer the administrator test comes first, so
// the other shops are looked up only for someone who could send to them. A kind not named here
// falls under the last rule and needs an administrator.
std::optional<std::string> StockDocsScreen::_sd_lock_reason(const std::string& kind) const {
    if (kind == "supplier_return") return std::nullopt;
    if (kind == "transfer") {
        if (!ctx_._is_admin()) return "Mağazalar arası yerdəyişməni yalnız Admin edə bilər.";
        if (KnownServers::_store_peers(ctx_.shop_store()).second.empty())
            return "Başqa mağaza yoxdur. Yerdəyişmə mağazalar siyahısı olan (admin) kompüterdən "
                   "edilir:\n"
                   "Parametrlər → Şəbəkə → Müştəri və başlanğıcda \"Mağaza seçin\" → ＋ Mağaza "
                   "əlavə et.";
        return std::nullopt;
    }
    if (!ctx_._is_admin()) return "Silinmə aktı və inventarizasiyanı yalnız Admin apara bilər.";
    return std::nullopt;
}

}  // namespace varokan::app
