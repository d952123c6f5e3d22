// The seller of the sale (the menu of the shop's sellers and the widgets that show the
// chosen one) and the cashiers' race line of the till.
#include <algorithm>
#include <cmath>

#include "app/kits/text_format.h"
#include "app/kits/window_kits.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/sale_till.h"
#include "app/screens/race/race_board.h"
#include "app/screens/race/race_line.h"
#include "app/screens/race/race_settings.h"
#include "app/screens/sellers/seller_bonus_window.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// Counts as "no seller" just as an empty value does. It is also a real value: picking the menu's
// first row stores this very text in `pos_seller_var`, so tests go through `no_seller` and not
// through `empty()` alone.
constexpr const char* NO_SELLER_TEXT = "Satıcı seçilməyib";
constexpr int MENU_WIDTH = 280;  // logical px: a name and its bonus
constexpr int MENU_GAP = 2;      // screen px between the anchor and the menu

bool no_seller(const std::string& v) { return v.empty() || v == NO_SELLER_TEXT; }

// Whether `w` is still one of the widgets under `root`; `w` itself is never touched, so a
// pointer left over from a widget that has ended is answered false safely.
bool still_under(const ui::Widget* root, const ui::Widget* w) {
    // Walks the tree depth first, comparing addresses only. `root` itself is not counted as being
    // under `root`, and a null on either side gives false.
    if (!root || !w) return false;
    for (const auto& child : root->children())
        if (child.get() == w || still_under(child.get(), w)) return true;
    return false;
}

// The first letter of a name (a whole UTF-8 character) in upper case.
std::string initial(const std::string& name) {
    const std::string t = first_word(name);
    return t.empty() ? "?" : az_cap(cut_chars(t, 1));
}

// Opens the menu above `anchor` (2 px between them), or under it when asked or when there
// is no room above; at the anchor's left edge.
void place_at(ui::Toplevel* win, ui::Widget* anchor, bool below) {
    // Works in two units: the anchor's place, the menu's required height and `y` are screen
    // pixels, while the size handed to `geometry` is logical pixels.
    if (!win || !anchor) return;
    try {
        // The pending layout has to run first, since `req_height` is read just below and decides
        // on which side of the anchor the menu goes.
        ui::Tk::get().update_idletasks();
        double s = win->scaling_factor();
        // Written as a negated test so that a NaN scale falls back to 1.0 too, as zero and
        // negative ones do; `h / s` below needs a positive divisor.
        if (!(s > 0)) s = 1.0;
        const int h = win->req_height();
        int y = anchor->root_y() - h - MENU_GAP;
        // With a menu 300 px high, an anchor at y 500 gives 500 - 300 - 2 = 198 and the menu goes
        // above. An anchor at y 100 and 40 high gives -202, so the menu goes under it at 100 + 40
        // + 2 = 142.
        if (below || y < 0) y = anchor->root_y() + anchor->height() + MENU_GAP;
        // A required height of 300 screen px at scale 1.5 becomes 200 logical px; the floor of 1
        // keeps the geometry string from carrying a zero height.
        const int logical_h = std::max(1, static_cast<int>(std::nearbyint(h / s)));
        win->geometry(std::to_string(MENU_WIDTH) + "x" + std::to_string(logical_h) + "+" +
                      std::to_string(std::max(0, anchor->root_x())) + "+" + std::to_string(y));
    } catch (const std::exception&) {
        // The menu stays where the popup kit put it.
    }
}

}  // namespace

std::string SaleTill::_pos_seller_word() const {
    const std::string v = pos_seller_var.value_or("");
    return no_seller(v) ? "Satıcı" : first_word(v);
}

// A store that fails to answer counts as bonuses off, so the menu and the seller card still work,
// just without amounts.
bool SaleTill::_seller_bonus_on() {
    try {
        return ctx_._is_service() || store().feature("cashier_bonus");
    } catch (const std::exception&) {
        return false;
    }
}

