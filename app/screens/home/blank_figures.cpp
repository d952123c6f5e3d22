// The blank start screen's lower half for an administrator: today's figure tiles (sales,
// the comparison with yesterday, low and finished stock, the debt to suppliers) and the
// day's reminders.
#include <cstdio>
#include <exception>
#include <memory>

#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/home/blank_screen.h"
#include "app/screens/home/home_host.h"
#include "app/screens/home/home_parts.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"

namespace varokan::app {

namespace {

// A figure of a store record: a missing key, no value or a non-number counts as 0.
double blank_figure(const Record& r, const char* key) {
    const auto it = r.find(key);
    return it != r.end() && it->is_number() ? it->get<double>() : 0.0;
}

// A left press on each of `widgets` runs `fn` (added to their other bindings).
void blank_on_click(const std::vector<ui::Widget*>& widgets, const ui::Callback& fn) {
    for (ui::Widget* w : widgets)
        w->bind(
            "<Button-1>",
            [fn](const ui::Event&) {
                const ui::Callback run = fn;  // the call may rebuild the page, ending this binding
                run();
                return ui::Flow::Go;
            },
            true);
}

// Shared by the figure tiles and the reminders card; an empty `cursor` marks a card that doesn't
// react to a press as a whole.
Record blank_card_look(Look& look, const std::string& cursor) {
    return Record{{"fg_color", look._card()},
                  {"corner_radius", 16},
                  {"border_width", 1},
                  {"border_color", look._border()},
                  {"cursor", cursor}};
}

// A figure tile needs this much room (logical pixels) for its caption and a figure in a
// readable size; a row narrower than four of them lays the tiles out two by two.
constexpr int FIGURE_TILE_MIN = 160;
// Big figures start at 28 and shrink by 2, so 28, 26, 24, 22 and 20 are measured before 18 is
// taken.
constexpr int FIGURE_FONT = 28;
constexpr int FIGURE_FONT_MIN = 18;

// The largest font size from `size` down to `least` (in steps of `step`) that fits `text`
// into `room` logical pixels: a long sum or title in a narrow tile.
int fitting_size(const std::string& text, int room, double scaling, int size, int least, int step, bool bold) {
    // The font is built with the scaling applied, so the logical room is multiplied by it to
    // compare like with like. `least` is returned without being measured, so a very long text can
    // still be wider than the room. `step` must be positive or the loop would not end.
    for (; size > least; size -= step)
        if (ui::text_px(ui::plain_font(size, bold, scaling), text) <= room * scaling) return size;
    return least;
}

// Grids `tiles` in as many columns as `row` gives room for (four or two), again whenever
// the row changes width; each caption and subtitle wraps at its tile's inner width and each
// big figure takes the size that fits it.
void flow_figure_tiles(ui::Widget* row, const std::vector<ui::Widget*>& tiles, const BlankTileTexts& texts) {
    // Remembers the column count laid out last. It is shared because `place` is copied into the
    // binding, and both copies must see the same value; 0 matches no real count, so the first call
    // grids the tiles.
    auto columns = std::make_shared<int>(0);
    auto place = [row, tiles, texts, columns](int width) {
        // A scaling of zero or less is replaced by 1 to keep the division below valid.
        const double s = row->scaling() > 0 ? row->scaling() : 1.0;
        const int logical = static_cast<int>(width / s);
        const int n = static_cast<int>(tiles.size());
        // Four tiles need 640 logical pixels to stand side by side; at 639 they fall to (4 + 1) /
        // 2 = 2 columns.
        const int cols = logical >= n * FIGURE_TILE_MIN ? n : (n + 1) / 2;
        // A resize that keeps the column count skips the gridding and goes straight to refitting
        // the texts.
        if (cols != *columns) {
            *columns = cols;
            // The loop runs over all n columns, not just `cols`: going from four to two, columns 2
            // and 3 must lose their weight and uniform group, or they would go on claiming a share
            // of the width while empty.
            for (int k = 0; k < n; ++k)
                row->columnconfigure(k, Record{{"weight", k < cols ? 1 : 0}, {"uniform", k < cols ? "bt" : ""}});
            // With two columns, tile 3 lands in row 1, column 1, and the second row gets a gap of
            // 16 above it.
            for (int i = 0; i < n; ++i)
                tiles[i]->grid(Record{{"row", i / cols},
                                      {"column", i % cols},
                                      {"sticky", "nsew"},
                                      {"padx", 8},
                                      {"pady", i / cols > 0 ? Record::array({16, 0}) : Record::array({0, 0})}});
        }
        // The 16 is the tile's padx of 8 on both sides and the 40 the labels' padx of 20 on both
        // sides. A row of 800 in four columns leaves 200 - 56 = 144 for text.
        const int room = logical / cols - 16 - 40;  // the tile's gaps and the text's margins
        // Too little room, as before the first layout when the width is 0, leaves wrapping and
        // fonts as they are; a negative room would make no sense as a wrap length.
        if (room <= 40) return;
        for (ui::Label* l : texts.wrapped)
            if (l->exists()) l->configure(Record{{"wraplength", room}, {"justify", "left"}});
        // The stock tile's two titles share one tile, so each gets half the room less 6: 144 gives
        // 66. They shrink from 13 to 10 in steps of 1.
        for (ui::Label* l : texts.halves)
            if (l->exists())
                l->configure(Record{{"font", font_spec(fitting_size(l->cget("text"), room / 2 - 6, s, 13, 10, 1, false))}});
        for (ui::Label* l : texts.figures)
            if (l->exists())
                l->configure(Record{{"font", font_spec(fitting_size(l->cget("text"), room, s, FIGURE_FONT, FIGURE_FONT_MIN, 2, true), true)}});
    };
    // A width of 1 or less means the row has not been laid out yet. place(0) then grids the tiles
    // two by two and stops before the texts, and the first <Configure> with a real width finishes
    // the work.
    place(row->width() > 1 ? row->width() : 0);
    row->bind("<Configure>", [place](const ui::Event& e) {
        place(e.width);
        return ui::Flow::Go;
    });
}

}  // namespace

// Compares today's sales with yesterday's up to the same hour: 120 against 100 gives "▲ +20%" in
// emerald, 80 against 100 gives "▼ -20%" in red.
BlankCompare blank_compare(double today, double yesterday_same) {
    // Yesterday's amount is the divisor, so zero or next to nothing gives a dash and no colour.
    // Written as a negation, the test catches a NaN as well.
    if (!(yesterday_same > AMOUNT_TOLERANCE))
        return {"—", std::nullopt, "dünən bu vaxta satış yox idi"};
    const double pc = (today - yesterday_same) / yesterday_same * 100.0;
    char number[64];
    std::snprintf(number, sizeof number, "%+.0f", pc);
    // No change counts as up and shows "▲ +0%".
    const bool up = pc >= 0;
    return {std::string(up ? "▲" : "▼") + " " + number + "%", up ? COLOR_EMERALD : COLOR_RED,
            "dünən bu vaxta: " + fmt_money(yesterday_same)};
}

// Branch transfers waiting to be accepted come first as one entry, then the store's reminders in
// their own order. That entry counts towards BLANK_REMINDERS, so it can push out the last of the
// store's.
std::vector<Record> blank_reminders(const std::vector<Record>& store_reminders, size_t incoming) {
    std::vector<Record> out;
    if (incoming > 0)
        out.push_back(Record{{"key", "br_tr"},
                             {"icon", "🏬"},
                             {"level", "red"},
                             {"n", incoming},
                             {"text", std::to_string(incoming) + " filial köçürməsi qəbul gözləyir"}});
    for (const Record& r : store_reminders) {
        if (out.size() == BLANK_REMINDERS) break;
        out.push_back(r);
    }
    return out;
}

// Both store reads finish before any widget is made, so a failed read leaves no half-built row
// behind.
void BlankScreen::figures() {
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    double tr = 0, ys = 0, debt = 0, low = 0, out = 0;
    try {
        const Record dd = store->dashboard_data();
        const Record ex = store->dashboard_extra();
        tr = blank_figure(dd, "today_revenue");
        ys = blank_figure(dd, "yest_same");
        debt = blank_figure(ex, "sup_debt");
        low = blank_figure(ex, "low_stock");
        out = blank_figure(ex, "out_of_stock");
    } catch (const std::exception& e) {
        // No figures row then; the reminders and the rest are built as usual.
        log_unread("start screen figures", e);
        return;
    }
    const BlankCompare cmp = blank_compare(tr, ys);
    auto* row = lower_->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    row->pack(Record{{"fill", "x"}, {"pady", Record::array({36, 0})}});
    // figure_tile and stock_tile append their labels here, so the lists are emptied first;
    // otherwise labels of an earlier build would be refitted along with the new ones.
    tile_texts_ = {};
    // The order here is the order on the screen, left to right and then down. The debt turns red
    // only above the tolerance, so a rounding remainder keeps the normal text colour.
    const std::vector<ui::Widget*> tiles = {
        figure_tile(row, "Bu gün satış", fmt_money(tr), COLOR_EMERALD, "reports", ""),
        figure_tile(row, "Dünənlə müqayisə", cmp.text, cmp.color, "reports", cmp.subtitle),
        stock_tile(row, low, out),
        figure_tile(row, "Firmalara borc", fmt_money(debt),
                    debt > AMOUNT_TOLERANCE ? std::optional<std::string>(COLOR_RED) : std::nullopt,
                    "suppliers", "")};
    // This comes after all four tiles, because it takes its own copy of the label lists they
    // filled.
    flow_figure_tiles(row, tiles, tile_texts_);
}

// Builds one tile and registers its labels in tile_texts_ for the later fitting. A user who may
// not open `view` still sees the figure, but without the hand cursor and the click.
ui::Widget* BlankScreen::figure_tile(ui::Widget* row, const std::string& caption,
                              const std::string& value, const std::optional<std::string>& color,
                              const std::string& view, const std::string& subtitle) {
    Look& look = ctx_.look();
    const bool open = std::find(allowed_.begin(), allowed_.end(), view) != allowed_.end();
    auto* tile = row->make<ui::Frame>(blank_card_look(look, open ? "hand2" : ""));
    auto* cap = tile->make<ui::Label>(
        Record{{"text", caption}, {"font", font_spec(13)}, {"text_color", mut_}, {"anchor", "w"}});
    cap->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({14, 0})}});
    tile_texts_.wrapped.push_back(cap);
    auto* val = tile->make<ui::Label>(Record{
        {"text", value}, {"font", font_spec(28, true)}, {"text_color", color.value_or(txt_)}, {"anchor", "w"}});
    // The last label carries the tile's bottom margin: 14 without a subtitle, otherwise 2 here and
    // 12 under the subtitle.
    val->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({0, subtitle.empty() ? 14 : 2})}});
    tile_texts_.figures.push_back(val);
    // A press on a label goes to that label and not to the frame beneath it, so the click is bound
    // to every part of the tile.
    std::vector<ui::Widget*> parts = {tile, cap, val};
    if (!subtitle.empty()) {
        auto* sub = tile->make<ui::Label>(
            Record{{"text", subtitle}, {"font", font_spec(12)}, {"text_color", mut_}, {"anchor", "w"}});
        sub->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({0, 12})}});
        parts.push_back(sub);
        tile_texts_.wrapped.push_back(sub);
    }
    // The callback holds the context and a copy of the view name rather than `this`, so it doesn't
    // depend on this screen object when it runs.
    AppContext* c = &ctx_;
    if (open) blank_on_click(parts, [c, view] { c->_navigate(view); });
    return tile;
}

