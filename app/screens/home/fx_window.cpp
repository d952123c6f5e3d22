/*
 * Shows one card per currency and converts an amount typed on any card to all others that have a
 * rate, going through manat. open() takes the cached rates, the constructor derives the code list
 * from them, and make_window() builds the header and then the cards. Typing runs recalc(), which
 * stores the amount in amt_azn_; adding, removing or starring writes a setting and calls build(),
 * which remakes the cards and refills them from amt_azn_. The object owns itself through self_
 * until the window goes, and a null win_ turns later calls into no-ops.
 */
#include "app/screens/home/fx_window.h"

#include <algorithm>
#include <cmath>

#include "app/app_context.h"
#include "app/dialogs/dialogs_service.h"
#include "app/kits/wrap_to_room.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/home/fx_amounts.h"
#include "app/screens/home/fx_cards.h"
#include "app/screens/pos/font_spec.h"
#include "app/shell/screen_memory.h"
#include "app/shell/window_places.h"
#include "ui/button.h"
#include "ui/combo_box.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

constexpr const char* TITLE = "Valyuta konvertoru";
constexpr const char* BOX_TITLE = "Valyuta";
constexpr const char* PLACE_KEY = "fx";
constexpr const char* FIRST_SIZE = "1060x640";
constexpr const char* MANAT_NAME = "Azərbaycan manatı";
constexpr int GRAB_MS = 100;
constexpr int FOCUS_MS = 200;
constexpr int COLUMNS = 3;
// The header's room beside its texts: their 18 px on each side, 8 after the picker, 14 after "＋".
constexpr int HEAD_SPACING = 18 + 18 + 8 + 14;

