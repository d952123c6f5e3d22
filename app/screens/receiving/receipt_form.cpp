/*
 * Builds the goods receipt entry form and wires its widgets to the receiving screen. build() runs
 * the part builders in packing order, and each one puts the widgets needed later into the shared
 * w_ record. The screen's helpers for supplier, search, line table and tools are given those
 * widgets as soon as they exist, so creation has to come before each attach or bind call. Button
 * and key handlers do little themselves: they pass control to the screen, to one of its helpers or
 * to another window. grid_ and toolbar_ must be set before field() and tbtn() are used.
 */
#include "app/screens/receiving/receipt_form.h"

#include "app/app_context.h"
#include "app/kits/cards.h"
#include "app/kits/form_keys.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/receiving/invoice_import/invoice_import.h"
#include "app/screens/receiving/receipt_supplier.h"
#include "app/screens/products/product_windows.h"
#include "app/screens/receiving/receiving_screen.h"
#include "app/screens/settings/product_form/product_form_page.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/window_exists.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

// Relative widths of the header columns, indexed by the column number given to field(). The
// columns share one uniform group, so widths follow the weights strictly: the supplier gets 5 of
// 16 parts with all five columns, and 5 of 13 when the last one is absent.
const int FIELD_WEIGHTS[] = {5, 2, 2, 4, 3};
// The paid field's note wraps within its column on a 1366 pixel screen; the totals line
// under the purchase total wraps before the bottom bar's buttons.
constexpr int PAID_NOTE_WRAP = 150;
constexpr int MSG_WRAP = 300;  // the search row's message line
constexpr int SALE_LINE_WRAP = 640;

// Display text only. None of these keys is bound in the form builder itself, so a changed shortcut
// has to be changed here by hand as well.
const char* const KEY_HINT =
    "← → ↑ ↓ xanalar  ·  Enter / yazmaq — dəyiş  ·  Esc — imtina  ·  Delete — sil  ·  Ctrl+C — adı "
    "köçür  ·  sağ klik — etiket / eynisini yarat";
// Told only while the window has a product card to open.
const char* const CARD_HINT = "  ·  ada 2 klik — mal kartı";

// Shared by the header card and the table card so that the two look alike. The colours are read
// from the look at the moment of the call, so each build takes the current ones.
Record card_look(Look& look) {
    return Record{{"fg_color", look._card()},
                  {"corner_radius", 16},
                  {"border_width", 1},
                  {"border_color", look._border()}};
}

// Binds Return and keypad Enter of `w` to `fn`, which stops the key there.
void on_enter(ui::Widget* w, const std::function<void()>& fn) {
    // The main and the keypad Enter are separate key symbols in Tk, so each needs its own binding.
    // The handler captures its own copy of `fn`, because the reference passed in may be gone when
    // the key is pressed.
    for (const char* seq : {"<Return>", "<KP_Enter>"})
        w->bind(seq, [fn](const ui::Event&) {
            fn();
            // Break keeps later bindings for the same key press from running after `fn`.
            return ui::Flow::Break;
        });
}

}  // namespace

// ----- The builders -----

ui::Widget* ReceiptForm::field(int col, const std::string& label) {
    // Returns the column's frame with the title already packed, so whatever the caller packs next
    // lands under the title. The "new" sticky pins the frame to the top: a column with an extra
    // line below its box, such as the debt line, does not push the titles and boxes of the others
    // out of line.
    auto* f = grid_->make<ui::Frame>(TRANSPARENT);
    f->grid(Record{{"row", 0}, {"column", col}, {"sticky", "new"},
                   {"padx", Record::array({col == 0 ? 0 : 14, 0})}});
    f->make<ui::Label>(Record{{"text", label}, {"font", font_spec(12, true)}, {"text_color", ctx_.look()._muted()},
                              {"anchor", "w"}})
        ->pack(Record{{"anchor", "w"}, {"pady", Record::array({0, 4})}});
    return f;
}

