/*
 * Builds the modal receipt window and runs its buttons. The constructor takes the sale, the
 * receipt sources and the shop settings, settles the flags for refunded, returned and A4, and the
 * later steps branch on those. The body is then filled from head to foot with wording from
 * receipt_rows, its texts going through text_label and pack_text, and the keys are bound to the
 * same methods as the buttons. Closing destroys the object, so whatever runs after that works from
 * locals or checks a reference first.
 */
#include "app/screens/receipt/receipt_window.h"

#include <algorithm>
#include <exception>

#include "app/cash_desk/cash_desk.h"
#include "app/dialogs/dialog_kit.h"
#include "app/kits/text_format.h"
#include "app/kits/widget_ref.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/receipts/receipt_fields.h"
#include "app/screens/pos/font_spec.h"
#include "app/a4/a4_documents.h"
#include "app/screens/receipt/receipt_logo_image.h"
#include "app/screens/receipt/receipt_rows.h"
#include "app/screens/receipt/whatsapp.h"
#include "app/till_port.h"
#include "store/editions.h"
#include "store/receiptless_return.h"
#include "store/shop_settings.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/tcl.h"

namespace varokan::app {

namespace {

constexpr int WIDTH = 400;
constexpr int MAX_HEIGHT = 770;
constexpr int WRAP = 330;
constexpr int MIN_TEXT_HEIGHT = 28;  // the least height of a themed label
// Added after scaling, so it stays 2 at every scaling and must not go through px().
constexpr int THEMED_TEXT_ALLOWANCE = 2;  // screen pixels
constexpr const char* AMBER_HOVER = "#d97706";
constexpr const char* BLUE_HOVER = "#2563eb";

// The window's height: at most 770, and 70 less than the screen is high.
int window_height() {
    // Starting from 840 makes a failed query give 840 - 70 = 770, the full height. A screen 768
    // high gives 698, one 1080 high gives 770.
    int screen = MAX_HEIGHT + 70;
    try {
        screen = std::stoi(ui::Tk::get().call({"winfo", "screenheight", "."}));
    } catch (const std::exception&) {
        // The screen cannot be asked: the full height, which _center_dialog cuts.
    }
    return std::min(MAX_HEIGHT, screen - 70);
}

}  // namespace

// Looks the window up through the page area at each call, so no pointer to it is stored between
// calls.
ui::Window* receipt_owner(AppContext& ctx) {
    ui::Widget* content = ctx.content_parent();
    return content ? content->window() : nullptr;
}

// The window is made as a child of the main window, and close() ends it. The caller gets a
// borrowed pointer that must not be deleted or used after closing.
ReceiptWindow* open_receipt_window(AppContext& ctx, const Record& sale) {
    ui::Window* main = receipt_owner(ctx);
    if (!main) return nullptr;
    return main->make<ReceiptWindow>(ctx, sale);
}

// The order matters: build() reads the settings and flags set here, and bind_keys() looks at the
// WhatsApp button that build() may have made.
ReceiptWindow::ReceiptWindow(ui::Widget* owner, AppContext& ctx, const Record& sale)
    : ui::Toplevel(owner, Record{{"fg_color", ctx.look()._bg()}}),
      ctx_(ctx),
      sale_(sale),
      sources_(ctx.desk().receipt_sources()) {
    // Settings that are no object become an empty one, so the later lookups find nothing and the
    // rows use their defaults.
    shop_ = sources_.settings.is_object() ? sources_.settings : Record::object();
    // Two separate cases: a sale refunded afterwards carries a status, while a return is
    // recognised from the record itself. Both turn the mark and the total red.
    refunded_ = text_of(member(sale_, "status")) == "refunded";
    returned_ = is_return_record(sale_);
    a4_ = text_of(member(shop_, "a4_sales")) == "1";
    title("Çek");
    geometry("400x700");
    minsize(360, 420);
    if (ui::Window* main = owner ? owner->window() : nullptr) transient(*main);
    // Tk refuses a grab on a window that is not viewable yet, so it is asked for a little later
    // instead of here.
    after(GRAB_MS, [this] {
        try {
            grab_set();
        } catch (const std::exception&) {
            // Not viewable yet: the window works without the grab.
        }
    });
    build();
    bind_keys();
    protocol_close([this] { close(); });
    DialogKit::_center_dialog(this, WIDTH, window_height());
    after(FOCUS_MS, [this] { focus_force(); });
}

// The bar is packed before the body, although it stands below it. Tk's packer hands out space in
// packing order, so in a low window the body shrinks and the buttons keep their height.
void ReceiptWindow::build() {
    Look& look = ctx_.look();
    auto* card = make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 16}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 14}, {"pady", 14}});
    auto* bar = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(
        Record{{"side", "bottom"}, {"fill", "x"}, {"padx", 12}, {"pady", Record::array({4, 12})}});
    build_bar(bar);
    body = card->make<ui::ScrollableFrame>(Record{{"fg_color", "transparent"}});
    body->pack(
        Record{{"fill", "both"}, {"expand", true}, {"padx", 4}, {"pady", Record::array({10, 0})}});
    build_head();
    build_items();
    build_totals();
    build_foot();
}

