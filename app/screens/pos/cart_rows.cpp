// The rows of the cart list: built once per line from plain Tk frames and labels (a row
// of themed widgets, each a canvas of its own, took tens of milliseconds), rewritten in
// place when what the line shows changed, painted for the flash of a line just added,
// and the scroll position kept sensible as rows come and go.
#include <cmath>

#include "app/app_context.h"
#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/look/tk_font.h"
#include "app/screens/pos/cart_lines.h"
#include "app/screens/pos/cart_panel.h"
#include "app/screens/pos/pos_page.h"
#include "store/money.h"
#include "ui/scrollable_frame.h"
#include "ui/tcl.h"
#include "ui/widget.h"

namespace varokan::app {

namespace {

using ui::Tk;
using ui::Words;

// The colours a row is built in, and the scaling it is built at.
struct RowLook {
    // The row's surfaces use `card`; `bg` fills only the boxed buttons, and `border` serves their
    // frames, the hover colour and the separator.
    std::string card, text, muted, border, bg;
    double f = 1.0;
    Look* look = nullptr;
    // `v` logical pixels at the row's scaling, a half going to the even neighbour.
    long px(double v) const { return std::lround(std::nearbyint(v * f)); }
    // The size goes on as given, without passing through `px`; `look` must be set before this is
    // called.
    ui::Arg font(int size, bool bold = false) const { return tk_font_arg(look->_tkfont(size, bold)); }
};

ui::Widget* tk_frame(ui::Widget* parent, const std::string& bg) {
    return parent->make<ui::TkWidget>("frame", Words{"-bg", bg, "-bd", 0, "-highlightthickness", 0});
}

// `extra` goes after the common options, and Tk lets the later of two equal options win, so a
// caller can override a default such as `-bg` here.
ui::Widget* tk_label(ui::Widget* parent, const RowLook& L, const ui::Arg& font, const std::string& fg,
                     Words extra = {}) {
    Words opts{"-text", "", "-font", font, "-fg", fg, "-bg", L.card, "-bd", 0};
    opts.insert(opts.end(), extra.begin(), extra.end());
    return parent->make<ui::TkWidget>("label", opts);
}

void pack(ui::Widget* w, Words opts) {
    Words words{"pack", w->path()};
    words.insert(words.end(), opts.begin(), opts.end());
    Tk::get().call(words);
}

// A two-element list for `-padx` or `-pady`: left and right, or top and bottom. So `pair(8, 0)`
// under `-padx` leaves 8 pixels on the left and none on the right.
ui::Arg pair(long a, long b) { return ui::Arg(std::vector<std::string>{std::to_string(a), std::to_string(b)}); }

// A label used as a button in the controls line: boxed ones sit on the page background
// inside a one-pixel border-coloured frame. Hovering paints it in the border colour.
ui::Widget* row_button(ui::Widget* controls, const RowLook& L, const std::string& text, const std::string& fg,
                       bool boxed, int size, std::function<void()> action) {
    const std::string base = boxed ? L.bg : L.card;
    // The box is the label's highlight ring. Both ring colours are the same, so it looks alike
    // with and without the keyboard focus.
    ui::Widget* b = controls->make<ui::TkWidget>(
        "label", Words{"-text", text, "-font", L.font(size, true), "-fg", fg, "-bg", base, "-width", 2,
                       "-cursor", "hand2", "-bd", 0, "-pady", L.px(2), "-highlightthickness", boxed ? 1 : 0,
                       "-highlightbackground", L.border, "-highlightcolor", L.border});
    b->bind("<Button-1>", [action](const ui::Event&) {
        action();
        return ui::Flow::Go;
    });
    // The colours are captured by value, because `L` is a local of the row builder and is gone
    // when the pointer event comes.
    b->bind("<Enter>", [b, border = L.border](const ui::Event&) {
        Tk::get().try_call({b->path(), "configure", "-bg", border});
        return ui::Flow::Go;
    });
    b->bind("<Leave>", [b, base](const ui::Event&) {
        Tk::get().try_call({b->path(), "configure", "-bg", base});
        return ui::Flow::Go;
    });
    return b;
}

// The price-source mark of a line's unit price, with the pencil that tells the cashier the
// price may be changed from the row when `editable`.
std::string price_mark(const CartLine& line, bool editable) {
    // An unknown `ws` value adds no mark. With `editable` the result is never empty, and
    // `_cart_row_update` relies on that to choose between the blue and the muted colour.
    const std::string ws = text_of(member(line.rest, "ws"));
    std::string mark;
    if (ws == "son") mark = "  · son qiymət";
    else if (ws == "topdan") mark = "  · topdan";
    else if (ws == "manual") mark = "  · ✎ dəyişdirilib";
    if (editable) mark += "  ✎";
    return mark;
}

// The purchase / wholesale / retail line; "" when the cart shows neither price.
std::string price_info(const CartLine& line, std::pair<bool, bool> flags) {
    const Record& p = line.product.record;
    std::vector<std::string> parts;
    if (flags.first) parts.push_back("alış " + fmt_money(number_of(member(p, "cost"))));
    if (flags.second) {
        const double ws = number_of(member(p, "wholesale_price"));
        parts.push_back(ws != 0 ? "topdan " + fmt_money(ws) : "topdan —");
    }
    // The retail price is not worth a line by itself; it only joins the cost or the wholesale
    // price.
    if (parts.empty()) return "";
    // The presence of the `retail` key decides, not its value; without the key the product's own
    // price stands in.
    parts.push_back("satış " + fmt_money(line.rest.contains("retail") ? member(line.rest, "retail") : Record(line.product.price)));
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : "   ·   ") + part;
    return text;
}

// Shows or hides a sub line of the row, just above the controls line.
void place_sub_line(const CartRow& r, ui::Widget* w, bool show, bool& shown) {
    // A line already placed is packed again on purpose: this moves it directly above the controls,
    // which keeps the sub lines in the order of the calls.
    if (show) {
        pack(w, {"-fill", "x", "-padx", 10, "-before", r.controls->path()});
    } else if (shown) {
        Tk::get().call({"pack", "forget", w->path()});
    }
    shown = show;
}

}  // namespace

