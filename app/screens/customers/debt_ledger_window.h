// The debt ledger window "Borc — <name>": what the customer owes now (or has paid ahead),
// the credit limit and every movement of the debt with the balance after it; a credit
// sale's receipt opens from its row. Its actions — a payment for everyone; the limit, the
// opening debt and the deletion of a payment for administrators — each end, when they
// change the account, by closing the window, refreshing the customers list and opening a
// new window, which reads everything again. The store checks the rights again.
//
// Window thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Label;
class Toplevel;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;

class DebtLedgerWindow {
  public:
    static constexpr int WIDTH = 860;
    static constexpr int HEIGHT = 560;
    // The ways a payment taken here went, as the choice dialog offers them.
    static constexpr const char* INTO_SAFE = "Nağd → seyfə";
    static constexpr const char* INTO_SHIFT = "Nağd → kassaya (növbə)";
    static constexpr const char* BY_CARD = "Kart";

    // Reads the customer and the ledger and opens the window; a failed read is told in the
    // box "Borc" and opens nothing. Returns at once.
    static std::shared_ptr<DebtLedgerWindow> open(AppContext& ctx, const Record& cust);
    // The window opened last while it is open (a change reopens it as a new object).
    static std::shared_ptr<DebtLedgerWindow> last_open();

    void set_limit();  // administrators: the credit limit
    void opening();    // administrators: the opening debt
    void pay();        // a debt payment into the safe, the user's shift or by card
    void del_pay();    // administrators: the selected payment or opening debt
    void open_sale();  // the selected credit sale's receipt

    // The window's parts; null once it has closed.
    ui::Toplevel* win = nullptr;
    ui::Label* balance_lbl = nullptr;
    ui::Label* limit_lbl = nullptr;
    ListTable* tree = nullptr;
    const Record& customer() const { return c_; }

  private:
    DebtLedgerWindow(AppContext& ctx, Record c, Record ledger);
    void build();
    void header(ui::Widget* card);
    void buttons(ui::Widget* card);
    void fill();
    // Closes this window, refreshes the list and opens the ledger anew.
    void reopen();
    void close();
    const Record* selected_entry() const;

    AppContext& ctx_;
    Record c_;
    Record ledger_;
    double debt_ = 0;
    std::map<std::string, Record> by_iid_;
    // The id the next payment is booked under: made when the window opened, so that a retry
    // of the same payment (a lost answer over the LAN) books it once.
    std::string pay_id_;
    std::shared_ptr<DebtLedgerWindow> self_;
};

// The limit as the entry starts with it: the stored amount in full ("1234567.89", "500",
// "150.5"), empty for no limit.
std::string limit_entry_text(const Record& limit);
// The ledger table's row of one entry.
TableRow ledger_table_row(const Record& entry);

}  // namespace varokan::app