// Needs w_.search_row to exist. Buttons are packed from the left, so the order of calls is the
// order on screen, and a button added after build_search_row() has finished lands to the right of
// the message label.
ui::Button* ReceiptForm::sb(const std::string& text, ui::Callback cmd, int pad) {
    Look& look = ctx_.look();
    auto* b = w_.search_row->make<ui::Button>(Record{{"text", text},
                                                     {"height", 46},
                                                     {"width", 10},
                                                     {"corner_radius", 12},
                                                     {"font", font_spec(12, true)},
                                                     {"fg_color", look._card()},
                                                     {"hover_color", look._bg()},
                                                     {"text_color", look._text()},
                                                     {"border_width", 1},
                                                     {"border_color", look._border()}},
                                              std::move(cmd));
    b->pack(Record{{"side", "left"}, {"padx", Record::array({pad, 0})}});
    return b;
}

// An empty `color` means the look's normal text colour; only the text is coloured, never the
// button's background. Call order is left-to-right order, as in the search row.
ui::Button* ReceiptForm::tbtn(const std::string& text, ui::Callback cmd, const std::string& color, int w) {
    Look& look = ctx_.look();
    auto* b = toolbar_->make<ui::Button>(Record{{"text", text},
                                                {"height", 28},
                                                {"width", w},
                                                {"corner_radius", 8},
                                                {"fg_color", look._bg()},
                                                {"hover_color", look._border()},
                                                {"text_color", color.empty() ? look._text() : color},
                                                {"font", font_spec(12, true)}},
                                         std::move(cmd));
    b->pack(Record{{"side", "left"}, {"padx", Record::array({0, 6})}});
    return b;
}

// ----- The form -----

void ReceiptForm::build(ui::Widget* body) {
    build_header(body);
    build_search_row(body);
    build_bottom_bar(body);  // packed before the table card, which takes what is left
    build_table_card(body);
    // These calls come after all the builders because by now the header, the line table and the
    // totals labels are in w_. Moved further up, they could meet pointers that are still null or
    // belong to an earlier build.
    screen_._recv_chip_invoice();
    screen_._recv_form_loaded();
    screen_._recv_redraw();
    ui::Entry* search = w_.search;
    // The path is copied now because the form may be rebuilt before the timer fires. The handler
    // can then ask whether the window still exists without touching the widget pointer.
    const std::string path = search->path();
    // Focus is set from a timer, so it happens only after build() has returned and the event loop
    // is running again.
    search->after(120, [search, path] {
        if (ui::window_exists(path)) search->focus();
    });
}

void ReceiptForm::build_header(ui::Widget* body) {
    auto* card = body->make<ui::Frame>(card_look(ctx_.look()));
    card->pack(Record{{"fill", "x"}});
    grid_ = card->make<ui::Frame>(TRANSPARENT);
    // The 8 pixels under the fields are the card's own padding: a spacer frame of its own
    // would cover the card's lower edge in the page colour.
    grid_->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", Record::array({14, 8})}});
    // Decides both the number of columns and whether the location field is built at the end, so
    // the two have to agree. Without warehouse mode the fifth column gets no weight and no widget,
    // and therefore takes no room.
    const bool warehouse = ctx_._wh_on();
    for (int col = 0; col < (warehouse ? 5 : 4); ++col)
        grid_->columnconfigure(col, Record{{"weight", FIELD_WEIGHTS[col]}, {"uniform", "recv_head"}});
    Look& look = ctx_.look();
    build_supplier_field();
    StoreInterface* store = ctx_.shop_store();
    w_.invoice = _field_entry(look, field(1, "Qaimə №"));
    w_.invoice->pack(Record{{"fill", "x"}});
    // The number has to go in before the box is disabled below, since a disabled Tk entry ignores
    // inserts. With no store open the box stays empty.
    if (store) w_.invoice->insert("0", store->next_invoice_no());
    w_.invoice->configure(Record{{"state", "disabled"}, {"text_color", look._muted()}});
    build_paid_field();
    // The supplier helper takes all three widgets at once, so this waits for the paid field. It
    // also has to precede the _recv_supplier_changed() call that ends the header.
    screen_.supplier().attach(w_.supplier_e, w_.debt_lbl, w_.paid);
    w_.note = _field_entry(look, field(3, "Qeyd"));
    w_.note->pack(Record{{"fill", "x"}});
    if (warehouse) build_location_field();
    // The debt line matches the box from the start.
    screen_.supplier()._recv_supplier_changed();
}

