// The birthdays panel "Ad günləri": the customers whose birthday falls today, tomorrow, in
// the coming week or month, each with whether this birthday's greeting went out and what
// became of its coupon, the month's results of the greetings, and greeting one customer at
// a time: the row chosen, or the next one due in turn. Every greeting goes through
// `_bday_send`; the panel itself stores nothing and reads the store again after each one.
//
// Modal over the main window. Window thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Label;
class SegmentedButton;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;

class BirthdaysPanel {
  public:
    // The window opened last, while it is open (tests reach it through this).
    static std::weak_ptr<BirthdaysPanel> last;
    // Builds the window, fills it and returns at once; the window lives on by itself.
    static std::shared_ptr<BirthdaysPanel> open(AppContext& ctx);

    // Refills the table, the statistics line and the next-in-turn button.
    void fill();
    // Greets the first customer due (no question: none of them was greeted yet).
    void send_next();
    // Greets the customer of the table's focus row, asking first when this birthday's
    // greeting went out already; nothing without a focus row.
    void send_sel();
    void close();

    ui::Toplevel* win = nullptr;
    ui::SegmentedButton* period = nullptr;
    ui::Label* stats = nullptr;
    ListTable* tree = nullptr;
    ui::Button* next_button = nullptr;
    ui::Button* sel_button = nullptr;
    ui::Label* hint = nullptr;
    std::map<std::string, Record> rows;  // customer id → the row's entry

  private:
    explicit BirthdaysPanel(AppContext& ctx) : ctx_(ctx) {}
    void build();
    void header(ui::Widget* card);
    void buttons(ui::Widget* card);
    // After a greeting that went out, the panel shows the store as it is now.
    void greet(const Record& c);

    AppContext& ctx_;
    bool wa_ = false;  // WhatsApp sending on when the window opened: the texts follow it
    std::shared_ptr<BirthdaysPanel> self_;
};

// The period choices in their order, and the days ahead each one asks for.
const Texts& birthday_periods();
long birthday_period_days(const std::string& label);
// The table's columns.
ColumnDefs birthday_panel_columns();
// The row of a `birthday_rows` entry: date, name, phone, age, greeting date and coupon
// state; tagged `today` on the birthday itself.
TableRow birthday_panel_row(const Record& entry);
// "N müştəri  •  göndərilməli: D   |   bu ay: S təbrik, U kupon istifadə olunub, onların
// alışı M" of `month` (`bday_stats`).
std::string birthday_panel_stats(size_t shown, size_t due, const Record& month);

// Opens the birthdays panel.
void _birthdays_panel(AppContext& ctx);
// The older entry point of the settings card and the start: opens the birthdays panel;
// `force` changes nothing.
void _birthday_reminder(AppContext& ctx, bool force = false);

}  // namespace varokan::app