// Builds the row with empty texts and no `sig`; `_cart_row_update` writes what it shows. Throws
// when there is no page or no cart list to hold the row.
CartRow CartPanel::_cart_row_build(const std::string& pid) {
    PosPage* p = host_.page();
    ui::Widget* scroll = p ? p->cart_scroll : nullptr;
    if (!scroll) throw std::runtime_error("cart list missing");
    Look& look = ctx_.look();
    // Filled by position, so the order must follow the fields of `RowLook`; five of them are
    // strings, and a swap would still compile.
    RowLook L{look._card(), look._text(), look._muted(), look._border(), look._bg(), 1.0, &look};
    try {
        L.f = scroll->scaling();
        // A zero, negative or non-finite scaling would spoil every padding, so the row is then
        // built at 1.0.
        if (!std::isfinite(L.f) || L.f <= 0) L.f = 1.0;
    } catch (const std::exception&) {
        L.f = 1.0;
    }
    CartRow r;
    *r.pid = pid;
    // The bindings share this string with the row. Write a new id into `*r.pid`; putting another
    // pointer in `r.pid` would leave the bindings acting on the old id. They must not capture `r`
    // itself, which is a local.
    const std::shared_ptr<std::string> row_pid = r.pid;

    r.frame = tk_frame(scroll, L.card);
    pack(r.frame, {"-fill", "x"});
    ui::Widget* top = tk_frame(r.frame, L.card);
    pack(top, {"-fill", "x", "-padx", L.px(8), "-pady", pair(L.px(9), 0)});
    // The sum is packed before the name, since the packer hands out space in order: a long name
    // gets what is left and cannot push the sum out.
    r.sum = tk_label(top, L, L.font(15, true), L.text);
    pack(r.sum, {"-side", "right", "-padx", pair(L.px(8), 0)});
    r.name = tk_label(top, L, L.font(14, true), L.text, {"-anchor", "w", "-justify", "left"});
    pack(r.name, {"-side", "left", "-fill", "x", "-expand", 1});
    // These three labels are made but not packed. `place_sub_line` places `info` and `disc` once
    // they have something to say.
    r.code = tk_label(r.frame, L, L.font(11), L.muted, {"-anchor", "w"});
    r.info = tk_label(r.frame, L, L.font(11), L.muted, {"-anchor", "w"});
    r.disc = tk_label(r.frame, L, L.font(11), COLOR_AMBER, {"-anchor", "w"});

    r.controls = tk_frame(r.frame, L.card);
    pack(r.controls, {"-fill", "x", "-padx", L.px(8), "-pady", pair(L.px(5), L.px(9))});
    auto step = [this, row_pid](double d) { host_.step(*row_pid, d); };
    auto open_qty = [this, row_pid] { host_.quantity_dialog(*row_pid); };
    pack(row_button(r.controls, L, "−", L.text, true, 14, [step] { step(-1); }), {"-side", "left"});
    r.qty = tk_label(r.controls, L, L.font(14, true), L.text, {"-width", 4, "-cursor", "hand2"});
    pack(r.qty, {"-side", "left"});
    pack(row_button(r.controls, L, "+", L.text, true, 14, [step] { step(1); }), {"-side", "left"});
    r.calc = tk_label(r.controls, L, L.font(12), L.muted, {"-cursor", "hand2"});
    pack(r.calc, {"-side", "left", "-padx", pair(L.px(8), L.px(6))});
    ui::Widget* del = row_button(r.controls, L, "🗑", COLOR_RED, false, 13, [this, row_pid] {
        host_.remove(*row_pid);
    });
    // Widgets packed to the right stack inwards from the edge, so packing delete, discount and
    // stock in this order shows them as stock, ％, 🗑.
    pack(del, {"-side", "right"});
    ui::Widget* pct = row_button(r.controls, L, "％", COLOR_AMBER, false, 13, [this, row_pid] {
        host_.line_discount(*row_pid);
    });
    pack(pct, {"-side", "right", "-padx", pair(0, L.px(4))});
    r.stock = tk_label(r.controls, L, L.font(11), L.muted);
    pack(r.stock, {"-side", "right", "-padx", pair(0, L.px(8))});
    ui::Widget* sep = r.frame->make<ui::TkWidget>("frame", Words{"-height", 1, "-bg", L.border, "-bd", 0});
    pack(sep, {"-fill", "x", "-padx", L.px(6)});

    auto clicked = [open_qty](const ui::Event&) {
        open_qty();
        return ui::Flow::Go;
    };
    r.qty->bind("<Button-1>", clicked);
    // The price text opens its own dialog, so it is left out of the loop below, which gives the
    // quantity dialog to the rest of the row.
    r.calc->bind("<Button-1>", [this, row_pid](const ui::Event&) {
        host_.price_dialog(*row_pid);
        return ui::Flow::Go;
    });
    // Tk delivers a press to the widget under the pointer and not to its parent frames, so each
    // label needs the binding as well as the frame.
    for (ui::Widget* w : {r.frame, top, r.sum, r.name, r.code, r.info, r.disc}) {
        Tk::get().call({w->path(), "configure", "-cursor", "hand2"});
        w->bind("<Button-1>", clicked);
    }
    r.bg = L.card;
    // The − and + buttons and the separator are left out, so they keep their own colours while the
    // row is painted.
    r.bgw = {r.frame, top, r.sum, r.name, r.code, r.info, r.disc, r.controls, r.calc, r.qty, del, pct, r.stock};
    return r;
}

