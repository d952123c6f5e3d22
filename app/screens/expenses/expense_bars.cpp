// The expenses screen's figures: the three tiles and the bars per category with their
// recipients, drawn from the store's sums over every matching expense.
#include <string>
#include <vector>

#include "app/kits/stat_tiles.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/expenses/expense_rows.h"
#include "app/screens/expenses/expenses_screen.h"
#include "app/screens/pos/font_spec.h"
#include "store/money.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/scrollable_frame.h"

namespace varokan::app {
namespace {

// One recipient line under a bar: "↳ party" and its sum, indented.
void recipient_line(Look& look, ui::Widget* row, const Record& party) {
    auto* line = row->make<ui::Frame>(TRANSPARENT);
    // Only the left side is padded: the arrow sits 14 pixels in from the category name, while the
    // sum stays flush with the right edge, under the category's own sum and percent.
    line->pack(Record{{"fill", "x"}, {"padx", Record::array({14, 0})}, {"pady", Record::array({2, 0})}});
    line->make<ui::Label>(Record{{"text", "↳ " + text_of(member(party, "party"))}, {"font", font_spec(11)},
                                 {"text_color", look._muted()}, {"anchor", "w"}})
        ->pack(Record{{"side", "left"}});
    line->make<ui::Label>(Record{{"text", fmt_money(member(party, "sum"))}, {"font", font_spec(11)},
                                 {"text_color", look._muted()}})
        ->pack(Record{{"side", "right"}});
}

}  // namespace

// Fills one tile per column from the sums in `totals`. The equal weights and the shared "uniform"
// group keep the three columns the same width, however long the money texts get.
void ExpensesScreen::tiles(const Record& totals) {
    Look& look = ctx_.look();
    for (int col = 0; col < 3; ++col) exp_sum->columnconfigure(col, Record{{"weight", 1}, {"uniform", "exps"}});
    _mini_stat(look, exp_sum, 0, "💸  Ümumi xərc", fmt_money(member(totals, "total")), COLOR_RED);
    // The cast to a whole number matters for the text: std::to_string of the double 12 would print
    // "12.000000". A count that is not a number shows as 0.
    _mini_stat(look, exp_sum, 1, "📄  Qeyd sayı",
               std::to_string(static_cast<int64_t>(number_of(member(totals, "count"), 0))));
    _mini_stat(look, exp_sum, 2, "💵  Nəğd ödənilib", fmt_money(member(totals, "cash")));
}

// Only adds widgets to exp_cats and removes none, so the panel has to be empty before the call, or
// the new rows would pile up under the old ones.
void ExpensesScreen::bars(const Record& totals) {
    Look& look = ctx_.look();
    const Record categories = member(totals, "categories");
    const Record parties = member(totals, "parties");
    // A missing or malformed list is treated like an empty one: the panel says there is no data.
    if (!categories.is_array() || categories.empty()) {
        exp_cats->make<ui::Label>(Record{{"text", "Məlumat yoxdur"}, {"font", font_spec(13)},
                                         {"text_color", look._muted()}})
            ->pack(Record{{"pady", 20}});
        return;
    }
    // Each bar is measured against the grand total, not against the largest category: 50 out of
    // 200 is labelled 25% and fills a quarter of its track.
    const double total = number_of(member(totals, "total"), 0);
    std::size_t rank = 0;
    // The rows keep the order in which the store's sums arrive; nothing is sorted here, so a bar's
    // colour follows its position and not its category.
    for (const Record& c : categories) {
        const std::string name = text_of(member(c, "category"));
        const double sum = number_of(member(c, "sum"), 0);
        auto* row = exp_cats->make<ui::Frame>(TRANSPARENT);
        row->pack(Record{{"fill", "x"}, {"padx", 8}, {"pady", Record::array({0, 12})}});
        auto* top = row->make<ui::Frame>(TRANSPARENT);
        top->pack(Record{{"fill", "x"}});
        top->make<ui::Label>(Record{{"text", name}, {"font", font_spec(12)}, {"text_color", look._text()},
                                    {"anchor", "w"}})
            ->pack(Record{{"side", "left"}});
        top->make<ui::Label>(Record{{"text", expense_share_text(sum, total)}, {"font", font_spec(12, true)},
                                    {"text_color", look._text()}})
            ->pack(Record{{"side", "right"}});
        auto* track = row->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 4}, {"height", 8}});
        track->pack(Record{{"fill", "x"}, {"pady", Record::array({4, 0})}});
        // Placed by fraction, the fill follows the track's width as the panel is resized.
        track->make<ui::Frame>(Record{{"fg_color", expense_bar_color(rank)}, {"corner_radius", 4}, {"height", 8}})
            ->place(Record{{"x", 0}, {"y", 0}, {"relheight", 1}, {"relwidth", expense_bar_fraction(sum, total)}});
        // The parties come as one flat list for all categories, so each bar picks its own by
        // comparing category names. A party whose category has no bar is not drawn.
        for (const Record& p : parties)
            if (text_of(member(p, "category")) == name) recipient_line(look, row, p);
        ++rank;
    }
}

}  // namespace varokan::app
