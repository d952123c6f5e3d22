// The price check window (F3): a code or a name shows its product's price and stock
// without going into the cart; only its add button puts the shown product there. It
// shows the price one piece costs in the cart (the automatic discount applied through the
// store's pricing, with the money rounding the cart uses) and, with the lookup in other
// stores on, their stock, asked off the window thread.
#include <algorithm>

#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/pos/sale_till.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/pricing.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "store/warehouse_stock.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"
#include "ui/window_exists.h"
#include "app/screens/pos/pos_notice_texts.h"

namespace varokan::app {

namespace {

// Builds one lookup window beside the till and keeps its state in `_pc`, which the methods reach
// through `_pc_win()` so that a window already gone counts as closed. Return in the entry runs
// `_pc_look`, which tries the text as a code, then as part of a name, and hands a product or a
// message to `_pc_show`. That method empties and refills the info area and remembers the product
// in `pc->p`, which `_pc_add` later puts in the cart. Stock from other stores arrives later in
// `_pc_got`, which accepts an answer only while the product it was asked for is still shown.
// Closing drops the state first, then the window, and gives the keyboard back to the till.
constexpr int PC_WIDTH = 620;
// Added to the main window's top edge as screen pixels, while PC_WIDTH is a size before scaling
// and is multiplied by the scaling factor where pixels are needed.
constexpr int PC_TOP = 120;
constexpr int PC_FOCUS_MS = 120;
constexpr int PC_REFOCUS_MS = 80;  // the till's keyboard again after closing

// The first `n` characters (code points) of a UTF-8 text.
std::string first_chars(const std::string& s, size_t n) {
    // `i` counts bytes and `count` characters. The lead byte gives the length of its sequence, so
    // a cut never falls inside a character of valid UTF-8: for "Çay" and n = 2, Ç moves `i` by 2
    // and a by 1, and the first 3 bytes are returned.
    size_t i = 0, count = 0;
    while (i < s.size() && count < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++count;
    }
    // A last sequence that is cut short can carry `i` past the end of the text, so the length is
    // held to the text's size.
    return s.substr(0, std::min(i, s.size()));
}

// The code text of the category line.
std::string code_text(const Record& p) {
    // The barcode wins over the PLU. A PLU of "0" counts as none, so a product with an empty
    // barcode and PLU 0 gets "kod yoxdur", and one with PLU 27 gets "PLU 27".
    const std::string bc = trim(field(p, "barcode"));
    if (!bc.empty()) return bc;
    const std::string plu = trim(field(p, "plu"));
    if (!plu.empty() && plu != "0") return "PLU " + plu;
    return "kod yoxdur";
}

// A percent in the shortest form: 10 → "10", 12.5 → "12.5".
std::string pct_text(double v) { return fmt_qty(v); }

void clear_children(ui::Widget* w) {
    // The pointers are collected before the first destroy, so the child list is not being walked
    // while its widgets go away.
    std::vector<ui::Widget*> kids;
    for (const auto& child : w->children()) kids.push_back(child.get());
    for (ui::Widget* k : kids) k->destroy();
}

}  // namespace

// Returns null when no window is open, and drops the state of a window that was destroyed some
// other way than through `_pc_close`. The pointer holds only until `_pc` is reset, so callers
// fetch it again after a call that might close the window.
SaleTill::PriceCheckWin* SaleTill::_pc_win() {
    if (_pc && _pc->win && !ui::window_exists(_pc->win->path())) _pc.reset();
    return _pc.get();
}

// Returns the price together with the rule behind it. A null rule means no automatic discount, and
// `_pc_price_row` then shows the price alone.
std::pair<double, Record> SaleTill::_pc_price(const Record& p) {
    const Record rule = auto_disc(p, _promo_pct, _cat_rules);
    // One piece as a cart line: the figure the cart will charge for it.
    const Record line{{"product", p}, {"quantity", 1.0}, {"disc", rule}};
    return {line_net(line), rule};
}

void SaleTill::_price_check() {
    if (!_pos_alive()) return;
    // Only one window is kept: asking again raises the open one with its product still shown,
    // instead of building a second.
    if (PriceCheckWin* open = _pc_win()) {
        open->win->lift();
        open->win->focus_force();
        return;
    }
    Look& look = ctx_.look();
    ui::RootWindow& main = host_.till_window();
    _pc = std::make_unique<PriceCheckWin>();
    PriceCheckWin& pc = *_pc;
    pc.win = main.make<ui::Toplevel>(Record{{"fg_color", look._bg()}});
    pc.win->title("Qiymət yoxla");
    pc.win->transient(main);
    pc.win->resizable(false, false);
    pc.acc = look._accent();

    auto* card = pc.win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    auto* head = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    head->pack(Record{{"fill", "x"}, {"padx", 22}, {"pady", Record::array({18, 0})}});
    head->make<ui::Label>(Record{{"text", "🏷  Qiymət yoxla"},
                                 {"font", font_spec(19, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    head->make<ui::Label>(
            Record{{"text", "Esc — bağla"}, {"font", font_spec(12)}, {"text_color", look._muted()}})
        ->pack(Record{{"side", "right"}});

    pc.ent = card->make<ui::Entry>(
        Record{{"height", 48},
               {"corner_radius", 12},
               {"font", font_spec(16)},
               {"fg_color", look._bg()},
               {"border_color", COLOR_EMERALD},
               {"border_width", 2},
               {"text_color", look._text()},
               {"placeholder_text", "📷  Barkodu oxudun və ya adını yazın… (səbətə düşmür)"}});
    pc.ent->pack(Record{{"fill", "x"}, {"padx", 22}, {"pady", Record::array({14, 10})}});

    pc.info = card->make<ui::Frame>(
        Record{{"fg_color", "transparent"}, {"width", 560}, {"height", _branch_on() ? 240 : 190}});
    pc.info->pack(Record{{"fill", "x"}, {"padx", 22}});
    // The info area keeps its set height whatever is put in it. The window is measured only once,
    // below, so an area that followed its content would no longer fit after the next lookup.
    pc.info->pack_propagate(false);

    auto* row = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"fill", "x"}, {"padx", 22}, {"pady", Record::array({10, 20})}});
    row->columnconfigure(0, Record{{"weight", 1}, {"uniform", "pc"}});
    row->columnconfigure(1, Record{{"weight", 1}, {"uniform", "pc"}});
    // Starts disabled because no product is shown yet; `_pc_show` switches it with each product or
    // message.
    pc.add_btn = row->make<ui::Button>(Record{{"text", "＋  Səbətə at"},
                                              {"height", 44},
                                              {"corner_radius", 12},
                                              {"font", font_spec(14, true)},
                                              {"fg_color", look._bg()},
                                              {"hover_color", look._border()},
                                              {"text_color", look._text()},
                                              {"border_width", 1},
                                              {"border_color", look._border()},
                                              {"state", "disabled"}},
                                       [this] { _pc_add(); });
    pc.add_btn->grid(
        Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, 5})}});
    pc.close_btn = row->make<ui::Button>(Record{{"text", "Bağla"},
                                                {"height", 44},
                                                {"corner_radius", 12},
                                                {"font", font_spec(14, true)},
                                                {"fg_color", COLOR_EMERALD},
                                                {"hover_color", COLOR_EMERALD_HOVER}},
                                         [this] { _pc_close(); });
    pc.close_btn->grid(
        Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", Record::array({5, 0})}});

    for (const char* key : {"<Return>", "<KP_Enter>"})
        pc.ent->bind(key, [this](const ui::Event&) { return _pc_look(); });
    // Bound on the window rather than the entry, so the keys work wherever the focus is inside it.
    // F3 closes the window as well.
    for (const char* key : {"<Escape>", "<F3>"})
        pc.win->bind(key, [this](const ui::Event&) {
            _pc_close();
            return ui::Flow::Break;
        });
    pc.win->protocol_close([this] { _pc_close(); });
    // A null product with no message gives the opening prompt. This must come after the info frame
    // and the add button are made, since `_pc_show` writes to both.
    _pc_show(Record());

    // Tk works out requested sizes when idle; without this the card's height would be read before
    // its layout is done.
    ui::Tk::get().update_idletasks();
    const double f = pc.win->scaling_factor();
    // The requested height is in screen pixels and is divided back to unscaled units, as the width
    // already is. The 30 covers the card's padding of 14 above and below, with 2 to spare: 750 px
    // at a scaling of 1.5 gives 500 + 30 = 530.
    const int h = static_cast<int>(card->req_height() / f) + 30;
    // Centred over the main window in screen pixels, so the width is scaled first: a main window
    // 1920 wide at x 0 with a scaling of 1.5 gives (1920 - 930) / 2 = 495. A negative result
    // becomes 0.
    const int x = std::max(0, main.root_x() + (main.width() - static_cast<int>(PC_WIDTH * f)) / 2);
    const int y = std::max(0, main.root_y() + PC_TOP);
    pc.win->geometry(std::to_string(PC_WIDTH) + "x" + std::to_string(h) + "+" + std::to_string(x) +
                     "+" + std::to_string(y));
    host_.schedule("_pc_focus", PC_FOCUS_MS, [this] {
        // The window may have been closed during the delay, so it is looked up again instead of
        // being captured.
        if (PriceCheckWin* open = _pc_win()) {
            open->win->focus_force();
            open->ent->focus();
        }
    });
}