// Two figures share this tile, and a press on either half opens the stock list with that half's
// filter; the tile's own frame has no click.
ui::Widget* BlankScreen::stock_tile(ui::Widget* row, double low, double out) {
    Look& look = ctx_.look();
    const bool open = std::find(allowed_.begin(), allowed_.end(), "products") != allowed_.end();
    auto* tile = row->make<ui::Frame>(blank_card_look(look, open ? "hand2" : ""));
    // The common uniform group keeps both halves equally wide, whatever the length of their titles
    // and counts.
    tile->columnconfigure(0, Record{{"weight", 1}, {"uniform", "st"}});
    tile->columnconfigure(1, Record{{"weight", 1}, {"uniform", "st"}});
    struct Half {
        const char* title;
        double count;
        std::string color;
        const char* filter;
    };
    const Half halves[] = {{"Az qalan", low, COLOR_AMBER, "Aşağı stok"},
                           {"Qurtaran", out, COLOR_RED, "Tükənmiş"}};
    AppContext* c = &ctx_;
    for (int i = 0; i < 2; ++i) {
        const Half& half = halves[i];
        auto* part = tile->make<ui::Frame>(
            Record{{"fg_color", "transparent"}, {"corner_radius", 0}, {"cursor", "hand2"}});
        part->grid(Record{{"row", 0},
                          {"column", i},
                          {"sticky", "nsew"},
                          {"padx", i == 0 ? Record::array({20, 6}) : Record::array({6, 6})},
                          {"pady", 14}});
        auto* title = part->make<ui::Label>(
            Record{{"text", half.title}, {"font", font_spec(13)}, {"text_color", mut_}, {"anchor", "w"}});
        title->pack(Record{{"fill", "x"}});
        tile_texts_.halves.push_back(title);
        // Counts arrive as doubles and are cut to whole numbers, so 3.0 shows as "3". The warning
        // colour appears for any count but zero.
        auto* count = part->make<ui::Label>(
            Record{{"text", std::to_string(static_cast<long long>(half.count))},
                   {"font", font_spec(28, true)},
                   {"text_color", half.count != 0 ? half.color : txt_},
                   {"anchor", "w"}});
        count->pack(Record{{"fill", "x"}});
        if (open)
            blank_on_click({part, title, count},
                     [c, filter = std::string(half.filter)] { home_parts().open_stock(*c, filter); });
    }
    // A line one pixel wide, stuck to the right edge of column 0 and stretched in height, divides
    // the two halves.
    tile->make<ui::Frame>(Record{{"fg_color", look._border()}, {"corner_radius", 0}, {"width", 1}, {"height", 1}})
        ->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nse"}, {"pady", 14}});
    return tile;
}