// Sets the flag for as long as it lives, so that a failure cannot leave it set.
struct BusyWhile {
    // The destructor clears the flag instead of restoring its earlier value, so two of these must
    // not overlap on one flag.
    explicit BusyWhile(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyWhile() { flag_ = false; }
    bool& flag_;
};

bool holds(const Texts& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

// Entries of `more` are laid over the row and column, so a "row" or "column" in it would win.
Record grid_at(int row, int column, const Record& more = Record::object()) {
    Record g{{"row", row}, {"column", column}};
    for (const auto& [k, v] : more.items()) g[k] = v;
    return g;
}

}  // namespace

std::shared_ptr<FxWindow> _home_fx_window(AppContext& ctx, ui::Widget* label, FxWindowHooks hooks) {
    return FxWindow::open(ctx, label, std::move(hooks));
}

std::shared_ptr<FxWindow> FxWindow::open(AppContext& ctx, ui::Widget* label, FxWindowHooks hooks) {
    // Sharing the rates object keeps it alive for this window, even if the cache is later pointed
    // at another one.
    std::shared_ptr<const HomeRates> rates = ctx.memory().home.cache.rates;
    // Keys starting with "_" are not currencies; a table holding nothing else counts as having no
    // rates.
    bool any = false;
    if (rates)
        for (const auto& [code, value] : rates->rates)
            any = any || (!code.empty() && code[0] != '_');
    if (!any) {
        ctx.dialogs().info(BOX_TITLE, FX_NO_RATES);
        return nullptr;
    }
    std::shared_ptr<FxWindow> w(new FxWindow(ctx, label, std::move(hooks), std::move(rates)));
    // Set before the window is built, so the object outlives a caller that drops the returned
    // pointer. The Destroy binding and close() give this reference up.
    w->self_ = w;
    w->make_window();
    return w;
}

// `rates` must not be null, which open() ensures. The label is kept as a path because the widget
// may be gone by the time a repaint is due. The names are copied so that the manat's can be set
// without changing the shared table, and the codes are sorted before avail_ is filled, which gives
// the picker the same order.
FxWindow::FxWindow(AppContext& ctx, ui::Widget* label, FxWindowHooks hooks,
                   std::shared_ptr<const HomeRates> rates)
    : ctx_(ctx),
      label_path_(label ? label->path() : ""),
      hooks_(std::move(hooks)),
      rates_(std::move(rates)) {
    for (const auto& [code, value] : rates_->rates)
        if (!code.empty() && code[0] != '_') codes_.push_back(code);
    std::sort(codes_.begin(), codes_.end());
    names_ = rates_->names;
    names_["AZN"] = MANAT_NAME;
    for (const std::string& c : codes_) avail_.push_back(fx_item(c, name_of(c)));
}

std::string FxWindow::name_of(const std::string& code) const {
    auto it = names_.find(code);
    return it == names_.end() ? "" : it->second;
}

// Manat for one unit of `code`. 0 stands for "no usable rate" and covers a missing, negative, zero
// or non-finite value, so callers test for it before dividing. AZN is 1 whether or not the table
// lists it.
double FxWindow::rate(const std::string& code) const {
    if (code == "AZN") return 1.0;
    auto it = rates_->rates.find(code);
    if (it == rates_->rates.end()) return 0.0;
    const double r = it->second;
    return std::isfinite(r) && r > 0 ? r : 0.0;
}

// Null when the code has no card at the moment; build() also relies on this to detect repeats.
ui::Entry* FxWindow::field(const std::string& code) const {
    for (const auto& [c, e] : ents_)
        if (c == code) return e;
    return nullptr;
}

void FxWindow::make_window() {
    Look& look = ctx_.look();
    ui::Widget& main = ctx_.tables().root();
    win_ = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    win_->title(TITLE);
    win_remember(ctx_, win_, PLACE_KEY, FIRST_SIZE);
    win_->transient(main);
    // Tk also delivers the Destroy events of child widgets to a toplevel's binding, hence the path
    // check. The path is captured by value because win_ may already be null by then.
    win_->bind("<Destroy>", [this, path = win_->path()](const ui::Event& e) {
        if (e.widget == path) {
            forget_widgets();
            // Dropping this reference may delete the object at the end of the block, so nothing
            // after it may touch a member.
            std::shared_ptr<FxWindow> keep = std::move(self_);
        }
        return ui::Flow::Go;
    });
    ui::Toplevel* w = win_;
    // Tk refuses a grab on a window that is not yet viewable, so it is taken a little later.
    w->after(GRAB_MS, [w] { w->grab_set(); });

    // Read before make_header(), which uses these colours, as make_card() does later.
    txt_ = look._text();
    mut_ = look._muted();
    acc_ = look._accent();
    make_header();
    grid_ = win_->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
    grid_->pack(
        Record{{"fill", "both"}, {"expand", true}, {"padx", 12}, {"pady", Record::array({0, 14})}});
    // The shared "uniform" group keeps the three columns equally wide, even when a row is not
    // full.
    for (int c = 0; c < COLUMNS; ++c)
        grid_->columnconfigure(c, Record{{"weight", 1}, {"uniform", "fx"}});

    plus_->set_command([this] { add(); });
    // The chosen text passed in is ignored, since add() reads the picker itself; button, list
    // choice and Enter thus follow one path.
    pick_->set_command([this](const std::string&) { add(); });
    pick_->bind("<Return>", [this](const ui::Event&) {
        add();
        return ui::Flow::Break;
    });
    // Needs grid_, and must come before the check below, which looks for a card that only build()
    // creates.
    build();
    if (field("AZN"))
        win_->after(FOCUS_MS, [this] {
            // The cards may have been made anew meanwhile: the manat field of now.
            if (ui::Entry* e = field("AZN")) {
                e->focus();
                e->select_all();
            }
        });
    win_->bind("<Escape>", [this](const ui::Event&) {
        close();
        return ui::Flow::Break;
    });
}

void FxWindow::make_header() {
    Look& look = ctx_.look();
    auto* head = win_->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    head->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({16, 10})}});
    // The picker and "＋" stand at the right and keep their room; the texts take the rest.
    plus_ = head->make<ui::Button>(Record{{"text", "＋"},
                                          {"width", 48},
                                          {"height", 40},
                                          {"font", font_spec(22, true)},
                                          {"fg_color", acc_}});
    plus_->pack(Record{{"side", "right"}, {"padx", Record::array({0, 14})}, {"pady", 12}});
    Record values = Record::array();
    for (const std::string& a : avail_) values.push_back(a);
    pick_ = head->make<ui::ComboBox>(
        Record{{"values", values}, {"width", 300}, {"height", 40}, {"font", font_spec(14)}});
    pick_->set(FX_PICK_TEXT);
    // Packed to the right after "＋", so it stands to the left of that button.
    pick_->pack(Record{{"side", "right"}, {"padx", Record::array({0, 8})}, {"pady", 12}});
    auto* texts = head->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    texts->pack(
        Record{{"side", "left"}, {"fill", "x"}, {"expand", true}, {"padx", 18}, {"pady", 12}});
    texts
        ->make<ui::Label>(Record{{"text", "💱  VALYUTA KONVERTORU"},
                                 {"font", font_spec(16, true)},
                                 {"text_color", txt_},
                                 {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}});
    const std::string source =
        "İstənilən kartda məbləğ yazın — qalanları dərhal hesablanır. Mənbə: Azərbaycan "
        "Respublikasının Mərkəzi Bankı (" +
        rates_->date + ")";
    auto* line = texts->make<ui::Label>(Record{{"text", source},
                                               {"font", font_spec(12)},
                                               {"text_color", mut_},
                                               {"anchor", "w"},
                                               {"justify", "left"}});
    line->pack(Record{{"fill", "x"}});
    // The source line wraps rather than push the picker out of the window.
    ui::ComboBox* pick = pick_;
    // The width callback captures these local copies because forget_widgets() sets the members to
    // null.
    ui::Button* plus = plus_;
    wrap_to_room(
        head, {line},
        [head, pick, plus] {
            return pick->req_width() + plus->req_width() + head->px(HEAD_SPACING);
        },
        200);
}

