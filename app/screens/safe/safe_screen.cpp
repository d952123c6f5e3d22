/*
 * Lays the safe page out in five grid rows (heading, pending shifts, period bar, tiles, table) and
 * fills them from the store. After the build, data comes in through `_safe_refresh`: it turns the
 * chosen period into bounds, asks the store for one report and hands that same report to the
 * headline, the tiles and the table, while the pending shifts come from a second query. The report
 * and its period name are kept, so a printout repeats what the screen shows and not a newer state.
 * The refresh reads and writes widgets of several rows, so `build` may run it only after they have
 * been made.
 */
#include "app/screens/safe/safe_screen.h"

#include <vector>

#include "app/dialogs/dialogs_service.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/stat_tiles.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/safe/safe_statement.h"
#include "store/clock.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/segmented_button.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

// Shifts of the pending list shown at most.
constexpr size_t PENDING_SHOWN = 5;
// Chosen before the first refresh, so it also decides the first statement: `expense_range` is
// given this very text.
const char* const START_PERIOD = "Bu ay";

std::string table_time(const std::string& at) {
    return stored_time_part(at, 9, 10) + "." + stored_time_part(at, 6, 7) + "." + stored_time_part(at, 1, 4) + " " + stored_time_part(at, 12, 16);
}

// Empties `w` but keeps the widget itself and its place in the grid. The pointers are copied out
// first, because destroying a child may change the list of children while it is being walked.
void clear(ui::Widget* w) {
    std::vector<ui::Widget*> old;
    for (const auto& child : w->children()) old.push_back(child.get());
    for (ui::Widget* c : old) c->destroy();
}

// An absent day becomes "", which `_safe_refresh` then reads as no bound on that side.
std::string day_iso(const std::optional<long>& day) {
    return day ? day_start_iso(day_of_number(*day)) : std::string();
}

}  // namespace

// `expense_from_safe` may be empty; `_safe_expense` tests it before the call.
SafeScreen::SafeScreen(AppContext& ctx, ExpenseFromSafe expense_from_safe)
    : Screen(ctx), expense_from_safe_(std::move(expense_from_safe)) {}

void SafeScreen::build(ui::Widget* parent) {
    auto* page = parent->make<ui::Frame>(TRANSPARENT);
    page->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 20}, {"pady", 16}});
    page->columnconfigure(0, Record{{"weight", 1}});
    // The table's row alone has weight, so it takes the spare height and the rows above keep the
    // height of their contents.
    page->rowconfigure(4, Record{{"weight", 1}});
    build_head(page);
    // Takes no height while it is empty; the box of pending shifts gives it its own.
    safe_pending = page->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 1}});
    safe_pending->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "ew"}});
    build_period_bar(page);
    safe_sum = page->make<ui::Frame>(TRANSPARENT);
    safe_sum->grid(Record{{"row", 3}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 10})}});
    build_table(page);
    // Comes last because it needs the balance label, the period choice, both refillable frames and
    // the table.
    _safe_refresh();
}