// ===== The body =====

// The body's texts are plain Tk labels and frames on the card's colour, drawn as a themed
// label draws them (the same font, colours and wrapping, at least 28 px high with the text
// in the middle): a themed widget is a canvas of its own, and the seventy of a twenty-line
// receipt took most of the time from the pay key to the receipt on screen.
ReceiptWindow::Text ReceiptWindow::text_label(ui::Widget* parent, const std::string& text,
                                              const Record& font, const std::string& color,
                                              ui::Words extra) {
    // Plain Tk knows nothing of the toolkit's scaling, so the font and sizes are converted here.
    // The label is made without vertical padding, measured, and then padded up to the least
    // height. With a scaling of 1 and a wanted height of 21, 7 pixels are missing: 3 go above, 3
    // below, and the odd 1 is left to pack_text, 28 in all.
    ui::Words options{"-text", text,
                      "-font", ui::tk_font(ui::font_spec(font), body->scaling()),
                      "-fg", color,
                      "-bg", body->fill_for_children(),
                      "-bd", 0,
                      "-highlightthickness", 0,
                      "-padx", body->px(1),
                      "-pady", 0};
    options.insert(options.end(), extra.begin(), extra.end());
    Text out{parent->make<ui::TkWidget>("label", options), 0};
    ui::Tk& tk = ui::Tk::get();
    // The requested height is known before the label is packed or shown. Wrapped text that is
    // already taller gives zero or less here and is left as it is.
    const int need = body->px(MIN_TEXT_HEIGHT) - std::stoi(tk.call({"winfo", "reqheight", out.label->path()}));
    if (need > 0) {
        tk.call({out.label->path(), "configure", "-pady", need / 2});
        out.odd = need % 2;  // a themed label leaves the odd pixel below the text
    }
    return out;
}

// Scales the padding and adds the pixels that text_label could not place. With a scaling of 1,
// padx 12, pady [4, 1] and an odd pixel, Tk gets 12 and 14 across, 4 and 2 down.
void ReceiptWindow::pack_text(const Text& text, ui::Words options, int padx, const Record& pady) {
    // Tk takes uneven padding as one list of two numbers, so both go into a single argument.
    const auto pair = [](long a, long b) {
        return ui::Arg(std::vector<std::string>{std::to_string(a), std::to_string(b)});
    };
    // A single number serves for above and below; an array must have both entries.
    const Record above = pady.is_array() ? pady.at(0) : pady;
    const Record below = pady.is_array() ? pady.at(1) : pady;
    ui::Words words{"pack", text.label->path()};
    words.insert(words.end(), options.begin(), options.end());
    // A themed label's box is two pixels wider than its text, which starts one pixel in (the
    // canvas counts half an insertion cursor on each side): the two go to the right.
    words.insert(words.end(), {"-padx", pair(body->px(padx), body->px(padx) + THEMED_TEXT_ALLOWANCE),
                               "-pady", pair(body->px(number_of(above, 0)),
                                             body->px(number_of(below, 0)) + text.odd)});
    ui::Tk::get().call(words);
}

// Packed without a fill, so the label is as wide as its text and the packer centres it.
ui::Widget* ReceiptWindow::line(const std::string& text, int size, const std::string& color,
                                bool bold, const Record& pady) {
    const Text label =
        text_label(body, text, font_spec(size, bold), color, {"-wraplength", body->px(WRAP)});
    pack_text(label, {}, 12, pady);
    return label.label;
}

