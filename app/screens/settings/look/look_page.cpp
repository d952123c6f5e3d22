/*
 * Builds the cards of the Look page and carries each change to where it counts. A choice kept in
 * the shop's meta keys goes through `store`, which reports a failure by its result, so that the
 * control can return to the stored value and the later steps are skipped. Changes seen on other
 * screens then drop the kept views, while appearance and full screen go to the LookHost, which may
 * be null. Handlers that end the page or redraw the swatches copy what they need first.
 */
#include "app/screens/settings/look/look_page.h"

#include <exception>
#include <functional>
#include <vector>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/settings_kit.h"
#include "app/look/look.h"
#include "app/look/window_look.h"
#include "app/screens/customer_display/display_card.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/settings/look/look_host.h"
#include "app/screens/settings/look/tile_rows.h"
#include "app/till_port.h"
#include "store/editions.h"
#include "store/record.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/option_records.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"
#include "ui/tcl.h"

namespace varokan::app {

namespace {

constexpr const char* DARK_VALUE = "🌙  Tünd";
constexpr const char* LIGHT_VALUE = "☀  Açıq";

bool is_market(const AppContext& ctx) { return ctx.mode() == "market"; }

// A failed read counts as an empty value, so the page can still be built: a switch then shows off
// and a theme menu falls back as `cart_theme_name` decides.
std::string stored_theme(AppContext& ctx, const char* key) {
    try {
        return text_of(ctx._get_meta(key, ""));
    } catch (const std::exception&) {
        return "";
    }
}

}  // namespace

// A key the table lacks gives the first theme's title, so a menu has an entry to show; an empty
// table gives an empty text.
std::string cart_theme_name(const std::string& key) {
    const Record& themes = CART_THEMES();
    if (themes.contains(key)) return text_of(themes[key]);
    return themes.empty() ? std::string() : text_of(themes.begin().value());
}

// The menus hand back titles while the store keeps keys, so this is the way back. The first entry
// with the title wins, which means two themes with equal titles could not be told apart. An
// unknown title gives the empty key.
std::string cart_theme_key_of(const std::string& name) {
    for (const auto& [key, title] : CART_THEMES().items())
        if (text_of(title) == name) return key;
    return "";
}

// Members are initialised in the order of their declaration, not of this list, so `host_` must be
// declared before `designs_` and `layouts_`, which copy it.
LookPage::LookPage(Env env)
    : SettingsPage(std::move(env)),
      host_(ctx().look_host()),
      designs_(ctx(), host_),
      layouts_(ctx(), host_) {}

LookPage::~LookPage() = default;

void LookPage::build(ui::ScrollableFrame* page_body) {
    body = page_body;
    const bool market = is_market(ctx());
    theme_card(body, market);
    screen_card(body);
    if (market) layout_card(body);
    dashboard_card(body);
    cart_card(body);
    // The customer display's card (its own save button) belongs to the customer display;
    // only the editions with the retail sale screen have one.
    if (contains(MARKET_LIKE, ctx().mode()))
        display_card_ = std::make_unique<CustomerDisplayCard>(ctx(), kit(), body, 3, 0);
}

// Callers must check the result. On false the user has already been told, and the control still
// shows the value that was not stored.
bool LookPage::store(const std::string& key, const std::string& value) {
    try {
        ctx()._set_meta(key, value);
        return true;
    } catch (const std::exception& e) {
        ctx().dialogs().error("Görünüş", std::string("Dəyişiklik yadda saxlanmadı: ") + e.what());
        return false;
    }
}

// ----- Theme and colour design -----

void LookPage::theme_card(ui::Widget* body, bool market) {
    SettingsCard* card = kit()._s_card(body, 0, 0, "🎨  Tema", "Tünd və ya açıq görünüş");
    SettingsRow* row = kit()._s_row(card, "Rəng sxemi");
    theme_seg = row->make<ui::SegmentedButton>(
        Record{{"values", Record::array({DARK_VALUE, LIGHT_VALUE})}, {"height", 34}},
        [this](const std::string& value) { theme(value); });
    theme_seg->set(ctx().look()._is_dark() ? DARK_VALUE : LIGHT_VALUE);
    theme_seg->pack(Record{{"side", "right"}});
    if (market) designs_._design_tiles(card);
}

void LookPage::theme(const std::string& value) {
    // The choice is recognised by the leading moon of DARK_VALUE, so that label must keep it; any
    // other text counts as light.
    const bool want_dark = value.rfind("🌙", 0) == 0;
    // The host can only flip the appearance, so a pick of the one already in force has to stop
    // here or it would switch to the opposite.
    if (want_dark == ctx().look()._is_dark() || !host_) return;
    // The switch rebuilds the window and this page with it: after the click.
    LookHost* host = host_;
    ui::Tk::get().after_idle([host] { host->toggle_theme(); });
}

// ----- Full screen -----

void LookPage::screen_card(ui::Widget* body) {
    SettingsCard* card = kit()._s_card(
        body, 0, 1, "🖥  Ekran",
        "Bütöv ekranda sistemin pəncərə düymələri gizlənir — sol menyuda \"— Kiçilt\" düyməsi var.");
    SettingsRow* row = kit()._s_row(card, "Bütöv ekran", "proqram açılanda da belə qalır");
    // The switch is tied to the variable by its Tcl name, so the variable is a member and outlives
    // this function. Without a host it starts as off.
    fs_var_ = std::make_unique<ui::Variable>(host_ && host_->is_fullscreen() ? "1" : "0");
    fs_switch = kit()._s_switch(row, fs_var_->name(), [this] { fs(); });
}

void LookPage::fs() {
    if (!host_) return;
    // The host flips the state, so it is asked only when switch and window differ: with the switch
    // on and the window already full screen, a call would leave full screen.
    if (fs_var_->on() != host_->is_fullscreen()) host_->toggle_fullscreen();
}

// ----- Screen layouts -----

void LookPage::layout_card(ui::Widget* body) {
    SettingsCard* card = kit()._s_card(
        body, 1, 0, "🧩  Kassa və Admin düzülüşü",
        "Düymələrin yeni yerləşməsi: kassa üçün 3, Admin üçün 3 variant. Hər kompüter "
        "özününkünü seçir.",
        2);
    // One palette serves both rows, taken from the look as it is now; pictures already drawn do
    // not follow a later change of colours.
    const Record palette = layout_palette(ctx().look());
    layouts_._layout_tiles(card, "pos", POS_LAYOUTS(), "Kassa (satış) — bu kompüterdə", palette);
    layouts_._layout_tiles(card, "admin", ADMIN_LAYOUTS(), "Admin — bu kompüterdə", palette);
}

// ----- Dashboard -----

ui::Switch* LookPage::meta_switch(SettingsCard* card, const std::string& label,
                                  const std::string& sub, const std::string& key,
                                  const std::string& off, std::unique_ptr<ui::Variable>& var,
                                  void (LookPage::*after)()) {
    SettingsRow* row = kit()._s_row(card, label, sub);
    // Only the text "1" means on. The `off` text differs by key, empty for the dashboard switches
    // and "0" for the product pictures, and both read back as off.
    var = std::make_unique<ui::Variable>(stored_theme(ctx(), key.c_str()) == "1" ? "1" : "0");
    // The handler keeps this plain pointer because `var` is a reference parameter; it stays valid
    // as long as the page member that owns the variable is not replaced.
    ui::Variable* v = var.get();
    return kit()._s_switch(row, v->name(), [this, v, key, off, after] {
        // The variable already holds the new position when the handler runs, which is why a
        // refused write sets it to the opposite.
        const bool on = v->on();
        if (!store(key, on ? "1" : off)) {
            v->set_on(!on);  // the switch shows what is stored
            return;
        }
        if (after) (this->*after)();
    });
}

void LookPage::dashboard_card(ui::Widget* body) {
    SettingsCard* card = kit()._s_card(body, 2, 0, "▦  İdarəetmə paneli");
    dash_auto_switch = meta_switch(card, "Avtomatik yenilənsin",
                                   "hər 5 saniyə — yeni satış / qaytarma olanda", "dash_auto", "",
                                   dash_auto_var_, nullptr);
    dash_btn_switch = meta_switch(card, "«Yenilə» düyməsi görünsün",
                                  "sağ yuxarıda; F5 düyməsi hər halda işləyir", "dash_refresh_btn",
                                  "", dash_btn_var_, &LookPage::after_dash_button);
}

// The kept screens were built with the old setting, so they are dropped and the button appears or
// goes when they are built again.
void LookPage::after_dash_button() { ctx()._invalidate_views(); }

// ----- Cart and right-hand side colours, product pictures -----

void LookPage::cart_card(ui::Widget* body) {
    SettingsCard* card = kit()._s_card(body, 2, 1, "🛒  Kassada səbətin rəngi",
                                       "Gözü yormayan rəng seçin — kassaya keçəndə görünür");
    // Both menus offer the same titles, in the order of CART_THEMES.
    Record names = Record::array();
    for (const auto& item : CART_THEMES().items()) names.push_back(item.value());
    // Captures by reference are fine for this helper, as it is called only while `cart_card` runs;
    // the `pick` handlers it passes on hold `this` alone.
    auto menu = [&](const std::string& label, const char* key,
                    std::function<void(const std::string&)> pick) {
        SettingsRow* row = kit()._s_row(card, label);
        auto* m = row->make<ui::OptionMenu>(
            Record{{"values", names}, {"width", 200}, {"height", 34}, {"corner_radius", 10}},
            std::move(pick));
        m->set(cart_theme_name(stored_theme(ctx(), key)));
        m->pack(Record{{"side", "right"}});
        return m;
    };
    cart_menu = menu("Səbət", "cart_theme", [this](const std::string& n) { ct_pick(n); });
    grid_menu = menu("Sağ tərəf (tez seçim, mallar)", "grid_theme",
                     [this](const std::string& n) { gt_pick(n); });
    swatch_row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    swatch_row->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", pad(4, 6)}});
    card->_vr_rows += 1;
    // Needs `swatch_row`, and its handlers use `cart_menu`, so both are made before the first
    // drawing.
    draw_sw();
    img_switch = meta_switch(card, "Məhsul şəkilləri",
                             "mal kartında \"Şəkil\" bölməsi və kassada kafeldə kiçik şəkil "
                             "(standart — söndürülüb)",
                             "prod_images", "0", img_var_, &LookPage::pimg);
}

void LookPage::pick_theme(const std::string& meta_key, const std::string& name,
                          ui::OptionMenu* menu) {
    const std::string key = cart_theme_key_of(name);
    if (!store(meta_key, key)) {
        // The menu already shows the refused title, so it is set back from the store.
        menu->set(cart_theme_name(stored_theme(ctx(), meta_key.c_str())));
        return;
    }
    if (host_) {
        // Any meta key other than "cart_theme" is taken as the grid's theme.
        if (meta_key == "cart_theme") host_->set_cart_theme_key(key);
        else host_->set_grid_theme_key(key);
    }
    ctx()._invalidate_views();
}

void LookPage::ct_pick(const std::string& name) {
    pick_theme("cart_theme", name, cart_menu);
    // Runs after a refused pick too: the row is drawn from the stored key, so its mark matches the
    // store in either case. `gt_pick` needs no redraw, as the swatches show the cart theme only.
    draw_sw();
}

void LookPage::gt_pick(const std::string& name) { pick_theme("grid_theme", name, grid_menu); }

void LookPage::pimg() {
    // The switch has stored the setting by now; this brings the running till's own flag in line
    // with it.
    ctx().till().till_state().pos_img_on = img_var_->on();
    ctx()._invalidate_views();
}

// Empties the row from the back until no child is left, which relies on `destroy` taking the
// widget out of its parent's list, then draws one swatch per cart theme in that theme's own
// colours.
void LookPage::draw_sw() {
    while (!swatch_row->children().empty()) swatch_row->children().back()->destroy();
    // A strip of its own each time: its tiles and the handler that wraps them go together.
    auto* strip = swatch_row->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    strip->pack(Record{{"fill", "x"}});
    std::vector<ui::Widget*> swatches;
    const Look& look = ctx().look();
    const bool dark = look._is_dark();
    // Compared as stored, without the fallback of `cart_theme_name`: for a key the table lacks the
    // menu shows the first title, but no swatch is marked.
    const std::string stored = stored_theme(ctx(), "cart_theme");
    for (const auto& [key, title] : CART_THEMES().items()) {
        Record p = cart_pal_map(key, dark);
        // A theme without a palette of its own is drawn in the colours of the look in force.
        if (p.is_null())
            p = Record{{"card", look._card()}, {"bg", look._bg()},     {"border", look._border()},
                       {"text", look._text()}, {"muted", look._muted()}, {"acc", look._accent()}};
        const bool selected = stored == key;
        auto* sw = strip->make<ui::Frame>(
            Record{{"width", 64},
                   {"height", 54},
                   {"corner_radius", 10},
                   {"fg_color", p["card"]},
                   {"border_width", selected ? 2 : 1},
                   {"border_color", selected ? Record(look._accent()) : p["border"]}});
        // Keeps the frame at 64 × 54; by default Tk would shrink it to fit the two labels packed
        // inside.
        sw->pack_propagate(false);
        swatches.push_back(sw);
        sw->make<ui::Label>(Record{{"text", key.empty() ? "Hazırkı" : key},
                                   {"font", font_spec(11, true)},
                                   {"text_color", p["text"]},
                                   {"fg_color", p["card"]}})
            ->pack(Record{{"anchor", "w"}, {"padx", pad(8, 0)}, {"pady", pad(6, 0)}});
        sw->make<ui::Label>(Record{{"text", "10.67"},
                                   {"font", font_spec(13, true)},
                                   {"text_color", p["acc"]},
                                   {"fg_color", p["card"]}})
            ->pack(Record{{"anchor", "w"}, {"padx", pad(8, 0)}});
        const std::string name = text_of(title);
        std::vector<ui::Widget*> parts{sw};
        // The labels cover much of the swatch and would take the click themselves, so each child
        // gets the handler as well.
        for (const auto& child : sw->children()) parts.push_back(child.get());
        for (ui::Widget* w : parts)
            w->bind("<Button-1>", [this, name](const ui::Event&) {
                // The pick draws the row anew and ends this swatch: nothing of it is read after.
                LookPage* page = this;
                // The captures belong to the handler, which may go with the swatch during the
                // redraw; these locals last until the handler returns.
                const std::string chosen = name;
                // Set before the pick, so that a refused write can put the menu back to the stored
                // theme.
                page->cart_menu->set(chosen);
                page->ct_pick(chosen);
                return ui::Flow::Break;
            });
    }
    grid_tile_row(strip, swatches, 64, 2);
}

// Looks through the strip, the row's single child, to the swatches inside it. The pointers are
// good only until the next `draw_sw`, which destroys them; before the first drawing the list is
// empty.
std::vector<ui::Widget*> LookPage::swatches() const {
    std::vector<ui::Widget*> out;
    if (swatch_row && !swatch_row->children().empty())
        for (const auto& sw : swatch_row->children().front()->children()) out.push_back(sw.get());
    return out;
}

}  // namespace varokan::app