// Remakes all cards from the stored list. The amounts survive because they live in amt_azn_, not
// in the entries, and fill() writes them again at the end.
void FxWindow::build() {
    if (!win_) return;
    while (!grid_->children().empty()) grid_->children().back()->destroy();
    // Cleared with the widgets they point to; a leftover entry would also make field(c) below skip
    // a card as a repeat.
    ents_.clear();
    cards_.clear();
    const Texts home = hooks_.home_currs ? hooks_.home_currs() : Texts{};
    const Texts list = _fx_cards(ctx_);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string& c = list[i];
        // A code without a rate, or one already on a card, keeps its place empty.
        if ((c != "AZN" && !holds(codes_, c)) || field(c)) continue;
        // The place is the index in the stored list, not a count of cards made. With AZN, a code
        // without a rate, then USD, the dollar gets place 2: row 0, column 2, with column 1 left
        // empty.
        make_card(static_cast<int>(i), c, holds(home, c));
    }
    fill();
}

// Builds one card and registers its entry and its widgets. Place 4 lands in row 1, column 1. The
// handlers capture the code by value, since they run long after this call has returned.
void FxWindow::make_card(int place, const std::string& code, bool starred) {
    Look& look = ctx_.look();
    Card card{code, place / COLUMNS, place % COLUMNS};
    card.frame = grid_->make<ui::Frame>(Record{{"fg_color", look._card()},
                                               {"corner_radius", 14},
                                               {"border_width", 1},
                                               {"border_color", look._border()}});
    ui::Frame* f = card.frame;
    f->grid(grid_at(card.row, card.column, {{"sticky", "ew"}, {"padx", 6}, {"pady", 6}}));
    // Column 1 takes the spare width, so the badge and "✕" keep their size while the code and name
    // stretch.
    f->columnconfigure(1, Record{{"weight", 1}});
    card.badge = f->make<ui::Label>(Record{{"text", fx_badge(code)},
                                           {"width", 52},
                                           {"height", 40},
                                           {"corner_radius", 8},
                                           {"fg_color", fx_col(code)},
                                           {"text_color", "white"},
                                           {"font", font_spec(18, true)}});
    card.badge->grid(grid_at(
        0, 0,
        {{"rowspan", 2}, {"padx", Record::array({14, 10})}, {"pady", Record::array({12, 0})}}));
    f
        ->make<ui::Label>(Record{
            {"text", code}, {"font", font_spec(20, true)}, {"text_color", txt_}, {"anchor", "w"}})
        ->grid(grid_at(
            0, 1,
            {{"sticky", "ew"}, {"padx", Record::array({0, 8})}, {"pady", Record::array({10, 0})}}));
    card.name = f->make<ui::Label>(Record{
        {"text", name_of(code)}, {"font", font_spec(12)}, {"text_color", mut_}, {"anchor", "w"}});
    // Kept off the card's right edge, which the manat's card has no button in front of.
    card.name->grid(grid_at(1, 1, {{"sticky", "ew"}, {"padx", Record::array({0, 8})}}));
    // The manat has no "✕": fx_cards_of would put it back into any list that lacks it.
    if (code != "AZN") {
        card.remove = f->make<ui::Button>(Record{{"text", "✕"},
                                                 {"width", 28},
                                                 {"height", 28},
                                                 {"fg_color", "transparent"},
                                                 {"text_color", mut_},
                                                 {"hover_color", look._border()}},
                                          [this, code] { remove(code); });
        card.remove->grid(
            grid_at(0, 2, {{"sticky", "ne"}, {"padx", 8}, {"pady", Record::array({8, 0})}}));
    }
    card.entry = f->make<ui::Entry>(Record{{"height", 52},
                                           {"font", font_spec(26)},
                                           {"justify", "right"},
                                           {"fg_color", look._bg()},
                                           {"border_color", look._border()},
                                           {"text_color", txt_}});
    ui::Entry* e = card.entry;
    e->grid(grid_at(
        2, 0,
        {{"columnspan", 3}, {"sticky", "ew"}, {"padx", 14}, {"pady", Record::array({10, 6})}}));
    // Bound to the release because the entry has taken the character by then; at the press it
    // would still hold the old text.
    e->bind("<KeyRelease>", [this, code](const ui::Event&) {
        recalc(code);
        return ui::Flow::Go;
    });
    // Selecting everything lets the first typed digit replace the old amount.
    e->bind("<FocusIn>", [e](const ui::Event&) {
        e->select_all();
        return ui::Flow::Go;
    });
    ents_.emplace_back(code, e);

    auto* foot = f->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    foot->grid(grid_at(
        3, 0,
        {{"columnspan", 3}, {"sticky", "ew"}, {"padx", 14}, {"pady", Record::array({0, 10})}}));
    // The rate is manat per unit, so the line shows its reciprocal: 1.7 gives "1 AZN = 0.5882" and
    // the code. A rate of 0 shows the dash instead of a division.
    const double r = rate(code);
    card.rate_line = foot->make<ui::Label>(
        Record{{"text", "1 AZN = " + (r != 0 ? fmtv(1 / r) : std::string("—")) + " " + code},
               {"font", font_spec(11)},
               {"text_color", mut_}});
    card.rate_line->pack(Record{{"side", "right"}});
    if (code != "AZN") {
        card.star = foot->make<ui::Button>(Record{{"text", starred ? FX_STAR_ON : FX_STAR_OFF},
                                                  {"text_color", starred ? COLOR_AMBER : mut_},
                                                  {"height", 22},
                                                  {"width", 10},
                                                  {"fg_color", "transparent"},
                                                  {"hover_color", look._border()},
                                                  {"font", font_spec(11)}},
                                           [this, code] { toggle_home(code); });
        card.star->pack(Record{{"side", "left"}});
    }
    // Stored last, as a copy, when its widget pointers have been set.
    cards_.push_back(card);
}