void BlankScreen::reminders() {
    if (!ctx_._is_admin()) return;
    std::vector<Record> rem;
    // Without a store, or after a failed read, the list stays empty and the waiting branch
    // transfers can still appear below.
    if (StoreInterface* store = ctx_.shop_store()) {
        try {
            rem = store->home_reminders();
        } catch (const std::exception& e) {
            log_unread("start screen reminders", e);
        }
    }
    const HomeParts& parts = home_parts();
    // branch_incoming is an optional hook; while it is unset, no transfers are counted.
    rem = blank_reminders(rem, parts.branch_incoming ? parts.branch_incoming(ctx_) : 0);
    // No reminders means no card at all, not an empty one.
    if (rem.empty()) return;
    Look& look = ctx_.look();
    auto* card = lower_->make<ui::Frame>(blank_card_look(look, ""));
    card->pack(Record{{"fill", "x"}, {"padx", 8}, {"pady", Record::array({20, 0})}});
    card->make<ui::Label>(Record{{"text", "🔔  Bu günün xatırlatmaları"},
                                 {"font", font_spec(14, true)},
                                 {"text_color", txt_},
                                 {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({12, 4})}});
    AppContext* c = &ctx_;
    for (const Record& r : rem) {
        // Only "red" gives the red text; a missing or different level falls to amber.
        const std::string level = text_of(r.value("level", Record("")));
        auto* line = card->make<ui::Frame>(
            Record{{"fg_color", "transparent"}, {"corner_radius", 0}, {"cursor", "hand2"}});
        line->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", 1}});
        auto* icon = line->make<ui::Label>(
            Record{{"text", text_of(r.value("icon", Record("")))}, {"font", font_spec(15)}, {"width", 28}});
        icon->pack(Record{{"side", "left"}, {"padx", Record::array({6, 4})}});
        auto* text = line->make<ui::Label>(Record{{"text", text_of(r.value("text", Record("")))},
                                                  {"font", font_spec(14)},
                                                  {"text_color", level == "red" ? COLOR_RED : COLOR_AMBER},
                                                  {"anchor", "w"}});
        text->pack(Record{{"side", "left"}, {"fill", "x"}, {"expand", true}});
        auto* look_at = line->make<ui::Label>(Record{{"text", "Bax ›"}, {"font", font_spec(13)}, {"text_color", mut_}});
        look_at->pack(Record{{"side", "right"}, {"padx", 8}});
        // The reminder is copied into the callback because `rem` is gone by the time of a press.
        blank_on_click({line, icon, text, look_at}, [c, r] { home_parts().reminder_open(*c, r); });
    }
    // An empty frame of height 8 serves as the margin under the last reminder.
    card->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}, {"height", 8}})->pack();
}

}  // namespace varokan::app
