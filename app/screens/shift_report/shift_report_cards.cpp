// The cards of the report window, top to bottom: the head card with the turnover and the
// payment tiles, the cash in the drawer with the counted-cash tiles of a Z report, the
// extra lines, and the button bar under the scrolling body.
#include <string>

#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/shift_report/shift_report_window.h"
#include "store/editions.h"
#include "store/money.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {

namespace {

// The gap kept between an extra line's label and its amount, logical pixels.
constexpr int EXTRA_GAP = 8;

// A long label of an extra line (a seller's name, the refunds of older receipts) goes on a
// second line rather than under its amount: it wraps at what the cell leaves beside the
// amount, measured whenever the cell changes size.
void wrap_beside_amount(ui::Widget* cell, ui::Label* label, ui::Label* amount) {
    // The labels are children of the cell, so the captured pointers are good whenever the cell
    // reports a new size.
    cell->bind("<Configure>", [cell, label, amount](const ui::Event&) {
        // A scaling of zero or less is replaced by 1, which keeps the division below defined.
        const double scale = cell->scaling() > 0 ? cell->scaling() : 1.0;
        // Widget widths are in screen pixels while wraplength is in logical ones, hence the
        // division. At scale 1.5 a cell 300 wide with an amount of 90 leaves 210, which is 140
        // logical pixels, and 132 after the gap.
        const int room = static_cast<int>((cell->width() - amount->req_width()) / scale) - EXTRA_GAP;
        // No room means the cell is not laid out yet or the amount fills it, and the old wrap then
        // stays. An unchanged value is not set again, because configuring the label can resize the
        // cell and raise this same event, which could otherwise go on without end.
        if (room > 0 && label->cget("wraplength") != room)
            label->configure(Record{{"wraplength", room}});
        return ui::Flow::Go;
    });
}

// Tells the reader that the figures are preliminary and cover this till's sales, the exact Z being
// on the server; build_head shows it when the summary is marked offline.
const char* const OFFLINE_NOTE = "⚠ Oflayn — ilkin hesab (bu kassanın satışları); dəqiq Z serverdə";

// A tile of the payment and counted-cash rows: the page colour inside a thin border.
ui::Frame* tile(ui::Widget* parent, Look& look, int radius) {
    // The tile is made but not placed; the caller sets it into its row with grid_tile.
    return parent->make<ui::Frame>(Record{{"fg_color", look._bg()},
                                          {"corner_radius", radius},
                                          {"border_width", 1},
                                          {"border_color", look._border()}});
}

// A row of equally wide tiles: column i of `uniform` takes weight 1.
void tile_columns(ui::Widget* row, size_t count, const char* uniform) {
    // Columns that share a uniform name are held to equal widths. With the weight alone, a column
    // with a longer amount would come out wider than its neighbours.
    for (size_t i = 0; i < count; ++i)
        row->columnconfigure(static_cast<int>(i), Record{{"weight", 1}, {"uniform", uniform}});
}

// Tile `index` of tiles set `per_row` to a line; lines after the first keep a gap above.
void grid_tile(ui::Widget* t, size_t index, size_t per_row) {
    const size_t line = index / per_row;
    t->grid(Record{{"row", line},
                   {"column", index % per_row},
                   {"sticky", "nsew"},
                   {"padx", 4},
                   {"pady", Record::array({line ? 8 : 0, 0})}});
}

// Up to three payment tiles stand side by side; more would cut their amounts in the
// window's width, so four or five go on two lines.
size_t pay_tiles_per_line(size_t count) { return count <= 3 ? count : (count + 1) / 2; }

// A label left-aligned across its card or tile.
ui::Label* wide_label(ui::Widget* card, const std::string& text, int size, bool bold,
                      const std::string& color) {
    // The anchor aligns the text only inside the label's own width, so the label must also be
    // packed with fill "x", as pad_x and pad_xy do, to start at the left edge of its card.
    return card->make<ui::Label>(Record{{"text", text},
                                        {"font", font_spec(size, bold)},
                                        {"text_color", color},
                                        {"anchor", "w"}});
}

// Pack options that stretch a widget across its parent with the same margin on both sides; pad_xy
// adds separate gaps above and below.
Record pad_x(int x) { return Record{{"fill", "x"}, {"padx", x}}; }
Record pad_xy(int x, int top, int bottom) {
    return Record{{"fill", "x"}, {"padx", x}, {"pady", Record::array({top, bottom})}};
}

}  // namespace