// Writes amt_azn_ into each entry in its own currency: 170 manat at a rate of 1.7 shows "100". A
// currency without a usable rate is left blank. The busy flag makes recalc() ignore calls arriving
// during these writes.
void FxWindow::fill() {
    BusyWhile busy(busy_);
    for (const auto& [c, e] : ents_) {
        e->erase("0", "end");
        const double r = rate(c);
        if (r != 0) e->insert("0", fx_card_text(c, amt_azn_ / r));
    }
}

// Converts from the card being typed in to the others. Typing 100 at a rate of 1.7 stores 170
// manat, and a card with rate 2 then shows "85". An emptied field counts as 0, so the others show
// "0".
void FxWindow::recalc(const std::string& src_code) {
    if (!win_) return;
    if (busy_) return;
    ui::Entry* src = field(src_code);
    if (!src) return;
    const std::optional<double> amount = fx_amount(src->get());
    // Half-typed or unreadable text, such as "-" or "12a", leaves amt_azn_ and the other cards at
    // their last values.
    if (!amount) return;
    // Kept unrounded, so a later fill() starts from the exact product and not from the shortened
    // text on a card.
    amt_azn_ = *amount * rate(src_code);
    BusyWhile busy(busy_);
    for (const auto& [c, e] : ents_) {
        const double r = rate(c);
        // The source field is skipped, because rewriting it would reformat the text under the
        // user's cursor.
        if (c == src_code || r <= 0) continue;
        e->erase("0", "end");
        e->insert("0", fx_card_text(c, amt_azn_ / r));
    }
}