// The result is an object in every case, empty on failure or an unexpected answer, so callers can
// look a seller up by name without checking it first.
Record SaleTill::_seller_bonus_map() {
    try {
        Record m = store().seller_bonus_unpaid();
        return m.is_object() ? m : Record::object();
    } catch (const std::exception&) {
        return Record::object();
    }
}

void SaleTill::_pos_seller_choose(const std::string& name) {
    // Set before the sync, which reads `pos_seller_var` and takes no name of its own. `name` may
    // be the no-seller text.
    pos_seller_var = name;
    _pos_seller_last = name;
    _pos_seller_sync();
    _focus_search();
}

std::vector<std::string> SaleTill::_pos_reload_sellers() {
    try {
        const Record names = store().sellers();
        // Filled apart from `_pos_sellers` and moved in only once the read went through. A failed
        // read thus keeps the old names, whereas an answer that is no array empties the list.
        std::vector<std::string> fresh;
        if (names.is_array())
            for (const Record& n : names)
                if (n.is_string() && !n.get_ref<const std::string&>().empty())
                    fresh.push_back(n.get<std::string>());
        _pos_sellers = std::move(fresh);
    } catch (const std::exception&) {
        // The list read last stands.
    }
    return _pos_sellers;
}

void SaleTill::_pos_seller_pick(ui::Widget* anchor, bool below) {
    // No value at all means there is no choice to change, so no menu opens; an empty string is a
    // value and does open it.
    if (!pos_seller_var) return;
    _pos_reload_sellers();
    const Record bonus = _seller_bonus_on() ? _seller_bonus_map() : Record::object();
    const std::string now = *pos_seller_var;
    std::vector<std::string> offered{NO_SELLER_TEXT};
    offered.insert(offered.end(), _pos_sellers.begin(), _pos_sellers.end());
    std::vector<std::optional<PopupItem>> items;
    for (const std::string& name : offered) {
        std::string text = (name == now ? "✓  " : "     ") + name;
        // Each lookup has a default, so a seller without an entry, or with one of another shape,
        // gets a plain row. An amount of zero adds no text either.
        const Record b = bonus.is_object() ? bonus.value(name, Record::object()) : Record::object();
        const Record amount = b.is_object() ? b.value("bonus", Record()) : Record();
        if (amount.is_number() && amount.get<double>() != 0.0)
            text += "   — bonus " + fmt_money(amount);
        // `name` is captured by copy because the click comes after `offered` and this loop are
        // gone.
        items.push_back(PopupItem{text, [this, name] { _pos_seller_choose(name); }, ""});
    }
    if (_seller_bonus_on()) {
        items.push_back(std::nullopt);
        items.push_back(PopupItem{"     🏅  Satıcı bonusları…", [this] { _seller_bonus_dialog(); }, ""});
    }
    ui::Widget* at = anchor ? anchor : &host_.till_window();
    place_at(ctx_.kits().popups()._popup_menu(at, items, MENU_WIDTH), at, below);
}