// The fill stretches the label across the body and the anchor moves the text to its left edge; the
// justify option does the same for the further lines of a wrapped text.
ui::Widget* ReceiptWindow::left_line(const std::string& text, int size, const std::string& color,
                                     const Record& pady) {
    const Text label = text_label(body, text, font_spec(size), color,
                                  {"-wraplength", body->px(WRAP), "-anchor", "w", "-justify", "left"});
    pack_text(label, {"-fill", "x"}, 12, pady);
    return label.label;
}

// The row's own frame carries the outer padding, so both texts are packed with none. The left text
// wraps at 230 of the 330 that a full line has, which leaves room for the amount.
void ReceiptWindow::pair_row(const std::string& left, const std::string& right,
                             const Record& left_font, const Record& right_font,
                             const std::string& left_color, const std::string& right_color,
                             const Record& pady) {
    auto* row = body->make<ui::TkWidget>(
        "frame", ui::Words{"-bg", body->fill_for_children(), "-bd", 0, "-highlightthickness", 0});
    row->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", pady}});
    // The amount goes in first, so that a long name wraps and never pushes it out.
    pack_text(text_label(row, right, right_font, right_color), {"-side", "right"}, 0, 0);
    pack_text(text_label(row, left, left_font, left_color,
                         {"-anchor", "w", "-justify", "left", "-wraplength", body->px(230)}),
              {"-side", "left", "-fill", "x", "-expand", 1}, 0, 0);
}

// An empty frame keeps the height it is given, since it has no children to fit around; one scaled
// pixel of it makes the rule.
void ReceiptWindow::separator(int pady) {
    auto* rule = body->make<ui::TkWidget>(
        "frame", ui::Words{"-bg", ctx_.look()._border(), "-height", body->px(1), "-bd", 0,
                           "-highlightthickness", 0});
    rule->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", pady}});
}

// The packing order is the order on screen. The two red headings are tested separately, so a
// return that was itself refunded shows both.
void ReceiptWindow::build_head() {
    Look& look = ctx_.look();
    const bool back = refunded_ || returned_;
    line(back ? "↩" : "✓", 24, back ? COLOR_RED : COLOR_EMERALD, false, Record::array({6, 0}));
    if (returned_) line("QAYTARMA", 14, COLOR_RED, true);
    if (refunded_) line("QAYTARILIB", 14, COLOR_RED, true);
    build_logo();
    line(receipt_rows::shop_name(shop_), 16, look._text(), true, Record::array({4, 1}));
    if (const std::string details = receipt_rows::shop_details(shop_); !details.empty())
        line(details, 11, look._muted());
    line(receipt_rows::date_and_number(sale_), 11, look._muted());
    line(receipt_rows::cashier_line(sale_), 11, look._muted());
    separator(8);
}

// Leaves `logo` null when the picture cannot be fetched or gives no image; the rows after it
// simply move up.
void ReceiptWindow::build_logo() {
    std::string png;
    try {
        png = ctx_.desk()._receipt_logo_png();
    } catch (const std::exception&) {
        return;  // no logo to show; the receipt goes on without it
    }
    const ui::ThemedImage image = receipt_logo_image(png, LOGO_WIDTH, ctx_.look()._is_dark());
    if (image.empty()) return;
    logo = body->make<ui::Label>(Record{{"text", ""}, {"image", image.option_for(*body)}});
    logo->attrs()["logo_size"] = Record::array({image.width(), image.height()});
    logo->pack(Record{{"pady", Record::array({6, 4})}});
    // Tk draws an image that has been deleted as an empty area, so the local one is kept in the
    // member before it goes out of scope.
    logo_image_ = image;
}

// The row shows the amount before the discount, and the discount follows as a row of its own.
// Three pieces at 2.00 with 1.50 off give 6.00 and below it −1.50. Without an item list the
// closing rule is left out too.
void ReceiptWindow::build_items() {
    Look& look = ctx_.look();
    const Record& items = member(sale_, "items");
    if (!items.is_array()) return;
    for (const Record& it : items) {
        pair_row(receipt_rows::item_text(it), fmt_money(receipt_rows::line_amount(it)),
                 font_spec(13), font_spec(13), look._text(), look._text());
        if (receipt_rows::is_set(member(it, "discount")))
            pair_row("   🏷 endirim", receipt_rows::minus_money(member(it, "discount")),
                     font_spec(11), font_spec(11), COLOR_AMBER, COLOR_AMBER, 0);
        // The notes come from an optional callback, which must be tested before it is called.
        const Texts notes = sources_.item_notes ? sources_.item_notes(sale_, it) : Texts{};
        for (const std::string& note : notes) left_line("   " + note, 11, look._muted(), 0);
    }
    separator(12);
}