// Each card is packed into the scrolling body as it is made, so the order in which the build
// methods run is the order of the cards on the screen.
ui::Frame* ShiftReportWindow::report_card() {
    Look& look = ctx_.look();
    auto* card = body->make<ui::Frame>(Record{{"fg_color", look._card()},
                                              {"corner_radius", 16},
                                              {"border_width", 1},
                                              {"border_color", look._border()}});
    card->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 10})}});
    return card;
}

// The title is packed before the card is returned, so whatever the caller packs into it comes
// underneath.
ui::Frame* ShiftReportWindow::section(const std::string& title) {
    ui::Frame* card = report_card();
    wide_label(card, title, 14, true, snap_.colors.text)->pack(pad_xy(18, 12, 4));
    return card;
}

// Lays out one line as sign, label and amount, the amount held to the right edge. The amount is
// bold in every row; `bold` adds weight to the label and two sizes to the amount. An empty `color`
// means the normal text colour.
void ShiftReportWindow::row(ui::Widget* parent, const std::string& left, const std::string& val,
                            const std::string& sign, bool bold, const std::string& color,
                            int size) {
    auto* line = parent->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    line->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", 1}});
    // The sign's label is made even when the sign is empty: its asked width of 16 keeps the labels
    // of signed and unsigned rows starting at the same place.
    line->make<ui::Label>(Record{{"text", sign},
                                 {"font", font_spec(size)},
                                 {"width", 16},
                                 {"text_color", snap_.colors.muted}})
        ->pack(Record{{"side", "left"}});
    line->make<ui::Label>(Record{{"text", left},
                                 {"font", font_spec(size, bold)},
                                 {"text_color", snap_.colors.text}})
        ->pack(Record{{"side", "left"}});
    line->make<ui::Label>(Record{{"text", val},
                                 {"font", font_spec(bold ? size + 2 : size, true)},
                                 {"text_color", color.empty() ? snap_.colors.text : color}})
        ->pack(Record{{"side", "right"}});
}

// Fills the first card from top to bottom and keeps its labels in members. offline_note is
// assigned only for an offline summary, so code that reads it must allow for a report without one.
void ShiftReportWindow::build_head() {
    Look& look = ctx_.look();
    const ReportColors& c = snap_.colors;
    ui::Frame* card = report_card();

    auto* top = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    top->pack(pad_xy(18, 14, 0));
    head_title = top->make<ui::Label>(Record{{"text", report_title(snap_.final)},
                                             {"font", font_spec(22, true)},
                                             {"text_color", c.text}});
    head_title->pack(Record{{"side", "left"}});
    // One colour serves both the chip's text and its tinted background, so the two stay matched:
    // the accent for a final report, blue for an interim one.
    const std::string chip_color = snap_.final ? c.accent : COLOR_BLUE;
    chip = top->make<ui::Label>(
        Record{{"text", snap_.final ? "  ✓ Növbə bağlandı  " : "  aralıq hesabat  "},
               {"corner_radius", 12},
               {"height", 26},
               {"font", font_spec(12, true)},
               {"text_color", chip_color},
               {"fg_color", look._tint(chip_color, 0.18)}});
    chip->pack(Record{{"side", "right"}});

    shop_line = wide_label(card, shop_cashier_line(snap_.business_name, snap_.shift), 13, false,
                           c.muted);
    shop_line->pack(pad_xy(18, 4, 0));
    period = wide_label(card, period_line(snap_.shift, snap_.final), 13, false, c.muted);
    period->pack(pad_xy(18, 0, 6));
    if (truth_of(member(snap_.summ, "offline"))) {
        offline_note = wide_label(card, OFFLINE_NOTE, 12, false, COLOR_AMBER);
        offline_note->pack(pad_x(18));
    }
    wide_label(card, "DÖVRİYYƏ", 12, false, c.muted)->pack(pad_xy(18, 8, 0));
    // The headline figure is read from the summary's "total", not added up from the payment tiles
    // below it.
    turnover = wide_label(card, fmt_money(summary_figure(snap_.summ, "total")), 34, true, c.accent);
    turnover->pack(pad_x(18));
    counts = wide_label(card, counts_line(snap_.summ), 13, false, c.muted);
    counts->pack(pad_xy(18, 0, 10));
    build_pay_tiles(card);
}

