// The window of a till's failed offline operations: its rows from the till record and its
// drawing.
#include "app/screens/dashboard/terminal_errors_window.h"

#include <cstdint>
#include <map>

#include "app/app_context.h"
#include "app/dialogs/dialog_kit.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/font_spec.h"
#include "app/screens/product_groups/dialog_open.h"
#include "store/clock.h"
#include "store/money.h"
#include "store/text_fold.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

// Turns a till's record into a table of refused operations and shows it in a window of its own.
// The free functions work on records and text alone: they word the kind, time and amount, and
// term_error_rows joins these into rows. The static opener creates the object and calls build,
// which opens the window through the held window, adds the heading and explanation, fills the
// table and only then sizes the window and asks for the grab.
constexpr int GRAB_MS = 120;
constexpr int SIDE = 16;
constexpr int EXPLAIN_WRAP = 620;
// A till cuts its reasons to this length; a longer one from elsewhere is cut the same way.
constexpr size_t REASON_CHARS = 300;
const char* const EXPLAIN =
    "Kassa bunları hər dəfə yenidən göndərməyə çalışır və silmir — məlumat itmir. Səbəb aradan "
    "qalxanda (məs. silinmiş müştəri / növbə) özü yazılacaq. Davam edərsə, proqramçıya bu "
    "siyahının şəklini göndərin.";

// The amount of a queued sale; an operation without one (or with anything but a number)
// shows the dash.
std::string term_error_amount(const Record& total) {
    return total.is_number() ? fmt_money(total.get<double>()) : "—";
}

// The till's queuing time; a till of an earlier build sends it as "at".
std::string queued_at(const Record& e) {
    // Null is what decides: a created_at holding an empty text is used as it stands, and "at" is
    // not looked at.
    const Record& created = member(e, "created_at");
    return text_of(created.is_null() ? member(e, "at") : created);
}

}  // namespace

std::string term_error_kind(const std::string& name) {
    static const std::map<std::string, std::string> kinds = {
        {"add_sale", "Satış"},           {"open_shift", "Növbə açılışı"},
        {"close_shift", "Növbə bağlanışı"}, {"refund_sale", "Qaytarma"},
        {"partial_return", "Qismən qaytarma"}, {"audit", "Jurnal"},
    };
    const auto it = kinds.find(name);
    return it == kinds.end() ? name : it->second;
}

std::string term_error_time(const std::string& created_at) {
    // The year is dropped: 14:07 on the third of May reads 03.05 14:07.
    const std::optional<WallTime> t = read_wall_time(created_at);
    return t ? dm_hm_text(*t) : created_at;
}

const ColumnDefs& term_error_columns() {
    // Rows carry their cells without keys, in this order, so a column added or moved here needs
    // the same change in term_error_rows.
    static const ColumnDefs columns = {
        {"t", "Vaxt", 120, "w", false},  {"k", "Növ", 120, "w", false},
        {"s", "Məbləğ", 90, "e", false}, {"n", "Cəhd", 50, "e", false},
        {"e", "Səbəb", 320, "w", true},
    };
    return columns;
}

std::vector<TableRow> term_error_rows(const Record& errors) {
    std::vector<TableRow> rows;
    if (!errors.is_array()) return rows;
    for (const Record& e : errors) {
        // The cast drops a fraction, so a count sent as 3.0 is shown as 3.
        const int64_t tries = static_cast<int64_t>(number_of(member(e, "tries")));
        // The id is the number of rows already there. As no entry is skipped, it is also the
        // entry's index in the till's list.
        rows.push_back(TableRow{std::to_string(rows.size()),
                                Record::array({term_error_time(queued_at(e)),
                                               term_error_kind(field(e, "name")),
                                               term_error_amount(member(e, "total")), tries,
                                               cut_chars(field(e, "error"), REASON_CHARS)}),
                                {"red"}});
    }
    return rows;
}

std::string term_errors_title(const std::string& name) { return name + " — göndərilməyənlər"; }

std::shared_ptr<TermErrorsWindow> TermErrorsWindow::_term_errors(AppContext& ctx, const Record& t) {
    // Uses new directly because the constructor is private and std::make_shared could not reach
    // it.
    std::shared_ptr<TermErrorsWindow> w(new TermErrorsWindow(ctx));
    last_ = w;
    // Runs only once a shared_ptr owns the object: build calls shared_from_this, which would throw
    // std::bad_weak_ptr if this work were moved into the constructor.
    w->build(t);
    return w;
}

void TermErrorsWindow::build(const Record& t) {
    Look& look = ctx_.look();
    const std::string name = field(t, "name");
    // The callback sets both public pointers back to null, so that code looking at them afterwards
    // does not find widgets that are gone. The shared_ptr passed along refers to this same object.
    win = held_.open(ctx_, term_errors_title(name), shared_from_this(), [this] {
        win = nullptr;
        table = nullptr;
    });
    auto* card = win->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 14}});
    card->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", 10}});
    auto* head = card->make<ui::Label>(
        Record{{"text", "⚠  " + name + ": serverə yazıla bilməyən oflayn əməliyyatlar"},
               {"font", font_spec(15, true)},
               {"text_color", COLOR_RED}});
    head->pack(Record{{"anchor", "w"}, {"padx", Record::array({SIDE, 0})}, {"pady", Record::array({14, 2})}});
    auto* explain = card->make<ui::Label>(Record{{"text", EXPLAIN},
                                                 {"font", font_spec(11)},
                                                 {"text_color", look._muted()},
                                                 {"wraplength", EXPLAIN_WRAP},
                                                 {"justify", "left"}});
    explain->pack(Record{{"anchor", "w"}, {"padx", Record::array({SIDE, 0})}, {"pady", Record::array({0, 8})}});
    // Gives two widgets: the outer frame, which is packed here, and the table itself, which is
    // kept in the public pointer and filled below.
    auto [frame, tree] = ctx_.tables()._fast_table(card, term_error_columns());
    table = tree;
    frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", SIDE}, {"pady", Record::array({0, 14})}});
    // A record whose errors are not a list gives no rows, so the window still opens, with an empty
    // table.
    TableKit::_tree_fill(*tree, term_error_rows(member(t, "errors")));
    DialogKit::_center_dialog(win, WIDTH, HEIGHT);
    // The grab is put off by GRAB_MS because Tk refuses one on a window that is not yet viewable.
    grab_later(win, GRAB_MS);
}

void TermErrorsWindow::close() { held_.close(); }

}  // namespace varokan::app
