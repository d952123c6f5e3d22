// The restaurant's goods receiving on its window: the "Mal qəbulu" view opens the retail
// receiving screen with the restaurant's form (search placeholder, tool buttons, the unit
// column), and a confirmed receipt of a raw material moves the cost of the dishes made
// from it.
#include <gtest/gtest.h>

#include <fstream>

#include "app/list_tables/table_tree.h"
#include "app/screens/receiving/invoice_import/invoice_import_window.h"
#include "app/screens/receiving/receiving_screen.h"
#include "app/till_port.h"
#include "restaurant/screens/receiving/rs_receiving_screen.h"
#include "restaurant/store/restoran_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "ui/entry.h"

namespace varokan::restaurant {
namespace {

TEST(RsReceivingRules, TheSwitchesKeepTheLabelAndScaleButtons) {
    struct Case {
        const char* text;
        bool labels, scale, kept;
    };
    const Case cases[] = {{"🏷 Etiket", false, true, false}, {"🏷 Etiket", true, false, true},
                          {"⚖ Tərəzi", true, false, false}, {"⚖ Tərəzi", false, true, true},
                          {"📋 Mallar", false, false, true},  {"🏢 Firmanın malları", false, false, true},
                          {"", false, false, true}};
    for (const Case& c : cases)
        EXPECT_EQ(rs_keeps_tool(c.text, c.labels, c.scale), c.kept) << c.text << c.labels << c.scale;
}

TEST(RsReceivingRules, TheUnitTakesTheBarcodeColumnOnly) {
    const app::ColumnDefs with_unit = {{"n", "№"}, {"name", "Məhsul"}, {"bc", "Barkod"}, {"q", "Say"}};
    const app::ColumnDefs without = {{"n", "№"}, {"name", "Məhsul"}, {"q", "Say"}};
    struct Case {
        const app::ColumnDefs* columns;
        Record product;
        Texts want;
    };
    const Texts row = {"1", "Un", "4760001", "2"};
    const Case cases[] = {
        {&with_unit, Record{{"unit", "kq"}}, Texts{"1", "Un", "kq", "2"}},
        {&with_unit, Record{{"unit", ""}}, Texts{"1", "Un", "—", "2"}},
        {&with_unit, Record::object(), Texts{"1", "Un", "—", "2"}},
        {&without, Record{{"unit", "kq"}}, row},
    };
    for (const Case& c : cases) {
        Texts values = row;
        rs_unit_cell(*c.columns, c.product, values);
        EXPECT_EQ(values, c.want) << c.product.dump();
    }
}

class RsReceivingTest : public RsWindowTest {
  protected:
    RestoranStore& rs() { return dynamic_cast<RestoranStore&>(*window->shop_store()); }
    void sql(const std::string& statement, const Params& params = {}) {
        auto& db = rs().conn();
        db.transaction([&] { db.run(statement, params); });
    }
    std::string make(const std::string& name, const std::string& kind, const std::string& unit, double cost) {
        const std::string id = rs().add_product(Record{{"name", name}, {"unit", unit}, {"cost", cost}});
        sql("UPDATE products SET rs_kind = ?, unit = ? WHERE id = ?", {kind, unit, id});
        rs().reload_products();
        return id;
    }
    double cost_of(const std::string& pid) { return number_of((*rs().product_by_id(pid))["cost"]); }
    app::ReceivingScreen* screen() { return dynamic_cast<app::ReceivingScreen*>(window->current_screen()); }
    Record product(const std::string& pid) { return *rs().product_by_id(pid); }
};

TEST_F(RsReceivingTest, ARawMaterialReceivedAtANewCostMovesTheCostOfItsDishes) {
    const std::string flour = make("Un", "raw", "kq", 1.5);
    const std::string qutab = make("Qutab", "dish", "porsiya", 0.3);
    sql("INSERT INTO rs_recipe_items(product_id, ingredient_id, qty_gross, qty_net, sort) VALUES (?, ?, ?, ?, 0)",
        {qutab, flour, 0.2, 0.2});
    rs().add_supplier("Bakı Un MMC", "");
    sign_in("Admin", "receiving");
    app::ReceivingScreen* s = screen();
    ASSERT_NE(dynamic_cast<RsReceivingScreen*>(s), nullptr) << "the restaurant's screen, not the placeholder";
    s->_recv_start_new();
    app::loop::settle();
    ASSERT_NE(s->recv_search(), nullptr);
    EXPECT_EQ(s->recv_search()->placeholder(), RS_RECV_PLACEHOLDER);

    s->_recv_add_product(product(flour));
    app::ReceivingLines& lines = window->memory().recv.recv_lines;
    ASSERT_EQ(lines.size(), 1u);
    lines[0].qty = "25";
    lines[0].cost = "2";
    s->_recv_redraw();
    // The barcode column shows the unit under its own heading.
    app::ListTable* tree = s->recv_tree();
    EXPECT_EQ(text_of(Record(tree->call("heading", {"bc", "-text"}))), "Ölçü vahidi");
    EXPECT_EQ(tree->values(app::_recv_key(lines[0]))[2], "kq");
    ui::Entry* box = s->form().supplier_e;
    box->remove_placeholder();
    box->insert("0", "Bakı Un MMC");
    s->supplier()._recv_supplier_changed();
    app::loop::wait(200);
    app::loop::screenshot("rs_receiving_form", window->path());

    s->_recv_confirm();
    app::loop::settle();
    EXPECT_TRUE(lines.empty());
    EXPECT_DOUBLE_EQ(cost_of(flour), 2.0);
    // 0.2 kq of flour at its new cost.
    EXPECT_DOUBLE_EQ(cost_of(qutab), 0.4);
    EXPECT_DOUBLE_EQ(number_of((*rs().product_by_id(flour))["stock"]), 25.0);
}

// Goods that a supplier's invoice file brings in are stocked ingredients of the kitchen:
// the flour made from the file's line is a raw material, off the waiters' menu.
TEST_F(RsReceivingTest, GoodsMadeFromAnInvoiceFileAreRawMaterialsOffTheMenu) {
    const std::string path = (dir.path() / "qaime.csv").string();
    std::ofstream(path) << "Malın adı;Miqdar;Qiymət\n"
                           "Un 50 kq;2;24,50\n"
                           "Kərə yağı 5 kq;1;38\n";
    sign_in("Admin", "receiving");
    app::ReceivingScreen* s = screen();
    ASSERT_NE(s, nullptr);
    s->_recv_start_new();
    app::loop::settle();
    auto& files = ::varokan::testing::install_fake_table_dialogs(window->tables());
    files.open_answer = path;
    ASSERT_NE(s->page(), nullptr);
    press(*s->page(), "📥 Fayl");
    std::shared_ptr<app::InvoiceImportWindow> w = app::InvoiceImportWindow::last();
    ASSERT_TRUE(w && w->win);
    app::loop::screenshot("rs_invoice_import", w->win->path());
    w->apply();
    app::loop::settle();

    for (const char* name : {"Un 50 kq", "Kərə yağı 5 kq"}) {
        const Record row =
            rs().conn().query_one("SELECT rs_kind, rs_menu FROM products WHERE name = ?", {name});
        ASSERT_FALSE(row.is_null()) << name;
        EXPECT_EQ(row["rs_kind"], "raw") << name;
        EXPECT_EQ(row["rs_menu"], 0) << name;
    }
    EXPECT_EQ(window->memory().recv.recv_lines.size(), 2u);
    // Off the menu: the front office's list of dishes and goods does not hold them.
    for (const Record& p : rs().rs_products(Record::array({"dish", "goods"})))
        EXPECT_NE(text_of(p["name"]).rfind("Un ", 0), 0u) << p.dump();
}

}  // namespace
}  // namespace varokan::restaurant
