// The front office on the restaurant window: the window of RsWindowTest with its own
// restaurant store on a temporary folder, a hall "Zal" with four tables, staff with known
// PIN codes (two waiters, a cashier and a manager) and four dishes in two categories, and a
// fake print spooler in place of the system's (its default printer "Xprinter"); with
// helpers to enter the layer, sign a staff member in by PIN through the store, open bills,
// play another terminal and read the database back.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/list_tables/table_tree.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/store/restoran_store.h"
#include "tests/app/fake_dialogs.h"
#include "tests/platform/fake_spooler.h"
#include "tests/restaurant/rs_window_fixture.h"

namespace varokan::restaurant {

class FoTest : public RsWindowTest {
  protected:
    // The PIN codes of the staff made at set-up.
    static constexpr const char* WAITER_PIN = "1111";   // "Nigar Əliyeva", waiter
    static constexpr const char* WAITER2_PIN = "2222";  // "Elvin Məmmədov", waiter
    static constexpr const char* CASHIER_PIN = "3333";  // "Rəşad Həsənov", cashier
    static constexpr const char* MANAGER_PIN = "4444";  // "Kamran Quliyev", manager

    void SetUp() override;

    fo::FrontOffice& fo() { return window->front_office(); }
    RestoranStore& rs() { return dynamic_cast<RestoranStore&>(*window->shop_store()); }
    testing::FakeDialogs& dialogs() {
        return dynamic_cast<testing::FakeDialogs&>(window->dialogs());
    }

    // The window's print spooler: it keeps every job the front office prints.
    testing::FakeSpooler spooler;

    // ----- Making the restaurant -----
    std::string add_hall(const std::string& name, int sort = 0);
    std::string add_table(const std::string& hall_id, const std::string& name, int sort = 0);
    // An active (or inactive) member of staff with `pin`; returns the id.
    std::string add_staff(const std::string& name, const std::string& role, const std::string& pin,
                          bool active = true);
    // A dish on the menu with its price, category and station; returns the product id.
    std::string add_dish(const std::string& name, double price, const std::string& category,
                         const std::string& station = "kitchen");
    // Switches a front-office rule ("rs_waiter_own", "rs_waiter_pay", "rs_tickets").
    void rule(const std::string& key, bool on);

    // ----- The layer -----
    // Enters the front office (from the back office, or from the login panel).
    void enter(bool from_login = false);
    // A good PIN as the PIN screen takes it: the store's staff record (with its session)
    // goes into `_fo_staff` and the store's actor becomes "fo:" + id. No screen is built.
    Record login(const std::string& pin);
    // Enters, signs in by `pin` and shows the floor.
    Record enter_as(const std::string& pin);

    // ----- The question dialog -----
    // Answers the next questions of the window's question dialog, one by one as each opens:
    // the text typed and confirmed, or none to close the question. Each is noted in `asked`.
    struct Asked {
        std::string title, mask;
        Texts labels;
    };
    void answer_questions(std::deque<std::optional<std::string>> answers);
    std::vector<Asked> asked;

    // ----- Bills -----
    // Opens (or finds) the bill of table `table_id` for the layer's staff member.
    std::string open_bill(const std::string& table_id, int guests = 1);
    // Adds a dish to bill `oid` as the layer's staff member on this terminal.
    std::string add_line(const std::string& oid, const std::string& product_id, double qty = 1);
    // Another terminal takes bill `oid` (forced when `force`, which needs a manager's PIN).
    Record lock_elsewhere(const std::string& oid, const std::string& term = "other-term",
                          const std::string& name = "Elvin · Bar", bool force = false,
                          const std::string& pin = MANAGER_PIN);
    // The state the order screen leaves while it shows bill `oid`: the bill's lock taken by
    // this terminal, `_fo_view` "order" and `_fo_oid` the bill (no screen is built).
    void hold_order(const std::string& oid);
    // Opens the front-office shift as `pin`'s staff member with `cash` counted.
    Record open_shift(const std::string& pin = CASHIER_PIN, double cash = 0);

    // ----- The list windows -----
    // The dialog window open over the main window, or null.
    ui::Toplevel* dialog();
    // The first list table inside `w`, or null.
    static app::ListTable* table_in(ui::Widget& w);
    // Each row of `t`: its id, then its values.
    static std::vector<Texts> rows_of(app::ListTable& t);

    // ----- Reading the database back -----
    void sql(const std::string& statement, const Params& params = {});
    Records rows(const std::string& statement, const Params& params = {});
    Record one(const std::string& statement, const Params& params = {});
    Record scalar(const std::string& statement, const Params& params = {});
    // The staff sessions the store holds open.
    int64_t count_sessions();

    std::string hall;                 // "Zal"
    std::vector<std::string> tables;  // "Masa 1" to "Masa 4"
    std::string waiter, waiter2, cashier, manager;  // staff ids
    std::string plov, kabab, cay, ayran;            // product ids
};

}  // namespace varokan::restaurant