// A null `p` means there is no product: `msg` is shown in red, or the muted prompt when `msg` is
// empty.
void SaleTill::_pc_show(const Record& p, const std::string& msg) {
    PriceCheckWin* pc = _pc_win();
    if (!pc) return;
    // The old widgets go first. The branch label is one of them, so its pointer and path are
    // cleared right after, and the picture is released only once the label showing it is gone.
    clear_children(pc->info);
    pc->branch_line = nullptr;
    pc->branch_path.clear();
    pc->picture = {};
    // A copy, so the window does not depend on the product list the record came from. `_pc_add`
    // and `_pc_got` both read it.
    pc->p = p;
    pc->add_btn->configure(Record{{"state", p.is_null() ? "disabled" : "normal"}});
    if (p.is_null()) {
        Look& look = ctx_.look();
        pc->info
            ->make<ui::Label>(Record{{"text", msg.empty() ? "Barkodu oxudun" : msg},
                                     {"font", font_spec(15)},
                                     {"text_color", msg.empty() ? look._muted() : COLOR_RED},
                                     {"anchor", "w"}})
            ->pack(Record{{"anchor", "w"}, {"pady", 30}});
        return;
    }
    _pc_show_product(*pc, p);
}

void SaleTill::_pc_show_product(PriceCheckWin& pc, const Record& p) {
    Look& look = ctx_.look();
    // Held in `pc` and not in a local, so the picture stays while its label shows it. The label is
    // placed in the top right corner, outside the packing, which is why the name wraps at 420
    // instead of 540 when there is a picture.
    pc.picture = grid_._prod_img(p, 110);
    if (pc.picture) {
        auto* pic = pc.info->make<ui::Label>(Record{{"text", ""}});
        pic->configure(Record{{"image", pc.picture.option_for(*pic)}});
        pic->place(Record{{"relx", 1.0}, {"y", 0}, {"anchor", "ne"}});
    }
    pc.info
        ->make<ui::Label>(Record{{"text", field(p, "category") + "  ·  " + code_text(p)},
                                 {"font", font_spec(13)},
                                 {"text_color", look._muted()},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}});
    pc.info
        ->make<ui::Label>(Record{{"text", field(p, "name")},
                                 {"font", font_spec(24, true)},
                                 {"text_color", look._text()},
                                 {"anchor", "w"},
                                 {"justify", "left"},
                                 {"wraplength", pc.picture ? 420 : 540}})
        ->pack(Record{{"anchor", "w"}, {"pady", 2}});
    _pc_price_row(pc, p);

    const std::string unit = field(p, "unit");
    std::string stock;
    // With the warehouse on, store and warehouse quantities are shown apart; otherwise the
    // product's single `stock` figure is shown, with 0 when it has none.
    if (_wh_on())
        stock = "Mağazada: " + fmt_qty(store_qty(p)) + "   ·   Anbarda: " + fmt_qty(wh_qty(p)) +
                " " + unit;
    else
        stock = "Stok: " + fmt_qty(p.value("stock", Record(0))) + " " + unit;
    pc.info
        ->make<ui::Label>(Record{{"text", stock},
                                 {"font", font_spec(14)},
                                 {"text_color", look._text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"pady", Record::array({4, 0})}});

    if (!_branch_on()) return;
    pc.branch_line = pc.info->make<ui::Label>(Record{{"text", "🏪 Filiallar: soruşulur…"},
                                                     {"font", font_spec(13)},
                                                     {"text_color", look._muted()},
                                                     {"anchor", "w"},
                                                     {"justify", "left"},
                                                     {"wraplength", 540}});
    pc.branch_line->pack(Record{{"anchor", "w"}, {"pady", Record::array({4, 0})}});
    // The path lets `_pc_got` ask whether the label still exists before it uses the pointer.
    pc.branch_path = pc.branch_line->path();
    // The product's id travels with the request, because another product may be on show by the
    // time the answer comes.
    _branch_stock_async(p, [this, pid = field(p, "id")](const Records& res) { _pc_got(res, pid); });
}

