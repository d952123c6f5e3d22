// The win-back panel "Müştəriləri geri qaytar": customers who have not come for a chosen
// period ("Gəlməyənlər") or who hold bonus ("Bonusu olanlar"), with their message state,
// the mode's statistics and the month's results; one message at a time to the next
// customer in turn or to the one selected, the list written to a spreadsheet or CSV file,
// and the message settings window. The period, own days and bonus minimum are kept in meta
// for the next opening.
//
// Opened from the customers screen and the dashboard, always on "Gəlməyənlər". Modal over
// the main window; every refill asks the store again. Window thread only.
#pragma once

#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Frame;
class Label;
class SegmentedButton;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;

class WinbackPanel {
  public:
    static constexpr int WIDTH = 1180, HEIGHT = 640, GRAB_MS = 120;
    // The window opened last, while it is open (tests reach it through this).
    static std::weak_ptr<WinbackPanel> last;
    // Opens the panel and returns at once.
    static std::shared_ptr<WinbackPanel> open(AppContext& ctx);

    // "lapsed" on "Gəlməyənlər", else "bonus".
    std::string kind() const;
    // The lapse period in days from the period choice and the own-days field.
    long days_val() const;
    // Shows the chosen mode's filter, builds its table and refills.
    void switch_mode();
    // Reloads the list, the two lines, who is in turn and the "Növbəti" button; stores the
    // period (and own days with "Başqa") or the bonus minimum in meta.
    void fill();
    // The focused row's customer, asking first when a message was already recorded.
    void send_sel();
    // The first customer in turn, without asking.
    void send_next();
    // The list shown to a spreadsheet or CSV file the user chooses.
    void export_list();
    void close();

    ui::Toplevel* win = nullptr;
    bool wa = false;  // WhatsApp sending was on at opening
    ui::SegmentedButton* tab = nullptr;
    ui::SegmentedButton* per_b = nullptr;
    ui::Label *per_l = nullptr, *own_l = nullptr, *minb_l = nullptr;
    ui::Entry *own = nullptr, *minb = nullptr;
    ui::Label *stats_l = nullptr, *res_l = nullptr, *hint = nullptr;
    ui::Frame* tbl = nullptr;
    ListTable* tree = nullptr;
    ui::Widget* frame = nullptr;  // the table's container
    ui::Button *nxt = nullptr, *sel_btn = nullptr;
    Record listed = Record::array();            // the store's list shown now
    std::unordered_map<std::string, size_t> rows;  // customer id -> its place in `listed`
    std::vector<size_t> due;                      // places still to be messaged, in list order
    // The record of customer `cid` in the list shown; null when it is not listed.
    const Record& listed_customer(const std::string& cid) const;

  private:
    explicit WinbackPanel(AppContext& ctx) : ctx_(ctx) {}
    void build();
    void header(ui::Widget* card);
    void filters(ui::Widget* card);
    void buttons(ui::Widget* card);
    void build_table(const ColumnDefs& cols);
    std::vector<TableRow> fill_lapsed();
    std::vector<TableRow> fill_bonus();
    void send(const Record& c);

    AppContext& ctx_;
    std::shared_ptr<WinbackPanel> self_;
};

// Opens the win-back panel (the customers screen's "🔔  Geri qaytar").
void _winback_panel(AppContext& ctx);

}  // namespace varokan::app