// The subtotal and the deductions depend on has_totals_block; the payment method and the total are
// shown either way.
void ReceiptWindow::build_totals() {
    Look& look = ctx_.look();
    const Record f = font_spec(12);
    if (receipt_rows::has_totals_block(sale_)) {
        pair_row("Ara cəm", fmt_money(receipt::num(member(sale_, "subtotal"))), f, f, look._muted(),
                 look._muted());
        // The order here is the order on screen. A deduction that is missing or zero gets no row,
        // so a sale with just a cart discount of 2 and no other amount set shows one line.
        const struct {
            const char* key;
            const char* label;
            const std::string& color;
        } rows[] = {{"cart_discount", "Səbət endirimi", COLOR_AMBER},
                    {"discount", "Cəmi endirim", COLOR_RED},
                    {"bonus_used", "🎁 Bonusla ödənildi", COLOR_EMERALD}};
        // The is_set test also makes sure that the field exists before it is read by its key.
        for (const auto& row : rows)
            if (receipt_rows::is_set(member(sale_, row.key)))
                pair_row(row.label, receipt_rows::minus_money(sale_[row.key]), f, f, look._muted(),
                         row.color);
    }
    left_line("Ödəniş: " + pay_lbl(text_of(member(sale_, "payment_method"))), 13, look._muted(),
              Record::array({4, 0}));
    pair_row("Ümumi", fmt_money(receipt::num(member(sale_, "total"))), font_spec(15, true),
             font_spec(22, true), look._text(), refunded_ || returned_ ? COLOR_RED : COLOR_EMERALD,
             5);
}

// The customer's row hangs on the id in the sale, not on the lookup. With no callback or a failed
// lookup the record stays null, and customer_line leaves the balance out.
void ReceiptWindow::build_foot() {
    Look& look = ctx_.look();
    if (receipt_rows::is_set(member(sale_, "customer_id"))) {
        Record customer;
        try {
            customer = sources_.customer ? sources_.customer(sale_) : Record();
        } catch (const std::exception&) {
            customer = nullptr;  // no balance part
        }
        left_line(receipt_rows::customer_line(sale_, customer), 12, COLOR_BLUE);
    }
    if (refunded_)
        left_line(receipt_rows::refund_lines(sale_), 12, COLOR_RED, Record::array({4, 0}));
    line(receipt_rows::footer(shop_), 13, look._muted(), false, Record::array({15, 6}));
}

// ===== The buttons and keys =====

void ReceiptWindow::build_bar(ui::Frame* bar) {
    Look& look = ctx_.look();
    // The shared uniform group keeps the four columns equally wide, however long their texts are.
    for (int col = 0; col < 4; ++col)
        bar->columnconfigure(col, Record{{"weight", 1}, {"uniform", "receipt"}});
    // Adds what the four buttons share; the font is a default that a caller's own font overrides.
    // The paddings are [0, 4], [4, 4], [4, 4] and [4, 0], so the outer buttons end flush with the
    // bar and neighbours stand 8 apart.
    const auto button = [&](int col, const std::string& text, Record options, ui::Callback fn) {
        options["text"] = text;
        options["height"] = 50;
        options["corner_radius"] = 12;
        if (!options.contains("font")) options["font"] = font_spec(13);
        auto* b = bar->make<ui::Button>(options, std::move(fn));
        b->grid(Record{{"row", 0},
                       {"column", col},
                       {"sticky", "ew"},
                       {"padx", Record::array({col == 0 ? 0 : 4, col == 3 ? 0 : 4})}});
        return b;
    };
    print_button = button(0, std::string("🖨  Çap") + (a4_ ? " (A4)" : "") + "\nEnter",
                          Record{{"font", font_spec(13, true)},
                                 {"fg_color", COLOR_EMERALD},
                                 {"hover_color", COLOR_EMERALD_HOVER}},
                          [this] { do_print(); });
    // Names the way of printing that the first button does not use: the slip in A4 mode, else the
    // A4 page.
    other_button = button(1, a4_ ? "📃 Çek" : "📄 A4",
                          Record{{"fg_color", COLOR_AMBER}, {"hover_color", AMBER_HOVER}},
                          [this] { print_other(); });
    text_button = button(2, "💾 TXT", Record{{"fg_color", COLOR_BLUE}, {"hover_color", BLUE_HOVER}},
                         [this] { save_text(); });
    close_button = button(3, "Bağla\nEsc",
                          Record{{"fg_color", look._bg()},
                                 {"hover_color", look._border()},
                                 {"text_color", look._text()}},
                          [this] { close(); });
    // From here on a null `whatsapp` means that sending is off; bind_keys and send_whatsapp go by
    // it.
    if (!_wa_on(ctx_)) return;
    whatsapp = bar->make<ui::Button>(Record{{"text", "📱  WhatsApp-a göndər   (W)"},
                                            {"font", font_spec(13, true)},
                                            {"height", 40},
                                            {"corner_radius", 12},
                                            {"fg_color", WA_GREEN},
                                            {"hover_color", WA_GREEN_HOVER}},
                                     [this] { send_whatsapp(); });
    whatsapp->grid(Record{{"row", 1},
                          {"column", 0},
                          {"columnspan", 4},
                          {"sticky", "ew"},
                          {"pady", Record::array({8, 0})}});
}