void SaleTill::_pc_price_row(PriceCheckWin& pc, const Record& p) {
    Look& look = ctx_.look();
    auto* row = pc.info->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    row->pack(Record{{"anchor", "w"}});
    const auto [price, rule] = _pc_price(p);
    row
        ->make<ui::Label>(Record{
            {"text", fmt_money(price)}, {"font", font_spec(52, true)}, {"text_color", pc.acc}})
        ->pack(Record{{"side", "left"}});
    // `weighed` may be stored as a boolean or as a number, so both true and 1 add the unit after
    // the price.
    if (p.value("weighed", Record(false)) == true || number_of(p.value("weighed", Record(0))) > 0)
        row->make<ui::Label>(Record{{"text", " / " + field(p, "unit")},
                                    {"font", font_spec(18)},
                                    {"text_color", look._muted()}})
            ->pack(Record{{"side", "left"}, {"padx", 4}});
    // From here on the row explains a discount: the old price struck through, then a badge with
    // its kind and percent.
    if (rule.is_null()) return;
    const double pct = number_of(rule.value("value", Record(0)));
    auto* before = row->make<ui::Label>(Record{{"text", fmt_money(p.value("price", Record(0)))},
                                               {"font", font_spec(18)},
                                               {"text_color", look._muted()}});
    before->pack(Record{{"side", "left"}, {"padx", Record::array({14, 6})}});
    // Struck through: a hair line over the middle of the old price.
    before
        ->make<ui::Frame>(
            Record{{"fg_color", look._muted()}, {"corner_radius", 0}, {"height", 1}, {"width", 1}})
        ->place(Record{{"relx", 0.0}, {"rely", 0.52}, {"relwidth", 1.0}});
    // The rule's `cat` flag picks the badge's word: a value of 12.5 reads "kateqoriya −12.5%" with
    // the flag set and "aksiya −12.5%" without it.
    const bool cat = rule.value("cat", Record(false)) == true;
    row->make<ui::Label>(
           Record{{"text", std::string(cat ? "kateqoriya" : "aksiya") + " −" + pct_text(pct) + "%"},
                  {"font", font_spec(13, true)},
                  {"text_color", COLOR_AMBER},
                  {"fg_color", look._tint(COLOR_AMBER, 0.15)},
                  {"corner_radius", 10},
                  {"padx", 8}})
        ->pack(Record{{"side", "left"}});
}