void ReceiptForm::build_supplier_field() {
    Look& look = ctx_.look();
    ui::Widget* col = field(0, "Firma *");
    auto* row = col->make<ui::Frame>(TRANSPARENT);
    row->pack(Record{{"fill", "x"}});
    // A reference to the screen's own helper, not a local copy, so the handlers below may capture
    // it by reference and still use it after this method has returned.
    SupplierChoice& choice = screen_.supplier();
    // The buttons first, so that the box takes the width that is left.
    auto* add = row->make<ui::Button>(Record{{"text", "＋"},
                                             {"width", 40},
                                             {"height", 40},
                                             {"corner_radius", 10},
                                             {"font", font_spec(16, true)},
                                             {"fg_color", COLOR_EMERALD},
                                             {"hover_color", COLOR_EMERALD_HOVER}},
                                      [&choice] { choice._recv_new_supplier(); });
    add->pack(Record{{"side", "right"}, {"padx", Record::array({8, 0})}});
    // Packed from the right after the add button, so it ends up to the left of it.
    _btn2(look, row, "📋", [&choice] { choice._recv_suppliers_list(); }, 40, 40, std::nullopt, false)
        ->pack(Record{{"side", "right"}, {"padx", Record::array({8, 0})}});
    w_.supplier_e = _field_entry(look, row, Record{{"placeholder_text", "🏢  firmanın adını yazın..."}});
    w_.supplier_e->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    // The label's parent is the column and not the row, so the debt text sits under the box and
    // can use the width below the buttons too.
    w_.debt_lbl = col->make<ui::Label>(Record{{"text", ""},
                                              {"font", font_spec(11, true)},
                                              {"text_color", look._muted()},
                                              {"anchor", "w"},
                                              {"justify", "left"}});
    w_.debt_lbl->pack(Record{{"fill", "x"}, {"pady", Record::array({4, 0})}});
}

void ReceiptForm::build_paid_field() {
    Look& look = ctx_.look();
    // In warehouse mode this column has 2 of 16 parts. Even if the form filled a 1366 pixel
    // screen, the grid would have 1366 - 36 = 1330, the column about 166, and 152 after its left
    // gap of 14, so the note's wrap at 150 just fits.
    ui::Widget* col = field(2, "Ödənildi (₼)");
    w_.paid = _field_entry(look, col, Record{{"justify", "right"}, {"placeholder_text", "0.00"}});
    w_.paid->pack(Record{{"fill", "x"}});
    col->make<ui::Label>(Record{{"text", "boş və ya natamam — qalanı firmaya borc yazılır"},
                                {"font", font_spec(10)},
                                {"text_color", look._muted()},
                                {"anchor", "w"},
                                {"justify", "left"},
                                {"wraplength", PAID_NOTE_WRAP}})
        ->pack(Record{{"fill", "x"}, {"pady", Record::array({4, 0})}});
    // Key release and not key press: by then the typed character is already in the box, so the
    // recalculation reads the new amount. Go lets other bindings of the same event run as well.
    w_.paid->bind("<KeyRelease>", [&screen = screen_](const ui::Event&) {
        screen._recv_recalc();
        return ui::Flow::Go;
    });
    on_enter(w_.paid, [&screen = screen_] { screen._recv_paid_enter(); });
}

void ReceiptForm::build_location_field() {
    ReceivingState& st = screen_.state();
    // Starts from the place chosen last, or from the warehouse when nothing has been chosen yet.
    // This replaces the record's default of the shop, which is left as it is when this field is
    // not built.
    w_.loc = st._recv_loc_last.empty() ? LOC_WAREHOUSE : st._recv_loc_last;
    w_.loc_switch = field(4, "Hara qəbul edilir")
                        ->make<ui::SegmentedButton>(
                            Record{{"values", Texts{LOC_WAREHOUSE, LOC_SHOP}}, {"height", 40}},
                            [&w = w_, &st](const std::string& v) {
                                // The choice is written twice: w.loc is the value for this form,
                                // while _recv_loc_last lives in the screen's state and seeds the
                                // next build. After a switch to "Mağaza", a rebuilt form opens on
                                // "Mağaza" again.
                                w.loc = v;
                                st._recv_loc_last = v;
                            });
    w_.loc_switch->set(w_.loc);
    w_.loc_switch->pack(Record{{"fill", "x"}});
}

