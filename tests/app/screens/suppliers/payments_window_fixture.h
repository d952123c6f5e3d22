// The payments window tests: a supplier's window opened over the suppliers test window,
// with readers of its table, footer and the rows the store holds.
#pragma once

#include <memory>
#include <string>

#include "app/list_tables/table_tree.h"
#include "app/screens/suppliers/payment_edit_dialog.h"
#include "app/screens/suppliers/supplier_payments_window.h"
#include "app/screens/suppliers/supplier_windows.h"
#include "tests/app/screens/suppliers/suppliers_fixture.h"
#include "ui/label.h"

namespace varokan::app::suppliers_test {

class PaymentsWindowTest : public SuppliersTest {
  protected:
    void SetUp() override {
        SuppliersTest::SetUp();
        alfa = supplier("Alfa MMC");
    }
    void TearDown() override {
        if (auto d = PaymentEditDialog::open_now()) d->close();
        if (auto w = SupplierPaymentsWindow::open_now()) w->close();
        loop::settle();
        SuppliersTest::TearDown();
    }
    // The window of `sid` as the suppliers screen opens it; null when none opened.
    std::shared_ptr<SupplierPaymentsWindow> open_window(const std::string& sid) {
        _supplier_payments_window(*window, sid);
        loop::settle();
        return SupplierPaymentsWindow::open_now();
    }
    static Texts rows(SupplierPaymentsWindow& w) { return w.tree->items(); }
    static Texts cells(SupplierPaymentsWindow& w, const std::string& iid) {
        return w.tree->values(iid);
    }
    static std::string footer(SupplierPaymentsWindow& w) { return text_of(w.footer->cget("text")); }
    // Sets a stored timestamp, so that the order of rows is known.
    void stamp(const char* table, const std::string& id, const std::string& at) {
        db().conn().run(std::string("UPDATE ") + table + " SET created_at = ? WHERE id = ?",
                        {at, id});
    }
    // The audit rows written since `from` (a count of rows before), as "action|details".
    Texts audit_since(int64_t from) {
        Texts out;
        for (const Record& r : db().conn().query(
                 "SELECT action, details FROM audit_log ORDER BY rowid LIMIT -1 OFFSET ?", {from}))
            out.push_back(text_of(r["action"]) + "|" + text_of(r["details"]));
        return out;
    }
    int64_t audit_count() {
        return db().conn().scalar("SELECT COUNT(*) FROM audit_log").get<int64_t>();
    }
    Record stored_payment(const std::string& pid) {
        return db().conn().query_one("SELECT * FROM supplier_payments WHERE id = ?", {pid});
    }
    Record safe_move_of(const std::string& pid) {
        return db().conn().query_one("SELECT * FROM safe_moves WHERE ref = ? AND kind = 'supplier'",
                                     {pid});
    }
    double receipt_paid(const std::string& rid) {
        return number_of(db().conn().scalar("SELECT paid FROM receipts WHERE id = ?", {rid}));
    }
    double safe_now() { return number_of(store().safe_balance(nullptr)); }
    // Two clicks of the left button at `y` in the table.
    static void double_click(SupplierPaymentsWindow& w, int y) {
        for (int i = 0; i < 2; ++i)
            for (const char* kind : {"<ButtonPress-1>", "<ButtonRelease-1>"})
                ui::Tk::get().call({"event", "generate", w.tree->path(), kind, "-x", 40, "-y", y});
        loop::settle();
    }

    std::string alfa;
};

}  // namespace varokan::app::suppliers_test
