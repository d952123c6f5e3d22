// Correcting and deleting the rows of a supplier's payments window. A separate payment is
// corrected in the payment edit dialog or deleted with its safe move; the amount paid with
// a goods receipt is retyped in a one-line prompt, or set to 0 when "deleted" (the receipt
// stays). After a change the window's `after_change` refills it and the suppliers list.
// The store writes its own audit rows; a deleted separate payment gets the window's row too.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

#include "store/record.h"

namespace varokan::app {

class AppContext;
class ListTable;

class PaymentCorrections {
  public:
    static constexpr const char* WARN_TITLE = "Ödəniş";

    // The window's table now; null once the window has closed.
    using TableNow = std::function<ListTable*()>;

    // `sup` is the supplier read when the window opened (its name goes into audit rows).
    PaymentCorrections(AppContext& ctx, TableNow table, Record sup,
                       std::function<void()> after_change);

    // The row acted on: the first selected one, else the focused one; "" for none.
    std::string chosen() const;
    // Corrects the chosen row.
    void edit();
    // Deletes the chosen row's payment after a question.
    void remove();

  private:
    // The cells of the row `iid` as shown: Tarix, Məbləğ, Növ, Mənbə, Qeyd, İstifadəçi.
    Texts cells(const std::string& iid) const;
    void edit_receipt(const std::string& iid);
    // The store's refusal of a receipt's new paid amount shown, or the window refilled.
    void set_paid(const std::string& rid, double amount);

    AppContext& ctx_;
    TableNow table_;
    Record sup_;
    std::function<void()> after_change_;
};

}  // namespace varokan::app