void ReceiptForm::build_search_row(ui::Widget* body) {
    Look& look = ctx_.look();
    w_.search_row = body->make<ui::Frame>(TRANSPARENT);
    w_.search_row->pack(Record{{"fill", "x"}, {"pady", Record::array({12, 10})}});
    w_.search = w_.search_row->make<ui::Entry>(
        Record{{"height", 46},
               {"width", 320},
               {"corner_radius", 12},
               {"placeholder_text", "📷  Barkodu oxudun və ya məhsul adını yazın + Enter"},
               {"font", font_spec(14)},
               {"fg_color", look._card()},
               {"border_color", COLOR_EMERALD},
               {"border_width", 2},
               {"text_color", look._text()}});
    w_.search->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
    screen_.search().attach(w_.search);
    // Called between the search box and the message label because all three are packed from the
    // left, which puts the buttons between them.
    side_buttons();
    // A long message (a refusal that says why) wraps onto a second line beside the buttons
    // instead of being cut off at both ends.
    w_.msg = w_.search_row->make<ui::Label>(Record{{"text", ""},
                                                   {"font", font_spec(12, true)},
                                                   {"text_color", look._muted()},
                                                   {"justify", "left"},
                                                   {"anchor", "w"},
                                                   {"wraplength", MSG_WRAP}});
    w_.msg->pack(Record{{"side", "left"}, {"padx", 10}});
}

void ReceiptForm::side_buttons() {
    // The goods pickers and the new product; the invoice file, the discount, the markup,
    // the labels and the scale join after them with `sb`, in that order, as they come.
    screen_.pickers().add_buttons(w_.search_row);
    screen_.products().add_button(w_.search_row);
    // The init-captures name the context and the screen themselves. Writing ctx_ or screen_ inside
    // the lambda would capture `this`, and the builder is gone by the time the button is clicked.
    sb("📥 Fayl", [&ctx = ctx_, &screen = screen_] { _recv_import_invoice(ctx, screen); });
}

void ReceiptForm::build_table_card(ui::Widget* body) {
    auto* card = body->make<ui::Frame>(card_look(ctx_.look()));
    card->pack(Record{{"fill", "both"}, {"expand", true}});
    card->columnconfigure(0, Record{{"weight", 1}});
    // Only the table's row has weight, so extra height goes to the lines while the toolbar above
    // and the hint below keep their own height. The card's direct children must all use grid,
    // since Tk refuses to mix pack and grid in one container.
    card->rowconfigure(1, Record{{"weight", 1}});
    build_toolbar(card);
    auto [frame, tree] = ctx_.tables()._fast_table(card, LineTable::line_columns(), "extended");
    frame->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "nsew"}, {"padx", 14}});
    // Stored before the helpers are bound, so the record already holds the new table and not the
    // one of an earlier build if they look there.
    w_.tree = tree;
    screen_.table().bind_table(frame, tree);
    screen_.tools().bind(*tree);
    // Checked once per build: if the product card becomes available later, the hint mentions it
    // only after the form is rebuilt.
    const bool card_there = static_cast<bool>(screen_.state().product_form);
    card->make<ui::Label>(Record{{"text", std::string(KEY_HINT) + (card_there ? CARD_HINT : "")},
                                 {"font", font_spec(11)},
                                 {"text_color", ctx_.look()._muted()},
                                 {"anchor", "w"},
                                 {"justify", "left"}})
        ->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "w"}, {"padx", 18}, {"pady", Record::array({6, 10})}});
}

