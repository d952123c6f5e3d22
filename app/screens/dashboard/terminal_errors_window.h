// The window of one till's failed offline operations, on the server computer: what the till
// keeps in its outbox because this server refused it, with the time the till queued each,
// its kind, the sale's amount, the number of tries and the server's reason, so that the
// administrator can see what has not arrived and why. Opened from the dashboard's computers
// panel and from the terminal strip with the till's record as that line or chip was drawn;
// it shows that record and is never refreshed.
//
// The rows are worked out by `term_error_rows` from the record alone, apart from the widgets.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/kits/held_window.h"
#include "app/kits/open_now.h"
#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::ui {
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;

// The kind of a queued operation by its store operation name ("add_sale" is "Satış"); a name
// outside the table (a restaurant terminal's own) is itself.
std::string term_error_kind(const std::string& name);
// The till's queuing time "dd.mm HH:MM" as written in the text (a day alone gives 00:00);
// a text that is no date and time, the empty text included, stays as it is.
std::string term_error_time(const std::string& created_at);
// The table's columns: time, kind, amount, tries, reason.
const ColumnDefs& term_error_columns();
// One red row per failed operation, in the till's order, ids "0", "1", ...; an entry that is
// no record shows as an empty one.
std::vector<TableRow> term_error_rows(const Record& errors);

class TermErrorsWindow : public std::enable_shared_from_this<TermErrorsWindow>,
                         public OpenNow<TermErrorsWindow> {
  public:
    static constexpr int WIDTH = 760;
    static constexpr int HEIGHT = 420;

    // Opens a new window over the main window for the till record `t` and returns at once.
    static std::shared_ptr<TermErrorsWindow> _term_errors(AppContext& ctx, const Record& t);

    void close();

    ui::Toplevel* win = nullptr;
    ListTable* table = nullptr;

  private:
    explicit TermErrorsWindow(AppContext& ctx) : ctx_(ctx) {}
    void build(const Record& t);

    AppContext& ctx_;
    HeldWindow held_;
};

// The window's title for a till named `name`.
std::string term_errors_title(const std::string& name);

}  // namespace varokan::app
