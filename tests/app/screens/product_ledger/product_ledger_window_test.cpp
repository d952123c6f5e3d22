// The movement ledger window in the retail window over a product with a receipt, a sale,
// a full refund, a partial return and a stock document: the rows against the store's
// ledger, newest first with their tags, the summary, the explanation of a negative stock,
// closing, and a store that cannot give the ledger.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/screens/product_ledger/product_ledger_window.h"
#include "tests/app/screens/inventory/stock_windows_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/label.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app::stock_test {
namespace {

// Gives each test a product whose history runs 4 in, 3 out, 3 back, 2 out, then a return of 1 of
// those 2, and a write-off of 4. The balance after each step is 4, 1, 4, 2, 3 and finally -1. The
// tests below count on these numbers.
class LedgerWindowTest : public StockWindowsTest {
  protected:
    void SetUp() override {
        StockWindowsTest::SetUp();
        // The first number is the opening stock. At 0 the documents explain the whole stock, so
        // the summary carries no opening balance.
        milk = add("Süd 1L", 0, 0);
        // `sell` books its sales on this shift, so it has to exist first.
        varokan::testing::insert_shift(db(), "s1");
        // The receipt is written straight into the tables, which leaves the product's stock alone;
        // the update below brings it to 4 by hand.
        db().conn().run("INSERT INTO receipts(id, created_at, supplier, invoice_no, status) VALUES "
                        "('r1', '2026-01-02T09:00:00', 'Bakı Süd', 'Q-7', 'completed')");
        db().conn().run("INSERT INTO receipt_items(receipt_id, product_id, name, quantity) VALUES ('r1', ?, 'x', 4)",
                        {milk});
        db().conn().run("UPDATE products SET stock = 4 WHERE id = ?", {milk});
        // The stock was changed behind the store's back, so its product list is read again before
        // the first sale.
        db().reload_products();
        // Sold and then refunded whole: 4 goes to 1 and back to 4.
        const Record first = sell(3, "2026-01-03T10:00:00");
        ASSERT_TRUE(db().refund_sale(first["id"], "Administrator", "", nullptr, "2026-01-03T11:00:00"));
        const Record second = sell(2, "2026-01-04T10:00:00");
        // The map goes from the line's place in the sale to the quantity returned, here 1 of the 2
        // sold. The ledger shows this as two movements at the same minute: all 2 come back
        // (balance 4) and 1 is sold again (balance 3).
        ASSERT_TRUE(db().partial_return(second["id"], {{"0", 1}}, "Administrator", "", "Leyla", nullptr, nullptr,
                                        nullptr, "2026-01-04T12:00:00")
                        .is_array());
        db().conn().run("INSERT INTO stock_docs(id, kind, doc_no, created_at, status) VALUES "
                        "('d1', 'writeoff', '5', '2026-01-05T09:00:00', 'completed')");
        db().conn().run("INSERT INTO stock_doc_items(doc_id, product_id, name, quantity, delta) VALUES "
                        "('d1', ?, 'x', 4, -4)",
                        {milk});
        // Follows the write-off's delta of -4 by hand, taking the stock from 3 to -1. Without it
        // the stock and the documents would disagree, and the difference would show as an opening
        // balance.
        db().conn().run("UPDATE products SET stock = stock - 4 WHERE id = ?", {milk});
        db().reload_products();
    }
    // Sells `milk` on one line at 2.0 each, with the line's net equal to the sale's total. The
    // seller and the terminal given here come back joined in the ledger as "Leyla · Kassa 2".
    Record sell(double qty, const std::string& at) {
        return db().add_sale(Record::array({{{"product_id", milk}, {"name", "Süd 1L"}, {"price", 2.0},
                                             {"quantity", qty}, {"net", 2.0 * qty}}}),
                             2.0 * qty, "Nəğd", "Leyla", "kassir1", "s1", Record{{"terminal", "Kassa 2"}}, nullptr,
                             at);
    }
    // Settles the event loop before returning, so the rows can be read at once. The result may be
    // null when the window did not open.
    std::shared_ptr<ProductLedgerWindow> open() {
        auto w = ProductLedgerWindow::_product_ledger_window(*window, milk, "Süd 1L");
        loop::settle();
        return w;
    }
    // The id `add` gave; `sell` and `open` use it, so it is set before either is called.
    std::string milk;
};

TEST_F(LedgerWindowTest, RowsNewestFirstWithBalancesAndTheNegativeStockExplained) {
    const Record ledger = db().product_ledger(milk);
    auto w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->win->title(), "Süd 1L — malın hərəkəti");
    const Texts ids = w->tree->items();
    // The window must show as many rows as the store gave, and the fixture's history makes seven:
    // the partial return counts twice.
    ASSERT_EQ(ids.size(), ledger["rows"].size());
    ASSERT_EQ(ids.size(), 7u);
    const std::vector<Texts> want = {
        {"05.01.2026 09:00", "Silinmə aktı № 5", "", "", "4", "-1"},
        {"04.01.2026 12:00", "Satış", "Leyla · Kassa 2", "", "1", "3"},
        {"04.01.2026 12:00", "Qaytarma (çek)", "Leyla · Kassa 2", "2", "", "4"},
        {"04.01.2026 10:00", "Satış", "Leyla · Kassa 2", "", "2", "2"},
        {"03.01.2026 11:00", "Qaytarma (çek)", "Leyla · Kassa 2", "3", "", "4"},
        {"03.01.2026 10:00", "Satış", "Leyla · Kassa 2", "", "3", "1"},
        {"02.01.2026 09:00", "Mal qəbulu № Q-7", "Bakı Süd", "4", "", "4"},
    };
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(w->tree->values(ids[i]), want[i]) << i;
    // Rows are addressed by their shown place: "0" is the write-off that ended at -1, "2" the
    // return that brought 2 in.
    EXPECT_EQ(ui::split_list(w->tree->call("item", {"0", "-tags"})).front(), "neg");
    EXPECT_EQ(ui::split_list(w->tree->call("item", {"2", "-tags"})).front(), "in");
    // In is 4 + 3 + 2 = 9 and out is 3 + 2 + 1 + 4 = 10. Their difference is the whole stock of
    // -1, so no opening balance follows.
    EXPECT_EQ(text_of(w->summary->cget("text")), "Gəlib: 9   ·   Çıxıb: 10   ·   İndiki qalıq: -1");
    ASSERT_NE(w->explanation, nullptr);
    // Only the write-off took the balance below zero, so it is the one named.
    EXPECT_NE(text_of(w->explanation->cget("text")).find("05.01.2026 tarixində «Silinmə aktı № 5» ilə"),
              std::string::npos);
    // The key goes to the table, not to the window itself, so closing must work from there too.
    ui::Tk::get().call({"event", "generate", w->tree->path(), "<Escape>"});
    loop::settle();
    EXPECT_EQ(ProductLedgerWindow::open_now(), nullptr);
}

