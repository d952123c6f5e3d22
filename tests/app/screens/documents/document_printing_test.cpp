// The stock document viewer's print button: the document's text goes to the receipt printer
// through the print service as raw text.
#include <gtest/gtest.h>

#include "app/screens/stock_doc_view/stock_doc_window.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/receipt_printing_fixture.h"
#include "ui/button.h"

namespace varokan::app {
namespace {

// Writes off two pieces of a cake, opens that document in the stock document viewer and invokes
// its print button, then reads the single job that reached the recorded spooler: its printer, its
// format and its bytes.
class DocumentPrinting : public testing::ReceiptPrinterTest {};

TEST_F(DocumentPrinting, TheViewerPrintsTheDocumentOnTheReceiptPrinter) {
    window->_build_layout();
    loop::settle();
    StoreInterface& store = *window->shop_store();
    store.set_actor("", "");
    const std::string pid = store.add_product(Record{{"name", "Cake"}, {"price", 2}, {"cost", 1}});
    auto& db = dynamic_cast<DataStore&>(store);
    // SQL goes past the store's own product list, so reload_products must follow before the
    // write-off is written against that stock.
    db.conn().run("UPDATE products SET stock = 9 WHERE id = ?", {pid});
    db.reload_products();
    const std::string did = store.add_stock_doc(
        "writeoff", Record::array({Record{{"product_id", pid}, {"quantity", 2}}}), nullptr, "",
        "xarab");
    window->settings["receipt_print_mode"] = "escpos";
    StockDocWindow* viewer = _show_stock_doc(*window, did);
    ASSERT_TRUE(viewer);
    viewer->buttons.at(StockDocWindow::PRINT)->invoke();
    loop::settle();
    ASSERT_EQ(spooler.jobs.size(), 1u);
    EXPECT_EQ(spooler.jobs[0].printer, "Xprinter");
    EXPECT_EQ(spooler.jobs[0].format, "raw");
    EXPECT_NE(spooler.jobs[0].bytes.find("Cake"), std::string::npos);
    // The line carries the cost and not the selling price: price 2 and cost 1 give "2 x 1.00". The
    // bytes hold a plain letter x.
    EXPECT_NE(spooler.jobs[0].bytes.find("2 x 1.00"), std::string::npos);
    viewer->close();
}

}  // namespace
}  // namespace varokan::app