// Every path returns Break, so the Return key goes no further than this lookup. Blank text leaves
// the shown product as it is.
ui::Flow SaleTill::_pc_look() {
    PriceCheckWin* pc = _pc_win();
    if (!pc) return ui::Flow::Break;
    const std::string text = trim(pc->ent->get());
    if (text.empty()) return ui::Flow::Break;
    // The code is tried first, so a text that is a known code never reaches the name search.
    const auto found = _lookup_code(text);
    if (found.first) {
        _pc_show(*found.first);
    } else {
        const std::string q = pylower(text);
        std::vector<const Record*> hits;
        // `hits` points into this list, so the local has to live until `_pc_show` has copied the
        // record.
        const ProductList products = store().products();
        for (const Record& r : *products)
            if (nmatch(q, r.value("name", Record("")))) hits.push_back(&r);
        // A product is shown only when exactly one name matches. Three matches show no product,
        // just "3 mal tapıldı — dəqiq yazın", and the add button is disabled.
        if (hits.size() == 1)
            _pc_show(*hits.front());
        else if (hits.empty())
            _pc_show(Record(), "Tapılmadı: " + text);
        else
            _pc_show(Record(), std::to_string(hits.size()) + " mal tapıldı — dəqiq yazın");
    }
    // Fetched again rather than reused, in case the window went away while the result was being
    // shown.
    if ((pc = _pc_win())) pc->ent->erase("0");
    return ui::Flow::Break;
}