// The balance label starts empty and gets its text from `_safe_refresh`. The buttons are packed
// from the right, so the first one made stands outermost: on screen the order from the left is
// expense, money in, money out.
void SafeScreen::build_head(ui::Widget* page) {
    Look& look = ctx_.look();
    auto* head = page->make<ui::Frame>(TRANSPARENT);
    head->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 10})}});
    head->make<ui::Label>(Record{{"text", "🔐  Seyf"}, {"font", font_spec(22, true)}, {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    safe_bal_lbl = head->make<ui::Label>(Record{{"text", ""}, {"font", font_spec(22, true)}, {"text_color", COLOR_EMERALD}});
    safe_bal_lbl->pack(Record{{"side", "left"}, {"padx", 20}});
    head->make<ui::Button>(Record{{"text", "−  Pul götür"}, {"width", 140}, {"height", 40}, {"font", font_spec(13, true)},
                                  {"fg_color", COLOR_RED}, {"hover_color", "#dc2626"}},
                           [this] { _safe_move("out"); })
        ->pack(Record{{"side", "right"}});
    head->make<ui::Button>(Record{{"text", "＋  Mədaxil"}, {"width", 140}, {"height", 40}, {"font", font_spec(13, true)},
                                  {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}},
                           [this] { _safe_move("in"); })
        ->pack(Record{{"side", "right"}, {"padx", 8}});
    head->make<ui::Button>(Record{{"text", "💸  Xərc seyfdən"}, {"width", 150}, {"height", 40}, {"font", font_spec(13)},
                                  {"fg_color", look._card()}, {"hover_color", look._border()},
                                  {"text_color", look._text()}, {"border_width", 1}, {"border_color", look._border()}},
                           [this] { _safe_expense(); })
        ->pack(Record{{"side", "right"}});
}

void SafeScreen::build_period_bar(ui::Widget* page) {
    Look& look = ctx_.look();
    auto* bar = page->make<ui::Frame>(TRANSPARENT);
    bar->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({10, 10})}});
    safe_period = bar->make<ui::SegmentedButton>(Record{{"values", EXPENSE_PERIODS()}, {"height", 34}},
                                                 [this](const std::string&) { _safe_refresh(); });
    // `period_bounds` reads this choice, so it has to be set before the refresh that ends `build`.
    safe_period->set(START_PERIOD);
    safe_period->pack(Record{{"side", "left"}});
    // The look shared by the print and delete buttons; each takes a copy and adds its text and
    // width, and delete also replaces the text colour.
    const Record plain{{"height", 34}, {"fg_color", look._card()}, {"hover_color", look._border()},
                       {"text_color", look._text()}};
    Record print = plain;
    print["text"] = "🖨  Çap";
    print["width"] = 90;
    bar->make<ui::Button>(print, [this] { _safe_print(); })->pack(Record{{"side", "right"}});
    // Decided once per build: deleting a movement is an administrator's.
    if (ctx_._is_admin()) {
        Record del = plain;
        del["text"] = "🗑  Yazını sil";
        del["width"] = 120;
        del["text_color"] = COLOR_RED;
        delete_btn = bar->make<ui::Button>(del, [this] { _safe_delete_selected(); });
        delete_btn->pack(Record{{"side", "right"}, {"padx", 8}});
    }
}

void SafeScreen::build_table(ui::Widget* page) {
    auto* card = page->make<ui::Frame>(Record{{"fg_color", ctx_.look()._card()}, {"corner_radius", 12}});
    card->grid(Record{{"row", 4}, {"column", 0}, {"sticky", "nsew"}});
    // The order of these columns is the order of the cells `fill_table` puts into a row; a column
    // added or moved here has to be matched there.
    const ColumnDefs cols = {{"t", "Tarix", 130, "w", false},    {"k", "Növ", 130, "w", false},
                             {"n", "Qeyd", 320, "w", true},      {"i", "Mədaxil", 100, "e", false},
                             {"o", "Məxaric", 100, "e", false},  {"b", "Qalıq", 110, "e", false},
                             {"u", "Kim", 120, "w", false}};
    auto [holder, tree] = ctx_.tables()._fast_table(card, cols);
    holder->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 8}, {"pady", 8}});
    // Colours the rows that `fill_table` tags "in", which are the movements that brought money in.
    tree->call("tag", {"configure", "in", "-foreground", COLOR_EMERALD});
    safe_tree = tree;
}

// Today's date is taken anew on each call, so a period such as "Bu ay" follows the calendar while
// the screen stays open.
std::pair<std::string, std::string> SafeScreen::period_bounds() const {
    const DayRange range = expense_range(safe_period->get(), day_number(local_today()));
    return {day_iso(range.start), day_iso(range.end)};
}

void SafeScreen::_safe_refresh() {
    // A refresh may be asked for when there is no table to fill, for example by the expense form's
    // callback after the page has gone. It then returns before the store is asked, and the report
    // kept for printing stays as it was.
    if (!safe_tree || !ui::window_exists(safe_tree->path())) return;
    const auto [start, end] = period_bounds();
    // The store is told of a missing bound by a null record, not by an empty text.
    const Record report = ctx_.shop_store()->safe_report(start.empty() ? Record() : Record(start),
                                                         end.empty() ? Record() : Record(end));
    // The report and the period name are stored together, so `_safe_print` cannot pair one
    // period's figures with another's name after the choice has changed.
    _safe_last_report = report;
    _safe_last_period = safe_period->get();
    // The headline shows the balance at this moment, whatever period is chosen; the period's own
    // end is the "closing" tile. Zero still counts as green, and red begins below zero.
    const double now = number_of(member(report, "balance_now"));
    safe_bal_lbl->configure(Record{{"text", "Seyfdə:  " + fmt_money(now)},
                                   {"text_color", now >= 0 ? COLOR_EMERALD : COLOR_RED}});
    fill_tiles(report);
    fill_table(report);
    fill_pending();
}