// Makes one tile for each payment line, with its caption, amount and a bar for its share. Without
// payment lines the strip stays empty.
void ShiftReportWindow::build_pay_tiles(ui::Widget* head) {
    Look& look = ctx_.look();
    const ReportColors& c = snap_.colors;
    const std::vector<TurnoverLine>& pays = snap_.parts.pays;
    auto* strip = head->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    strip->pack(pad_xy(14, 0, 14));
    // Five payments give (5 + 1) / 2 = 3 columns, so lines of three and two; four give two lines
    // of two. No payments give 0 columns, which does no harm because the loop that divides by this
    // number does not run then.
    const size_t per_line = pay_tiles_per_line(pays.size());
    tile_columns(strip, per_line, "zp");
    // The bars are measured against the total that share_total takes from the payment lines, not
    // against the turnover shown above.
    const double total = share_total(pays);
    for (size_t i = 0; i < pays.size(); ++i) {
        const TurnoverLine& pay = pays[i];
        ui::Frame* t = tile(strip, look, 12);
        grid_tile(t, i, per_line);
        wide_label(t, pay_caption(pay), 12, false, c.muted)->pack(pad_xy(12, 8, 0));
        wide_label(t, spaced_money(pay.amount), 17, true, c.text)->pack(pad_x(12));
        // A small asked width: the tile's width comes from its column, not from the bar.
        auto* bar = t->make<ui::ProgressBar>(
            Record{{"width", 40},
                   {"height", 5},
                   {"corner_radius", 3},
                   {"fg_color", look._border()},
                   {"progress_color", pay_bar_color(pay.label, c.accent)}});
        bar->set(share_of(pay.amount, total));
        bar->pack(pad_xy(12, 6, 10));
        // bars[i] belongs to pays[i] as long as the head is built once, since the list is appended
        // to and not cleared here.
        bars.push_back(bar);
    }
}

// Lists the cash movements with their signs, then a thin rule and the amount that should be in the
// drawer. That amount is read from the summary and not summed from the rows, so a change to the
// rows does not alter it.
void ShiftReportWindow::build_cash() {
    Look& look = ctx_.look();
    cash_card = section("💵  Kassadakı nağd pul");
    for (const CashLine& line : snap_.parts.cash)
        row(cash_card, line.label, spaced_money(line.amount), line.sign);
    // A frame one pixel high, filled with the border colour, serves as the rule between the
    // movements and their result.
    cash_card->make<ui::Frame>(Record{{"height", 1}, {"fg_color", look._border()}})
        ->pack(pad_xy(18, 6, 4));
    // The empty sign keeps the label in line with the rows above, and the empty colour selects the
    // normal text colour. Being bold at size 15, the row shows its amount at 17.
    row(cash_card, "Kassada olmalı", fmt_money(summary_figure(snap_.summ, "expected_cash")), "",
        true, "", 15);
    // The counted tiles must go in before the spacer below, which has to remain the last child to
    // keep the card's lower border clear.
    if (shows_counted_cash(snap_.summ, snap_.final)) build_counted(cash_card);
    // Clear of the card's lower border, which a child on the card's edge would cover.
    cash_card
        ->make<ui::Frame>(
            Record{{"height", 8}, {"fg_color", "transparent"}, {"corner_radius", 0}})
        ->pack(Record{{"pady", Record::array({0, 1})}});
}

// Shows the tiles that counted_tiles derives from the summary, with the caption, value and colour
// it chose for each; nothing is computed here.
void ShiftReportWindow::build_counted(ui::Widget* card) {
    Look& look = ctx_.look();
    const std::vector<CountTile> tiles = counted_tiles(snap_.summ, snap_.colors);
    auto* strip = card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    strip->pack(pad_xy(14, 8, 0));
    tile_columns(strip, tiles.size(), "zc");
    for (size_t i = 0; i < tiles.size(); ++i) {
        ui::Frame* t = tile(strip, look, 10);
        // With the number of tiles as the line length, index / count is 0 for each of them, so
        // they share one line and none gets the upper gap.
        grid_tile(t, i, tiles.size());
        wide_label(t, tiles[i].caption, 12, false, snap_.colors.muted)->pack(pad_xy(12, 7, 0));
        ui::Label* value = wide_label(t, tiles[i].value, 16, true, tiles[i].color);
        value->pack(pad_xy(12, 0, 8));
        // Values are kept in tile order, so count_values[i] shows tiles[i] while the section is
        // built only once.
        count_values.push_back(value);
    }
}