TEST_F(LedgerWindowTest, AProductWithoutDocumentsShowsItsStockOnOneRow) {
    // A stock of 5 with no document behind it has to appear as opening balance.
    const std::string pid = add("Duz", 5, 0);
    auto w = ProductLedgerWindow::_product_ledger_window(*window, pid, "Duz");
    loop::settle();
    EXPECT_EQ(w->tree->values("0"), (Texts{"", "Bu mal üzrə sənəd yoxdur", "", "", "", "5"}));
    EXPECT_EQ(text_of(w->summary->cget("text")),
              "Gəlib: 0   ·   Çıxıb: 0   ·   İndiki qalıq: 5   ·   Başlanğıc qalıq (sənədsiz / idxal): 5");
    // A stock that is not negative gets no explanation label at all.
    EXPECT_EQ(w->explanation, nullptr);
    w->close();
    loop::settle();
    EXPECT_EQ(ProductLedgerWindow::open_now(), nullptr);
}

// Two kefir imported without a document, a receipt of 10, a sale of 2 kefir with a bread of
// which the kefir come back the next day (a partial return), a write-off of 1 and a sale of 4:
// balances 12, 10, 12, 11 and 7, the start of 2 shown, the last balance the stock in the file.
TEST_F(LedgerWindowTest, AWorkedMonthWithAPartialReturn) {
    // The 2 here are the opening balance that the summary must find again at the end.
    const std::string kefir = add("Kefir", 2, 0);
    const std::string bread = add("Çörək", 5, 0);
    db().conn().run("INSERT INTO receipts(id, created_at, supplier, status) VALUES "
                    "('r9', '2026-01-10T09:00:00', 'Bakı Süd', 'completed')");
    db().conn().run("INSERT INTO receipt_items(receipt_id, product_id, name, quantity) VALUES ('r9', ?, 'x', 10)",
                    {kefir});
    db().conn().run("UPDATE products SET stock = stock + 10 WHERE id = ?", {kefir});
    db().reload_products();
    // Unlike `sell`, takes the lines ready made, so one sale can hold two products; the total must
    // match their nets.
    auto sale_of = [&](const Record& lines, double total, const std::string& at) {
        return db().add_sale(lines, total, "Nəğd", "Leyla", "kassir1", "s1", Record{{"terminal", "Kassa 2"}}, nullptr,
                             at);
    };
    // The kefir is the first line, which makes it line "0" in the return below.
    const Record mixed = sale_of(Record::array({{{"product_id", kefir}, {"name", "Kefir"}, {"price", 2.5},
                                                 {"quantity", 2}, {"net", 5.0}},
                                                {{"product_id", bread}, {"name", "Çörək"}, {"price", 2.5},
                                                 {"quantity", 1}, {"net", 2.5}}}),
                                 7.5, "2026-01-11T10:00:00");
    // Both kefir come back and only the bread stays sold. The kefir's ledger therefore gets a
    // return of 2 and no second sale beside it, unlike the milk's partial return.
    ASSERT_TRUE(db().partial_return(mixed["id"], {{"0", 2}}, "Administrator", "", "Leyla", nullptr, nullptr, nullptr,
                                    "2026-01-12T09:00:00")
                    .is_array());
    db().conn().run("INSERT INTO stock_docs(id, kind, doc_no, created_at, status) VALUES "
                    "('w9', 'writeoff', '12', '2026-01-13T09:00:00', 'completed')");
    db().conn().run("INSERT INTO stock_doc_items(doc_id, product_id, name, quantity, delta) VALUES "
                    "('w9', ?, 'x', 1, -1)",
                    {kefir});
    db().conn().run("UPDATE products SET stock = stock - 1 WHERE id = ?", {kefir});
    db().reload_products();
    sale_of(Record::array({{{"product_id", kefir}, {"name", "Kefir"}, {"price", 2.5}, {"quantity", 4}, {"net", 10.0}}}),
            10.0, "2026-01-14T10:00:00");
    // 2 + 10 - 2 + 2 - 1 - 4 = 7. Checked before the window opens, so a wrong stock is not
    // mistaken for a wrong ledger.
    EXPECT_DOUBLE_EQ(varokan::testing::stock_of(db(), kefir), 7) << "the stock the ledger walks back from";
    EXPECT_EQ(db().conn().scalar("SELECT status FROM sales WHERE id = ?", {mixed["id"]}), "refunded")
        << "the partial return refunded the mixed sale";

    auto w = ProductLedgerWindow::_product_ledger_window(*window, kefir, "Kefir");
    loop::settle();
    ASSERT_NE(w, nullptr);
    const Texts ids = w->tree->items();
    Texts balances, docs;
    for (const std::string& id : ids) {
        // Column 5 is the balance and column 1 the document.
        balances.push_back(w->tree->values(id)[5]);
        docs.push_back(w->tree->values(id)[1]);
    }
    EXPECT_EQ(balances, (Texts{"7", "11", "12", "10", "12"})) << "newest first";
    EXPECT_EQ(docs, (Texts{"Satış", "Silinmə aktı № 12", "Qaytarma (çek)", "Satış", "Mal qəbulu"}));
    // In is 10 + 2 = 12 and out is 2 + 1 + 4 = 7, a gain of 5. The stock of 7 less that 5 leaves
    // the opening 2.
    EXPECT_EQ(text_of(w->summary->cget("text")),
              "Gəlib: 12   ·   Çıxıb: 7   ·   İndiki qalıq: 7   ·   Başlanğıc qalıq (sənədsiz / idxal): 2");
    picture(w->win->path(), "product_ledger_partial_return");
    w->close();
    loop::settle();
}