// Must run after build_bar, because the W keys are bound only when the WhatsApp button exists.
void ReceiptWindow::bind_keys() {
    const auto key = [this](const std::string& seq, void (ReceiptWindow::*action)()) {
        bind(seq, [this, action](const ui::Event&) {
            (this->*action)();
            // Stops Tk from passing the key on to further bindings. The action may have destroyed
            // the window, so nothing of the object is touched after it.
            return ui::Flow::Break;
        });
    };
    key("<Return>", &ReceiptWindow::do_print);
    key("<KP_Enter>", &ReceiptWindow::do_print);
    key("<Escape>", &ReceiptWindow::close);
    if (!whatsapp) return;
    // Tk tells the two letters apart, and with Shift or Caps Lock the key arrives as the capital.
    key("<w>", &ReceiptWindow::send_whatsapp);
    key("<W>", &ReceiptWindow::send_whatsapp);
}

// The template is asked of the store at each call, while the sale and the sources are those taken
// at opening.
std::string ReceiptWindow::receipt_text_of() const {
    StoreInterface* store = ctx_.shop_store();
    const std::string key = store ? store->receipt_template() : std::string();
    return receipt_text(sale_, receipt_template_of(key), sources_);
}

// The reference to this window is taken before printing, while its path can still be read. Should
// printing throw, the timer is not set and the window stays open.
void ReceiptWindow::do_print() {
    ui::Window* main = receipt_owner(ctx_);
    const WidgetRef me{this, path()};
    if (a4_)
        _a4_sale(ctx_, sale_);
    else
        ctx_.desk()._print_receipt(sale_, this);
    // A message box of the printing may have let the window be closed meanwhile.
    if (!ref_live(main, me)) return;
    // Needs a living window, as the timer is set on this object; hence the check before it.
    after(CLOSE_AFTER_PRINT_MS, [this] { close(); });
}

// Needs no check that the window still lives, because nothing of the object is used after the
// call.
void ReceiptWindow::print_other() {
    if (a4_)
        ctx_.desk()._print_receipt(sale_, this);
    else
        _a4_sale(ctx_, sale_);
}

// The name takes the whole id as stored: "ab12" gives "cek_ab12.txt".
void ReceiptWindow::save_text() {
    ctx_.tables()._save_text_file(receipt_text_of(), "cek_" + text_of(member(sale_, "id")) + ".txt",
                                  this);
}

// Goes by the button made at opening, so switching the feature later does not change a window that
// is already open.
void ReceiptWindow::send_whatsapp() {
    if (whatsapp) _send_whatsapp(ctx_, sale_, this);
}

// The context and the main window are fetched first, because the members are gone once the window
// is destroyed. The timer is set on the main window and captures no `this`.
void ReceiptWindow::close() {
    AppContext& ctx = ctx_;
    ui::Window* main = receipt_owner(ctx);
    release_and_destroy();  // the object ends here
    if (!main) return;
    main->after(REFOCUS_MS, [&ctx, main] {
        TillPort& till = ctx.till();
        // The sale screen may have been left within the delay, and then there is no entry to
        // focus.
        if (!till._pos_alive()) return;
        try {
            // The main window takes the focus first, then the entry inside it. A failure here
            // still lets the entry be tried.
            main->focus_force();
        } catch (const std::exception&) {
            // The window may be closing.
        }
        till._focus_search();
    });
}

}  // namespace varokan::app