void ReceiptForm::build_toolbar(ui::Widget* card) {
    toolbar_ = card->make<ui::Frame>(TRANSPARENT);
    toolbar_->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", 14}, {"pady", Record::array({10, 8})}});
    tbtn("🗑  Seçilənləri sil", [&screen = screen_] { screen._recv_remove_selected(); }, COLOR_RED, 150);
    tbtn("🔎  Axtar (Ctrl+F)", [&screen = screen_] { screen._recv_find_open(); }, "", 150);
    tbtn("％ Endirim", [&screen = screen_] { screen.tools().discount._recv_discount(); }, "", 100);
    tbtn("📈 Natsenka", [&screen = screen_] { screen.tools().markup._recv_markup(); }, "", 100);
    // The labels go to the window's label printing, where the edition offers them.
    if (screen_.state().label_print && screen_._recv_tool_on("labels"))
        tbtn("🏷 Etiket", [&screen = screen_] { screen.tools().labels._recv_labels(); }, "", 90);
    tbtn("💾  Qeyd et  (Ctrl+S)", [&screen = screen_] { screen._recv_save(true); }, "", 150);
    // The scale upload, last of the row, while the window has it and the shop offers it.
    if (product_windows().scale_dialog && _scale_btn_on(ctx_) && screen_._recv_tool_on("scale"))
        tbtn("⚖ Tərəzi", [] { product_windows().scale_dialog(); }, "", 90);
    // Added after the buttons on purpose. Pack hands out space in call order, so on a narrow
    // window the legend is squeezed before the buttons are.
    build_margin_legend(toolbar_);
}

void ReceiptForm::build_margin_legend(ui::Widget* bar) {
    Look& look = ctx_.look();
    auto* legend = bar->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 8}});
    legend->pack(Record{{"side", "right"}});
    legend->make<ui::Label>(Record{{"text", "marja:"}, {"font", font_spec(11)}, {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}, {"padx", Record::array({10, 6})}});
    // Fixed words and colours; no margin is calculated here, so a change to the limits used for
    // colouring the lines has to be repeated in this list.
    const std::pair<const char*, std::string> marks[] = {
        {"15%+", COLOR_EMERALD}, {"az qazanc", COLOR_AMBER}, {"zərər", COLOR_RED}};
    for (const auto& [word, color] : marks)
        legend->make<ui::Label>(Record{{"text", std::string("●  ") + word}, {"font", font_spec(11, true)},
                                       {"text_color", color}})
            ->pack(Record{{"side", "left"}, {"padx", Record::array({0, 10})}});
}

void ReceiptForm::build_bottom_bar(ui::Widget* body) {
    Look& look = ctx_.look();
    auto* bar = body->make<ui::Frame>(TRANSPARENT);
    bar->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"pady", Record::array({12, 0})}});
    // The buttons first: a long totals line wraps beside them instead of pushing them out.
    w_.confirm_btn = bar->make<ui::Button>(Record{{"text", "✓  Qəbulu təsdiqlə"},
                                                  {"height", 50},
                                                  {"width", 230},
                                                  {"corner_radius", 12},
                                                  {"font", font_spec(15, true)},
                                                  {"fg_color", COLOR_EMERALD},
                                                  {"hover_color", COLOR_EMERALD_HOVER}},
                                           [&screen = screen_] { screen._recv_confirm(); });
    // The first widget packed from the right takes the outer edge, so the confirm button stays in
    // the corner and the clear button lands to its left.
    w_.confirm_btn->pack(Record{{"side", "right"}});
    _btn2(look, bar, "Təmizlə", [&screen = screen_] { screen._recv_clear(); }, 50, 110)
        ->pack(Record{{"side", "right"}, {"padx", 10}});
    auto* totals = bar->make<ui::Frame>(TRANSPARENT);
    totals->pack(Record{{"side", "left"}});
    // Shows a formatted zero until the totals are worked out, so the bar has its final height from
    // the start.
    w_.total_lbl = totals->make<ui::Label>(Record{{"text", "Alış cəmi:  " + fmt_money(0.0)},
                                                  {"font", font_spec(21, true)},
                                                  {"text_color", look._text()},
                                                  {"anchor", "w"}});
    w_.total_lbl->pack(Record{{"anchor", "w"}});
    // Empty at first; with the left justification a wrapped second line starts under the first one
    // instead of being centred.
    w_.sale_lbl = totals->make<ui::Label>(
        Record{{"text", ""}, {"font", font_spec(13)}, {"text_color", look._muted()}, {"anchor", "w"},
               {"justify", "left"}, {"wraplength", SALE_LINE_WRAP}});
    w_.sale_lbl->pack(Record{{"anchor", "w"}});
}

}  // namespace varokan::app