// Rewrites the texts from `item`; `ld` is the line's discount as a sum of money, not a rate. It
// leaves `sig` and `pid` alone, so those are the caller's to set.
void CartPanel::_cart_row_update(CartRow& r, const CartLine& item, double ld) {
    Look& look = ctx_.look();
    const Record& product = item.product.record;
    const double f = r.frame->scaling();
    const double price = item.product.price;
    // The discount comes off the line's gross: 3 at 2.50 make 7.50, and with `ld` 0.50 the row
    // shows 7.00.
    const double gross = money(price * item.quantity);
    Tk::get().call({r.sum->path(), "configure", "-text", fmt_money(gross - ld)});
    // Leaves 150 logical pixels beside the name, but wraps at no less than 90. A cart 400 wide at
    // scaling 1.25 gives 250 × 1.25 = 312.5, so 313; one 200 wide gives 90 × 1.25, so 113.
    const long wrap = std::lround(std::max(90, _cart_width - 150) * (f > 0 ? f : 1.0));
    Tk::get().call({r.name->path(), "configure", "-text", item.product.name, "-wraplength", wrap});

    const bool has_disc = ld > 0;
    if (has_disc)
        Tk::get().call({r.disc->path(), "configure", "-text",
                        "％ −" + fmt_money(ld) + " (" + rule_text(to_record(item.disc)) + ")"});
    // The discount must be placed before the info line. If the info line already stands when a
    // discount appears, the discount first lands below it, and placing the info line again puts it
    // back underneath.
    place_sub_line(r, r.disc, has_disc, r.disc_shown);
    const std::string info = price_info(item, host_.price_flags());
    if (!info.empty()) Tk::get().call({r.info->path(), "configure", "-text", info});
    place_sub_line(r, r.info, !info.empty(), r.info_shown);

    // A line with a box count shows boxes and the price per box from `fiscal`, without a price
    // mark. The sum above still comes from the product's price and `quantity`.
    if (number_of(member(item.rest, "mk_box")) != 0) {
        Tk::get().call({r.qty->path(), "configure", "-text", text_of(member(item.rest, "mk_box")) + " qt"});
        Tk::get().call({r.calc->path(), "configure", "-text",
                        " × " + fmt_money(number_of(member(item.fiscal, "price"))) + " / qutu", "-fg",
                        look._muted()});
    } else {
        Tk::get().call({r.qty->path(), "configure", "-text", fmt_qty(item.quantity)});
        // Only weighed goods name their unit before the price.
        const std::string unit =
            truth_of(member(product, "weighed")) ? " " + text_of(member(product, "unit")) : std::string();
        const std::string mark = price_mark(item, host_.price_edit());
        Tk::get().call({r.calc->path(), "configure", "-text", unit + " × " + fmt_money(price) + mark, "-fg",
                        mark.empty() ? look._muted() : std::string(COLOR_BLUE)});
    }

    if (!r.stock) return;
    try {
        const double left = host_.sellable(product);
        // The tolerance keeps floating-point noise from marking a line that takes exactly what is
        // left: 2 left for 2 is fine, 2 left for 3 turns red.
        const bool short_of = left < item.quantity - QTY_EPS;
        Tk::get().call({r.stock->path(), "configure", "-text", "stok " + fmt_qty(left) + (short_of ? " ⚠" : ""),
                        "-fg", short_of ? std::string(COLOR_RED) : look._muted()});
    } catch (const std::exception&) {
        // A failed stock look-up blanks the label, so an old figure does not stay beside the new
        // quantity, and the rest of the update stands.
        Tk::get().try_call({r.stock->path(), "configure", "-text", ""});
    }
}