void SafeScreen::fill_tiles(const Record& report) {
    // The tiles are made anew on each refresh, so the old ones must go first or they would pile up
    // in the same cells.
    clear(safe_sum);
    // The shared `uniform` group keeps the four columns equally wide however long their figures
    // are.
    for (int c = 0; c < 4; ++c) safe_sum->columnconfigure(c, Record{{"weight", 1}, {"uniform", "safe"}});
    Look& look = ctx_.look();
    auto money_of = [&](const char* key) { return fmt_money(member(report, key)); };
    _mini_stat(look, safe_sum, 0, "Dövrün əvvəli", money_of("opening"));
    _mini_stat(look, safe_sum, 1, "＋  Mədaxil", money_of("in"), COLOR_EMERALD);
    _mini_stat(look, safe_sum, 2, "−  Məxaric", money_of("out"), COLOR_RED);
    _mini_stat(look, safe_sum, 3, "Dövrün sonu", money_of("closing"), COLOR_BLUE);
}

// Turns the report's rows into table rows, walking them backwards. The balance after each movement
// comes from the store with the row, so reversing the order needs no new sums.
void SafeScreen::fill_table(const Record& report) {
    const Record& rows = member(report, "rows");
    std::vector<TableRow> out;
    out.reserve(rows.size());
    // Newest first.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const Record& m = *it;
        // The sign decides the column, and the amount is written there as it is stored. A movement
        // with sign -1 and amount 50 leaves "Mədaxil" empty and shows 50 under "Məxaric"; a sign
        // of zero would go there too.
        const bool in = number_of(member(m, "sign")) > 0;
        const std::string amount = fmt_money(member(m, "amount"));
        // The movement's id becomes the row's id, which `_safe_delete_selected` later gets from
        // the selection and passes to the store.
        out.push_back(TableRow{text_of(m["id"]),
                               Record::array({table_time(text_of(member(m, "created_at"))),
                                              text_of(member(m, "kind_name")), text_of(member(m, "note")),
                                              in ? amount : "", in ? "" : amount, fmt_money(member(m, "balance")),
                                              text_of(member(m, "user"))}),
                               in ? Texts{"in"} : Texts{}});
    }
    TableKit::_tree_fill(*safe_tree, out);
}

void SafeScreen::fill_pending() {
    // Emptied before the query's answer is looked at, so the amber box disappears once no shift is
    // pending.
    clear(safe_pending);
    const Record shifts = ctx_.shop_store()->shifts_not_in_safe();
    if (!shifts.is_array() || shifts.empty()) return;
    Look& look = ctx_.look();
    auto* box = safe_pending->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12},
                                                     {"border_width", 1}, {"border_color", COLOR_AMBER}});
    box->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 6})}});
    box->make<ui::Label>(Record{{"text", "⚠  Seyfə yazılmamış bağlı növbələr (son 14 gün):"},
                                {"font", font_spec(12, true)}, {"text_color", COLOR_AMBER}})
        ->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", Record::array({8, 4})}});
    // Takes the first shifts in the order the store gives them. With eight pending, five are
    // listed and the other three are not mentioned.
    for (size_t i = 0; i < shifts.size() && i < PENDING_SHOWN; ++i) {
        const Record sh = shifts[i];
        const std::string closed = text_of(member(sh, "closed_at"));
        auto* line = box->make<ui::Frame>(TRANSPARENT);
        line->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", 2}});
        line->make<ui::Label>(
                Record{{"text", text_of(member(sh, "full_name")) + "  •  " + stored_time_part(closed, 9, 10) + "." +
                                    stored_time_part(closed, 6, 7) + " " + stored_time_part(closed, 12, 16) + "  •  sayılan nağd " +
                                    fmt_money(number_of(member(sh, "counted_cash"), 0.0))},
                       {"font", font_spec(12)}, {"text_color", look._text()}})
            ->pack(Record{{"side", "left"}});
        // The button's action holds its own copy of the shift, because `shifts` is gone when this
        // method returns, long before a click.
        line->make<ui::Button>(Record{{"text", "Seyfə yaz"}, {"width", 100}, {"height", 26},
                                      {"fg_color", COLOR_EMERALD}, {"hover_color", COLOR_EMERALD_HOVER}},
                               [this, sh] { _safe_from_shift(sh); })
            ->pack(Record{{"side", "right"}});
    }
    // An empty strip that keeps the last line off the box's lower border.
    box->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 6}})
        ->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 4})}});
}

// The form gets the refresh as its `saved` callback, so the page reloads when an expense has been
// recorded and not when the form opens. Where no form was given, an information box is shown
// instead.
void SafeScreen::_safe_expense() {
    if (expense_from_safe_) expense_from_safe_([this] { _safe_refresh(); });
    else ctx_.dialogs().info("Xərc seyfdən", "Xərc forması bu proqramda hələ qoşulmayıb.");
}

}  // namespace varokan::app