// A store whose ledger cannot be read.
class LedgerFailingStore : public DataStore {
  public:
    using DataStore::DataStore;
    // Throws whatever the product, and the text must reach the message box unchanged.
    Record product_ledger(const std::string&, const Record&) override { throw std::runtime_error("no such table"); }
};

TEST_F(LedgerWindowTest, AFailingStoreShowsTheReasonAndOpensNothing) {
    // Copied while the store is still in the window, because the next line takes it out.
    const std::string path = db().db_path();
    // The old store is handed back and dropped here, so it is gone before another one opens the
    // same file.
    window->replace_store(nullptr);
    window->replace_store(std::make_unique<LedgerFailingStore>("market", path));
    EXPECT_EQ(ProductLedgerWindow::_product_ledger_window(*window, milk, "Süd 1L"), nullptr);
    EXPECT_EQ(dialogs->messages, Texts{"error|Malın hərəkəti|Açılmadı: no such table"});
}

// Adds nothing to the fixture; the separate suite name lets a test filter pick or skip the
// pictures.
class LedgerPictures : public LedgerWindowTest {};

TEST_F(LedgerPictures, LightAndDark) {
    for (const char* mode : {"light", "dark"}) {
        // Set before the window is opened, so the window is built in the mode being pictured.
        ui::set_appearance_mode(mode);
        auto w = open();
        picture(w->win->path(), std::string("product_ledger_") + mode);
        w->close();
        loop::settle();
    }
}

}  // namespace
}  // namespace varokan::app::stock_test