void SaleTill::_pc_add() {
    PriceCheckWin* pc = _pc_win();
    if (!pc) return;
    if (!pc->p.is_null()) {
        // A copy, because the name is still needed after `_add_to_cart`, whatever has become of
        // the window's state by then.
        const Record p = pc->p;
        // The flash appears only when the cart took the product. The window stays open either way,
        // ready for the next code.
        if (_add_to_cart(field(p, "id")))
            _flash("＋ " + first_chars(field(p, "name"), FLASH_NAME_CHARS), COLOR_EMERALD);
    }
    if ((pc = _pc_win())) {
        pc->ent->erase("0");
        pc->ent->focus();
    }
}

void SaleTill::_pc_close() {
    if (PriceCheckWin* pc = _pc_win()) {
        ui::Toplevel* win = pc->win;
        // The state is dropped before the window is destroyed, so anything that runs during the
        // destroy finds no open price check. The window's pointer is saved first for that reason.
        _pc.reset();
        try {
            win->destroy();
        } catch (const std::exception&) {
            // Gone already.
        }
    }
    // The closed window held the keyboard: without a window manager the X server hands
    // it to the root window, where no key reaches the till. The till takes it back by
    // force, at once and again once a window manager has settled the closing.
    _refocus_pos();
    host_.schedule("_refocus_pos", PC_REFOCUS_MS, [this] { _refocus_pos(); });
}

void SaleTill::_pc_got(const Records& res, const std::string& pid) {
    PriceCheckWin* pc = _pc_win();
    // A late answer is dropped when the window is closed, the branch label is gone, a message has
    // replaced the product, or another product is shown. The order matters: the pointers are
    // checked before anything is read through them.
    if (!pc || !pc->branch_line || !ui::window_exists(pc->branch_path) || pc->p.is_null() ||
        field(pc->p, "id") != pid)
        return;
    // An empty answer is taken as an empty list of stores and points to the settings page; the
    // line keeps its muted colour.
    if (res.empty()) {
        pc->branch_line->configure(
            Record{{"text", "🏪 Filial siyahısı boşdur (Parametrlər → Şəbəkə)"}});
        return;
    }
    const std::string unit = field(pc->p, "unit");
    std::string text = "🏪 ";
    // The separator goes before each store but the first, so two stores give one separator and a
    // single store gives none.
    for (size_t i = 0; i < res.size(); ++i) {
        if (i) text += "   ·   ";
        text += field(res[i], "name") + ": " + _branch_txt(res[i], unit);
    }
    // The change from muted to the normal text colour sets the answer apart from the "soruşulur…"
    // line it replaces.
    pc->branch_line->configure(Record{{"text", text}, {"text_color", ctx_.look()._text()}});
}

}  // namespace varokan::app
