// The restaurant's stock documents on its window: the section opens on a count (the
// restaurant has no transfers), the category loader takes only goods that hold stock, and
// a count typed down the column and scanned is posted, checked in the database and then
// corrected.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/list_tables/table_tree.h"
#include "app/screens/stock_doc_view/stock_doc_window.h"
#include "app/screens/stockdocs/stock_docs_screen.h"
#include "app/till_port.h"
#include "restaurant/screens/stockdocs/rs_stock_docs_screen.h"
#include "restaurant/store/restoran_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "tests/store/sheet_files.h"
#include "ui/entry.h"

namespace varokan::restaurant {
namespace {

class RsStockDocsTest : public RsWindowTest {
  protected:
    RestoranStore& rs() { return dynamic_cast<RestoranStore&>(*window->shop_store()); }
    std::string make(const std::string& name, const std::string& kind, const std::string& barcode,
                     double stock) {
        const std::string id =
            rs().add_product(Record{{"name", name}, {"barcode", barcode}, {"cost", 2.0}});
        auto& db = rs().conn();
        db.transaction([&] {
            db.run("UPDATE products SET rs_kind = ?, stock = ? WHERE id = ?", {kind, stock, id});
        });
        rs().reload_products();
        return id;
    }
    double stock_of(const std::string& pid) {
        return number_of((*rs().product_by_id(pid))["stock"]);
    }
    app::StockDocsScreen& screen() {
        return dynamic_cast<app::StockDocsScreen&>(*window->current_screen());
    }
    app::SdState& sd() { return window->memory().sd; }
};

// The section opens on the kind the restaurant uses most, a count with no supplier field,
// unless a restaurant kind was chosen before.
TEST_F(RsStockDocsTest, TheSectionOpensOnACountUnlessAnotherKindWasChosen) {
    varokan::testing::install_fake_dialogs(*window);
    make("Firma malı", "goods", "444", 3);
    rs().add_supplier(Record("Azər Ət"));
    const struct {
        const char* what;
        std::optional<std::string> remembered;
        const char* shown;
    } cases[] = {
        {"first opening", std::nullopt, "inventory"},
        {"a transfer remembered", std::string("transfer"), "inventory"},
        {"a write-off chosen before", std::string("writeoff"), "writeoff"},
        {"a return chosen before", std::string("supplier_return"), "supplier_return"},
    };
    sign_in("Admin");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sd().sd_kind = c.remembered;
        window->_navigate("stockdocs");
        app::loop::settle();
        EXPECT_EQ(sd().sd_kind.value_or(""), c.shown);
        const bool supplier_field = screen().form().supplier != nullptr;
        EXPECT_EQ(supplier_field, std::string(c.shown) == "supplier_return");
        window->_navigate("home");
        app::loop::settle();
    }
}

TEST_F(RsStockDocsTest, ACountLoadedByCategoryTypedAndScannedIsPostedAndCorrected) {
    varokan::testing::install_fake_dialogs(*window);
    const std::string flour = make("Un", "raw", "111", 10);
    const std::string oil = make("Yağ", "goods", "222", 4);
    make("Qutab", "dish", "333", 0);
    sd().sd_kind = "transfer";  // remembered from a retail habit: not a kind here
    sign_in("Admin", "stockdocs");
    ASSERT_NE(dynamic_cast<RsStockDocsScreen*>(&screen()), nullptr);
    EXPECT_EQ(sd().sd_kind, "inventory");
    screen()._sd_load_category();
    ASSERT_EQ(sd().sd_lines.size(), 2u);  // the dish holds no stock of its own
    sd().sd_lines[0]["counted"] = "8,5";
    screen().form().search->insert("0", "222");
    screen()._sd_search_enter();
    app::loop::settle();
    EXPECT_EQ(sd().sd_lines[1]["counted"], "1");
    screen()._sd_confirm();
    app::loop::settle();
    EXPECT_DOUBLE_EQ(stock_of(flour), 8.5);
    EXPECT_DOUBLE_EQ(stock_of(oil), 1);
    const Records docs = rs().list_stock_docs(nullptr, nullptr, "inventory");
    ASSERT_EQ(docs.size(), 1u);
    app::_sd_edit_open(*window, rs().get_stock_doc(docs[0]["id"]));
    app::loop::settle();
    ASSERT_EQ(sd().sd_lines.size(), 2u);
    EXPECT_EQ(sd().sd_lines[0]["counted"], "8.5");
    sd().sd_lines[0]["counted"] = "9";
    screen()._sd_confirm();
    app::loop::settle();
    EXPECT_DOUBLE_EQ(stock_of(flour), 9);
    EXPECT_EQ(text_of(rs().get_stock_doc(docs[0]["id"])["status"]), "cancelled");
    // The posted correction is shown in the document viewer.
    app::StockDocWindow* viewer = app::StockDocWindow::open_now();
    ASSERT_TRUE(viewer);
    viewer->close();
}

// Goods a count brings from a spreadsheet that the restaurant did not have are stocked
// ingredients, not dishes: they stay off the waiters' menu and count in the stock reports.
TEST_F(RsStockDocsTest, GoodsACountFileBringsAreIngredientsOffTheMenu) {
    varokan::testing::install_fake_dialogs(*window);
    auto& files = varokan::testing::install_fake_table_dialogs(window->tables());
    sign_in("Admin");
    sd().sd_kind = std::string("inventory");
    window->_navigate("stockdocs");
    app::loop::settle();
    const std::string path = (dir.path() / "sayim.xlsx").string();
    varokan::testing::write_xlsx(path, {{"Barkod", "Malın adı", "Sayılan"}, {"", "Un 50 kq", "3"}});
    files.open_answer = path;
    screen()._sd_import_excel();
    app::loop::settle();
    const Record made =
        rs().conn().query_one("SELECT rs_kind, rs_menu FROM products WHERE name = ?", {"Un 50 kq"});
    ASSERT_TRUE(made.is_object()) << "the missing goods were not made";
    EXPECT_EQ(made["rs_kind"], "raw");
    EXPECT_EQ(number_of(made["rs_menu"]), 0);
}

}  // namespace
}  // namespace varokan::restaurant