void FxWindow::save(const Texts& lst) { ctx_._set_meta(FX_CARDS_KEY, codes_joined(lst)); }

// Adds the currency the picker names. A text that matches nothing changes nothing; one that
// matches several only narrows the list for a further choice.
void FxWindow::add() {
    if (!win_) return;
    const FxPick pick = fx_pick(pick_->get(), codes_, names_);
    if (!pick.code) {
        if (pick.matches.empty()) return;
        Record narrowed = Record::array();
        for (const std::string& m : pick.matches) narrowed.push_back(fx_item(m, name_of(m)));
        pick_->configure(Record{{"values", narrowed}});
        return;
    }
    // Read again instead of taken from the cards on show, so that codes without a card and changes
    // made elsewhere are not lost on saving.
    Texts lst = _fx_cards(ctx_);
    if (holds(lst, *pick.code)) return;
    if (lst.size() >= FX_CARDS_MAX) {
        ctx_.dialogs().over(win_).info(BOX_TITLE, FX_CARDS_FULL);
        return;
    }
    lst.push_back(*pick.code);
    save(lst);
    // The full list replaces what an earlier ambiguous search may have narrowed.
    Record values = Record::array();
    for (const std::string& a : avail_) values.push_back(a);
    pick_->set(FX_PICK_TEXT);
    pick_->configure(Record{{"values", values}});
    build();
}

// Works on the stored list, where an empty setting stands for the four defaults: removing USD then
// stores "AZN,EUR,RUB". A code no longer in the list changes nothing. `code` may belong to the
// button that build() destroys, so it must not be used after that call.
void FxWindow::remove(const std::string& code) {
    if (!win_) return;
    Texts lst = _fx_cards(ctx_);
    auto it = std::find(lst.begin(), lst.end(), code);
    if (it == lst.end()) return;
    lst.erase(it);
    save(lst);
    build();
}

// Puts the currency on the home screen or takes it off. The limit is tested only when adding, so a
// full list can still be shortened, and a refusal returns before anything is written.
void FxWindow::toggle_home(const std::string& code) {
    if (!win_) return;
    Texts cur = hooks_.home_currs ? hooks_.home_currs() : Texts{};
    if (auto it = std::find(cur.begin(), cur.end(), code); it != cur.end()) {
        cur.erase(it);
    } else if (cur.size() >= FX_HOME_MAX) {
        ctx_.dialogs().over(win_).info(BOX_TITLE, FX_HOME_FULL);
        return;
    } else {
        cur.push_back(code);
    }
    // Written before the two calls below, as build() asks home_currs again to decide which stars
    // are lit.
    ctx_._set_meta(FX_HOME_CURRS_KEY, codes_joined(cur));
    repaint_home();
    build();
}

// The label is looked up by path each time because it may have been destroyed while the converter
// was open. Opening without a label leaves the path empty and skips the repaint.
void FxWindow::repaint_home() {
    if (!label_path_.empty() && hooks_.repaint && ui::window_exists(label_path_)) hooks_.repaint();
}

// Only drops the pointers and destroys nothing. It runs from both close() and the Destroy binding,
// and a second run has no effect.
void FxWindow::forget_widgets() {
    win_ = nullptr;
    pick_ = nullptr;
    plus_ = nullptr;
    grid_ = nullptr;
    ents_.clear();
    cards_.clear();
}

// The window pointer is saved first because forget_widgets() clears it; a second call finds null
// and returns.
void FxWindow::close() {
    ui::Toplevel* w = win_;
    if (!w) return;
    forget_widgets();
    // Keeps the object alive until this function ends. The Destroy binding, if it runs during the
    // call below, finds self_ already empty and cannot delete the object midway.
    std::shared_ptr<FxWindow> keep = std::move(self_);
    w->release_and_destroy();
}

}  // namespace varokan::app