// Does not touch `r.bg`, so the resting colour is still there to be passed back in when the flash
// ends.
void CartPanel::_cart_row_paint(const CartRow& r, const std::string& color) {
    if (r.bgw.empty()) {
        if (r.frame) Tk::get().try_call({r.frame->path(), "configure", "-bg", color});
        return;
    }
    for (ui::Widget* w : r.bgw)
        if (w) Tk::get().try_call({w->path(), "configure", "-bg", color});
}

void CartPanel::_cart_scroll_fix(bool bottom) {
    try {
        PosPage* p = host_.page();
        auto* scroll = p ? dynamic_cast<ui::ScrollableFrame*>(p->cart_scroll) : nullptr;
        if (!scroll || !scroll->exists()) return;
        Tk& tk = Tk::get();
        const std::string& c = scroll->canvas_path();
        // Rows just packed or destroyed are laid out only when Tk is idle; without this the sizes
        // read below would be those of the list before the change.
        tk.call({"update", "idletasks"});
        const std::string box = tk.call({c, "bbox", "all"});
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Tk answers an empty box for a canvas with nothing on it, so an empty list goes to the
        // top.
        if (box.empty() || std::sscanf(box.c_str(), "%lf %lf %lf %lf", &x0, &y0, &x1, &y1) != 4) {
            scroll->scroll_to(0.0);
            return;
        }
        const double content_h = std::max(1.0, y1 - y0);
        const double view_h = std::max(1.0, std::stod(tk.call({"winfo", "height", c})));
        // Content that fits, with two pixels to spare, goes to the top even when the bottom was
        // asked for.
        if (content_h <= view_h + 2) {
            scroll->scroll_to(0.0);
        } else if (bottom) {
            scroll->scroll_to(1.0);
        } else {
            // Keeps the cashier's position unless removed rows left it past the end. With content
            // 1000 and view 400 the furthest start is 1 − 0.4 = 0.6, so 0.8 becomes 0.6 and 0.3
            // stays.
            scroll->scroll_to(std::min(scroll->view().first, 1.0 - view_h / content_h));
        }
    } catch (const std::exception&) {
        // The cart may be gone while the timer ran.
    }
}

void CartPanel::_cart_scroll_bottom() { _cart_scroll_fix(true); }

}  // namespace varokan::app