// Sets the extra lines in two equal columns, filled row by row. An odd number leaves the last
// right-hand place empty, and an empty list leaves the card with its title alone.
void ShiftReportWindow::build_extras() {
    const ReportColors& c = snap_.colors;
    extras_card = section("Əlavə");
    auto* grid = extras_card->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    grid->pack(pad_xy(12, 0, 12));
    tile_columns(grid, 2, "ze");
    const std::vector<ExtraLine>& extra = snap_.parts.extra;
    for (size_t i = 0; i < extra.size(); ++i) {
        auto* cell = grid->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        cell->grid(Record{
            {"row", i / 2}, {"column", i % 2}, {"sticky", "ew"}, {"padx", 6}, {"pady", 1}});
        // The amount is packed first, so that a long label gives way to it.
        auto* amount = cell->make<ui::Label>(Record{{"text", spaced_money(extra[i].amount)},
                                                    {"font", font_spec(13, true)},
                                                    {"text_color", c.text}});
        amount->pack(Record{{"side", "right"}});
        auto* label = cell->make<ui::Label>(Record{{"text", trim(extra[i].label)},
                                                   {"font", font_spec(13)},
                                                   {"text_color", c.muted},
                                                   {"justify", "left"},
                                                   {"anchor", "w"}});
        label->pack(Record{{"side", "left"}});
        // No wrap width is set at this point because the cell has no size yet; the first resize
        // event supplies it.
        wrap_beside_amount(cell, label, amount);
    }
}

// The bar is a child of the window and not of the body, so it stays in place while the cards
// scroll. Pack hands out space in call order, so when this runs relative to the packing of the
// body decides which of them gives way in a short window.
void ShiftReportWindow::build_buttons() {
    Look& look = ctx_.look();
    auto* bar = make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"side", "bottom"},
                     {"fill", "x"},
                     {"padx", 16},
                     {"pady", Record::array({8, 14})}});
    // The columns have equal weights but no uniform group, so only the spare width is split
    // equally and a button with a longer caption may stay wider.
    for (int col = 0; col < 3; ++col) bar->columnconfigure(col, Record{{"weight", 1}});
    // The buttons are descendants of the window, so the `this` captured by their handlers does not
    // outlive it.
    print_btn = bar->make<ui::Button>(Record{{"text", "🖨  Çapa ver"},
                                             {"height", 44},
                                             {"corner_radius", 12},
                                             {"font", font_spec(14, true)},
                                             {"fg_color", COLOR_EMERALD},
                                             {"hover_color", COLOR_EMERALD_HOVER}},
                                      [this] { print_report(); });
    // The outer side gets no padding, so the button lines up with the bar's edge; its 5 on the
    // right and the 5 on the next button's left make a gap of 10. The close button mirrors this.
    print_btn->grid(
        Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"padx", Record::array({0, 5})}});
    save_btn = bar->make<ui::Button>(Record{{"text", "💾  Saxla"},
                                            {"height", 44},
                                            {"corner_radius", 12},
                                            {"font", font_spec(14, true)},
                                            {"fg_color", look._card()},
                                            {"hover_color", look._border()},
                                            {"text_color", look._text()}},
                                     [this] { save_report(); });
    save_btn->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ew"}, {"padx", 5}});
    close_btn = bar->make<ui::Button>(Record{{"text", "Bağla"},
                                             {"height", 44},
                                             {"corner_radius", 12},
                                             {"fg_color", "transparent"},
                                             {"border_width", 1},
                                             {"border_color", look._border()},
                                             {"hover_color", look._border()},
                                             {"text_color", look._text()}},
                                      [this] { close(); });
    close_btn->grid(
        Record{{"row", 0}, {"column", 2}, {"sticky", "ew"}, {"padx", Record::array({5, 0})}});
}

}  // namespace varokan::app