void SaleTill::_pos_seller_sync() {
    PosPage* p = live_page();
    if (!p || !pos_seller_var) return;
    const std::string v = *pos_seller_var;
    const bool none = no_seller(v);
    const ui::Widget* root = p->pos_container;
    Look& look = ctx_.look();

    // Finds a part of the seller card by its key, or null when the page has none or the widget is
    // no longer under the page's container. Every use checks for null, so a card may lack some
    // parts.
    auto part = [&](const char* name) -> ui::Widget* {
        auto it = p->_pos_ct.find(name);
        return it != p->_pos_ct.end() && still_under(root, it->second) ? it->second : nullptr;
    };
    if (ui::Widget* card = part("card")) {
        try {
            // Stays 0 when no seller is chosen or bonuses are off; the bonus text is then set to
            // empty, which wipes the amount of the seller shown before.
            double b = 0.0;
            if (!none && _seller_bonus_on()) {
                const Record m = _seller_bonus_map().value(v, Record::object());
                const Record amount = m.is_object() ? m.value("bonus", Record(0.0)) : Record(0.0);
                b = amount.is_number() ? amount.get<double>() : 0.0;
            }
            if (ui::Widget* nm = part("nm"))
                nm->configure(Record{{"text", none ? "Satıcı seçin" : v}});
            if (ui::Widget* av = part("av"))
                av->configure(Record{{"text", none ? "?" : initial(v)},
                                     {"fg_color", none ? look._border() : COLOR_BLUE}});
            if (ui::Widget* bn = part("bn"))
                bn->configure(Record{{"text", b != 0.0 ? "bonus " + fmt_money(b) : std::string()}});
            card->configure(Record{{"border_color", none ? look._border() : COLOR_BLUE}});
        } catch (const std::exception&) {
            // The card stays as it was; the tile below is still brought up to date.
        }
    }
    if (still_under(root, p->_pos_seller_tile)) {
        try {
            const std::string word = _pos_seller_word();
            // The tile can be a button or another widget; only the button's text carries the icon
            // before the word.
            const bool is_button = dynamic_cast<ui::Button*>(p->_pos_seller_tile) != nullptr;
            p->_pos_seller_tile->configure(
                Record{{"text", is_button ? "🧑‍💼  " + word : word}});
        } catch (const std::exception&) {
            // A tile that cannot be written keeps its text.
        }
    }
}

RaceBoardContext SaleTill::_race_context() {
    const Record& user = ctx_.signed_in_user();
    return RaceBoardContext{_race_data(), ctx_.look(), text_of(member(user, "username")),
                            [this](const std::string& kind, const std::string& color, int size) {
                                return host_.ico(kind, color, size);
                            }};
}

RaceData SaleTill::_race_data() {
    return RaceData(store(), [this] { host_.invalidate_views(); });
}

std::optional<std::pair<std::string, std::string>> SaleTill::_race_pos_text() {
    const Record& user = ctx_.signed_in_user();
    RaceData race = _race_data();
    // Gives no line when nobody is signed in, when the cashiers' race is off, or when the race
    // settings leave the till out (`pos`).
    if (user.is_null() || !race._race_on("cashier")) return std::nullopt;
    const RaceSettings cfg = race._race_cfg();
    if (!cfg.pos) return std::nullopt;
    Look& look = ctx_.look();
    const RaceLine line = race_line(race._race_rows(), cfg.period, text_of(member(user, "username")),
                                    {look._muted(), look._text(), COLOR_AMBER});
    return std::make_pair(line.text, line.color);
}

void SaleTill::_race_pos_refresh() {
    PosPage* p = live_page();
    // The order matters: `still_under` compares the label's address without touching it, and only
    // then may `exists()` be called through the pointer.
    if (!p || !still_under(p->pos_container, p->pos_race_lbl) || !p->pos_race_lbl->exists()) return;
    const auto line = _race_pos_text();
    if (!line) {
        p->pos_race_lbl->pack_forget();
        return;
    }
    p->pos_race_lbl->configure(Record{{"text", "  " + line->first}, {"text_color", line->second}});
}

void SaleTill::_seller_bonus_dialog() {
    const Record& user = ctx_.signed_in_user();
    SellerBonusContext c{store(), ctx_.look(), ctx_.dialogs()};
    c.bonus_on = _seller_bonus_on();
    c.may_pay = ctx_._perm("seller_bonus_pay");
    c.payer = text_of(member(user, "full_name"));
    // Handed over as a call rather than as a finished map, so each use reads the unpaid bonuses
    // from the store again.
    c.bonus_map = [this] { return _seller_bonus_map(); };
    // A payment changes the unpaid amount that the seller card shows, so the card is written anew.
    c.after_pay = [this] { _pos_seller_sync(); };
    // The `app::` is needed: inside the class the bare name means this method, which hides the
    // free function of the same name.
    app::_seller_bonus_dialog(c, host_.till_window());
}

void SaleTill::_race_popup() { app::_race_popup(_race_context(), host_.till_window()); }

}  // namespace varokan::app
