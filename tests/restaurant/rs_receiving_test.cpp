// The restaurant's goods receiving on its window: the "Mal qəbulu" view opens the retail
// receiving screen with the restaurant's form (search placeholder, tool buttons, the unit
// column), and a confirmed receipt of a raw material moves the cost of the dishes made
// from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/list_tables/table_tree.h"
#include "app/screens/receiving/invoice_import/invoice_import_window.h"
#include "app/screens/receiving/label_request.h"
#include "app/screens/receiving/receiving_screen.h"
#include "app/till_port.h"
#include "restaurant/screens/receiving/rs_receiving_screen.h"
#include "restaurant/screens/receiving/rs_recv_picker.h"
#include "restaurant/screens/stock/rs_stock_memory.h"
#include "ui/label.h"
#include "ui/segmented_button.h"
#include "ui/tcl.h"
#include "ui/window_exists.h"
#include "restaurant/store/restoran_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/restaurant/rs_window_fixture.h"
#include "ui/entry.h"

namespace varokan::restaurant {
namespace {

// Each switch governs one tool: "labels" follows the first flag and "scale" the second. The cases
// set the other flag the opposite way, so swapped arguments would fail. Other names, the empty one
// included, are kept even with both switches off.
TEST(RsReceivingRules, TheSwitchesKeepTheLabelAndScaleButtons) {
    struct Case {
        const char* tool;
        bool labels, scale, kept;
    };
    const Case cases[] = {{"labels", false, true, false}, {"labels", true, false, true},
                          {"scale", true, false, false},  {"scale", false, true, true},
                          {"goods", false, false, true},  {"supplier_goods", false, false, true},
                          {"", false, false, true}};
    for (const Case& c : cases)
        EXPECT_EQ(rs_keeps_tool(c.tool, c.labels, c.scale), c.kept) << c.tool << c.labels << c.scale;
}

// rs_unit_cell edits the row of values in place and finds its cell through the column list. An
// empty unit and a product with no unit field both give a dash, so the barcode never stays under a
// unit heading.
TEST(RsReceivingRules, TheUnitTakesTheBarcodeColumnOnly) {
    const app::ColumnDefs with_unit = {{"n", "№"}, {"name", "Məhsul"}, {"bc", "Barkod"}, {"q", "Say"}};
    const app::ColumnDefs without = {{"n", "№"}, {"name", "Məhsul"}, {"q", "Say"}};
    struct Case {
        const app::ColumnDefs* columns;
        Record product;
        Texts want;
    };
    // The row keeps four values even for the three-column list. There the third value must stay as
    // it is, which shows that the cell is chosen by looking for the column and not by a fixed
    // position.
    const Texts row = {"1", "Un", "4760001", "2"};
    const Case cases[] = {
        {&with_unit, Record{{"unit", "kq"}}, Texts{"1", "Un", "kq", "2"}},
        {&with_unit, Record{{"unit", ""}}, Texts{"1", "Un", "—", "2"}},
        {&with_unit, Record::object(), Texts{"1", "Un", "—", "2"}},
        {&without, Record{{"unit", "kq"}}, row},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, because the call overwrites the cell and the next case needs
        // the barcode back.
        Texts values = row;
        rs_unit_cell(*c.columns, c.product, values);
        EXPECT_EQ(values, c.want) << c.product.dump();
    }
}

class RsReceivingTest : public RsWindowTest {
  protected:
    // The cast is to a reference, so a window running on another kind of store throws
    // std::bad_cast here instead of handing back a null pointer.
    RestoranStore& rs() { return dynamic_cast<RestoranStore&>(*window->shop_store()); }
    // Writes straight to the database, past the store's own methods. A caller that changes
    // products this way has to reload them before it reads through the store, as make() does.
    void sql(const std::string& statement, const Params& params = {}) {
        auto& db = rs().conn();
        db.transaction([&] { db.run(statement, params); });
    }
    // Goes in three steps whose order matters: the store creates the product and gives its id, SQL
    // then sets the kind on that row, and the reload lets product_by_id() and the screens see the
    // kind.
    std::string make(const std::string& name, const std::string& kind, const std::string& unit, double cost) {
        const std::string id = rs().add_product(Record{{"name", name}, {"unit", unit}, {"cost", cost}});
        sql("UPDATE products SET rs_kind = ?, unit = ? WHERE id = ?", {kind, unit, id});
        rs().reload_products();
        return id;
    }
    // Looks the product up again on each call, so it gives the cost as the store has it now. The
    // id must exist, since the result is dereferenced unchecked.
    double cost_of(const std::string& pid) { return number_of((*rs().product_by_id(pid))["cost"]); }
    // Gives null when the current view is not a receiving screen, for instance before sign_in()
    // has opened it. The pointer belongs to the window.
    app::ReceivingScreen* screen() { return dynamic_cast<app::ReceivingScreen*>(window->current_screen()); }
    Record product(const std::string& pid) { return *rs().product_by_id(pid); }
};

// The dish starts at 0.3, which is already 0.2 kq of flour at 1.5, so a later change can come only
// from the flour. Receiving 25 kq at 2 has to carry the flour to 2.0 and the dish to 0.2 × 2 =
// 0.4.
TEST_F(RsReceivingTest, ARawMaterialReceivedAtANewCostMovesTheCostOfItsDishes) {
    const std::string flour = make("Un", "raw", "kq", 1.5);
    const std::string qutab = make("Qutab", "dish", "porsiya", 0.3);
    // Gross and net quantity are equal, so the expected dish cost does not depend on which of the
    // two the calculation uses.
    sql("INSERT INTO rs_recipe_items(product_id, ingredient_id, qty_gross, qty_net, sort) VALUES (?, ?, ?, ?, 0)",
        {qutab, flour, 0.2, 0.2});
    rs().add_supplier("Bakı Un MMC", "");
    sign_in("Admin", "receiving");
    app::ReceivingScreen* s = screen();
    // The cast to the restaurant's own class also proves that s is not null before it is used
    // below.
    ASSERT_NE(dynamic_cast<RsReceivingScreen*>(s), nullptr) << "the restaurant's screen, not the placeholder";
    s->_recv_start_new();
    app::loop::settle();
    ASSERT_NE(s->recv_search(), nullptr);
    EXPECT_EQ(s->recv_search()->placeholder(), RS_RECV_PLACEHOLDER);

    s->_recv_add_product(product(flour));
    // A reference into the window's memory, not a copy: the edits below reach the lines that the
    // screen draws, and the emptying done by the confirmation shows up here as well.
    app::ReceivingLines& lines = window->memory().recv.recv_lines;
    ASSERT_EQ(lines.size(), 1u);
    // Quantity and cost are held as text, the way a user types them. Writing them here does not
    // touch the table, so the redraw has to follow before its cells are read.
    lines[0].qty = "25";
    lines[0].cost = "2";
    s->_recv_redraw();
    // The barcode column shows the unit under its own heading.
    app::ListTable* tree = s->recv_tree();
    EXPECT_EQ(text_of(Record(tree->call("heading", {"bc", "-text"}))), "Ölçü vahidi");
    EXPECT_EQ(tree->values(app::_recv_key(lines[0]))[2], "kq");
    ui::Entry* box = s->form().supplier_e;
    // The placeholder goes first so that the entry holds nothing but the supplier's name, spelled
    // exactly as it was added to the store above.
    box->remove_placeholder();
    box->insert("0", "Bakı Un MMC");
    // The text was inserted by code and not typed, so the change handler is called by hand to let
    // the form take up the supplier before the receipt is confirmed.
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
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before the import opens it. Fields are parted by semicolons, which leaves
    // the comma free as the decimal sign in 24,50.
    std::ofstream(path) << "Malın adı;Miqdar;Qiymət\n"
                           "Un 50 kq;2;24,50\n"
                           "Kərə yağı 5 kq;1;38\n";
    sign_in("Admin", "receiving");
    app::ReceivingScreen* s = screen();
    ASSERT_NE(s, nullptr);
    s->_recv_start_new();
    app::loop::settle();
    // The fake dialogs must be in place before the button is pressed, because the press asks for a
    // file and open_answer is the path it gets.
    auto& files = ::varokan::testing::install_fake_table_dialogs(window->tables());
    files.open_answer = path;
    ASSERT_NE(s->page(), nullptr);
    press(*s->page(), "📥 Fayl");
    // Holding the shared pointer keeps the import window's object alive while apply() runs and the
    // loop settles.
    std::shared_ptr<app::InvoiceImportWindow> w = app::InvoiceImportWindow::last();
    ASSERT_TRUE(w && w->win);
    app::loop::screenshot("rs_invoice_import", w->win->path());
    w->apply();
    app::loop::settle();

    for (const char* name : {"Un 50 kq", "Kərə yağı 5 kq"}) {
        // Read from the database itself, so the kind and the menu flag are checked as stored. The
        // product's name is the file's text unchanged, pack size included.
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

TEST(RsRecvPickerRows, OnlyTheChosenKindsFoundByNameOrCategoryInNameOrder) {
    // Stock and cost are passed as records and not as numbers, so that a product can be given a
    // null cost.
    auto p = [](const std::string& id, const std::string& name, const std::string& kind, const std::string& cat,
                const Record& stock, const Record& cost) {
        return Record{{"id", id},     {"name", name},   {"rs_kind", kind}, {"category", cat},
                      {"unit", "kq"}, {"stock", stock}, {"cost", cost}};
    };
    // The data covers the awkward values: leading blanks in a name, stock below zero, a cost of 0
    // and a null cost, which both show as a dash, and a dish that has to be left out.
    const Records list = {p("1", "Zeytun", "goods", "Bakaleya", 3, 5), p("2", "  Ayran", "goods", "Süd", -2.5, 0),
                          p("3", "Dolma", "dish", "Yeməklər", 1, 2),   p("4", "Un", "raw", "Bakaleya", 10, nullptr),
                          p("5", "Bulyon", "semi", "Souslar", 0.5, 1.25)};
    const Texts all = {"goods", "raw", "semi"};
    struct Case {
        const char* what;
        Texts kinds;
        const char* q;
        Texts ids;
    };
    const Case cases[] = {
        {"everything stocked, leading blanks ignored in the order", all, "", {"2", "5", "4", "1"}},
        {"one kind", {"raw"}, "", {"4"}},
        {"the category finds it", all, "bakal", {"4", "1"}},
        {"a dish is never listed", all, "dolma", {}},
        {"the name finds it", all, "ayr", {"2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texts ids;
        for (const app::TableRow& r : rs_pick_rows(list, c.kinds, c.q, {})) ids.push_back(r.iid);
        EXPECT_EQ(ids, c.ids);
    }
    // The last argument holds the ids already on the receipt. Product 5 stays in its place in the
    // list but gets a tick before its name and the "off" tag.
    const auto rows = rs_pick_rows(list, all, "", {"5"});
    ASSERT_EQ(rows.size(), 4u);
    // The blanks before "Ayran" are ignored for sorting yet kept in the cell.
    EXPECT_EQ(rows[0].values, Record::array({"  Ayran", "Süd", "kq", "-2.5", "—"}));
    EXPECT_EQ(rows[1].values, Record::array({"✓  Bulyon", "Souslar", "kq", "0.5", "1.25 ₼"}));
    EXPECT_EQ(rows[1].tags, Texts{"off"});
    EXPECT_EQ(rows[2].values[4], "—") << "no cost";
    EXPECT_TRUE(rows[3].tags.empty());
}

class RsRecvPickerTest : public RsReceivingTest {
  protected:
    // Needs a signed-in receiving screen with a receipt started, since the button is on that page.
    // The result is null when the restaurant's picker did not open, so callers check it first.
    RsRecvPicker* open_picker() {
        press(*screen()->page(), "📋 Mallar");
        return RsRecvPicker::current(*window);
    }
    // Clicks the middle of segment i, counted from 0: a span from 100 to 160 gives x = 130. Press
    // and release are both sent at that point, and settling lets the handlers finish before the
    // caller looks.
    void click(ui::SegmentedButton* seg, int i) {
        const auto [left, right] = seg->segment_span(i);
        const int x = (left + right) / 2;
        ui::Tk::get().call({"event", "generate", seg->path(), "<ButtonPress-1>", "-x", x, "-y", 10});
        ui::Tk::get().call({"event", "generate", seg->path(), "<ButtonRelease-1>", "-x", x, "-y", 10});
        app::loop::settle();
    }
};

TEST_F(RsRecvPickerTest, MallarAddsStockedGoodsOneAfterAnotherAndKeepsTheSegment) {
    const std::string flour = make("Un", "raw", "kq", 1.5);
    const std::string oil = make("Kərə yağı", "raw", "kq", 9);
    const std::string sauce = make("Sous", "semi", "l", 2);
    make("Qutab", "dish", "porsiya", 0.3);
    sign_in("Admin", "receiving");
    screen()->_recv_start_new();
    app::loop::settle();
    RsRecvPicker* picker = open_picker();
    ASSERT_NE(picker, nullptr) << "the restaurant's picker, not the retail list";
    EXPECT_EQ(picker->kind->get(), "Hamısı");
    EXPECT_EQ(picker->tree->items(), (Texts{oil, sauce, flour}));

    // add() takes its product from the row with the tree's focus. The second pass finds the row
    // already ticked and tagged "off" and must still count, raising the one line to a quantity of
    // 2 instead of adding another.
    for (int i = 0; i < 2; ++i) {
        picker->tree->call("focus", {flour});
        picker->add();
    }
    app::ReceivingLines& lines = window->memory().recv.recv_lines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].qty, "2");
    EXPECT_EQ(text_of(picker->status->cget("text")), "✓ Un qaiməyə əlavə olundu");
    EXPECT_EQ(text_of(picker->tree->values(flour)[0]), "✓  Un");
    EXPECT_EQ(picker->tree->call("item", {flour, "-tags"}), "off");
    EXPECT_EQ(picker->tree->selection(), Texts{flour});
    picker->tree->call("focus", {sauce});
    picker->add();
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(text_of(picker->status->cget("text")), "✓ Sous qaiməyə əlavə olundu");
    app::loop::wait(150);
    app::loop::screenshot("rs_recv_picker", picker->win->path());

    click(picker->kind, 2);  // "Xammal"
    EXPECT_EQ(picker->tree->items(), (Texts{oil, flour}));
    // The path is copied while the picker is open, because the check after closing should not go
    // through the picker's pointer.
    const std::string path = picker->win->path();
    press(*picker->win, "Bitdi");
    EXPECT_FALSE(ui::window_exists(path));
    EXPECT_EQ(lines.size(), 2u) << "the lines stay on the receipt";
    // A new picker starts on the segment that was left selected. The choice is kept in the
    // window's stock memory and so outlives the picker.
    picker = open_picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->kind->get(), "Xammal");
    EXPECT_EQ(rs_stock_memory(*window)._recv_pick_kind, "Xammal");
    picker->close();
}

TEST_F(RsReceivingTest, TheLabelToolIsOfferedOnlyWhileItsSwitchIsOn) {
    sign_in("Admin", "receiving");
    app::ReceivingScreen* s = screen();
    s->state().label_print = [](const app::LabelRequests&) {};
    struct Case {
        const char* labels;
        const char* scale;
        bool labels_on, scale_on;
    };
    // The settings persist from case to case, so the one that leaves both unwritten has to come
    // first. Only "1" switches a tool on here: "yes" and "true" count as off.
    const Case cases[] = {{nullptr, nullptr, false, false}, {"1", "0", true, false},
                          {"yes", "1", false, true},      {"0", "true", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels ? c.labels : "fresh");
        if (c.labels) window->_set_meta("rs_svc_labels", c.labels);
        if (c.scale) window->_set_meta("rs_svc_scale", c.scale);
        // A new receipt is started after the settings are written, so that the buttons read below
        // belong to the new state.
        s->_recv_start_new();
        app::loop::settle();
        EXPECT_EQ(s->_recv_tool_on("labels"), c.labels_on);
        EXPECT_EQ(s->_recv_tool_on("scale"), c.scale_on);
        const Texts buttons = button_texts(*s->page());
        // Exact counts also catch a button left over from the previous case, which a plain search
        // would miss.
        EXPECT_EQ(std::count(buttons.begin(), buttons.end(), "🏷 Etiket"), c.labels_on ? 1 : 0);
        EXPECT_EQ(std::count(buttons.begin(), buttons.end(), "📋 Mallar"), 1);
    }
}

TEST_F(RsReceivingTest, AnInvalidLineKeepsTheRetailErrorRowWithItsUnit) {
    const std::string salt = make("Duz", "raw", "kq", 0.4);
    const std::string tins = make("Pomidor pastası", "goods", "", 2);
    sign_in("Admin", "receiving");
    app::ReceivingScreen* s = screen();
    s->_recv_start_new();
    app::loop::settle();
    s->_recv_add_product(product(salt));
    s->_recv_add_product(product(tins));
    app::ReceivingLines& lines = window->memory().recv.recv_lines;
    ASSERT_EQ(lines.size(), 2u);
    // A quantity of 0 makes the line invalid. The row then carries the error word and the "bad"
    // tag, while its unit cell is still filled like that of a valid line.
    lines[0].qty = "0";
    s->_recv_redraw();
    app::ListTable* tree = s->recv_tree();
    const Texts bad = tree->values(app::_recv_key(lines[0]));
    EXPECT_EQ(bad[2], "kq");
    EXPECT_EQ(bad[8], "səhv");
    EXPECT_EQ(tree->call("item", {app::_recv_key(lines[0]), "-tags"}), "bad");
    EXPECT_EQ(tree->values(app::_recv_key(lines[1]))[2], "—") << "no unit";
}

TEST_F(RsRecvPickerTest, ANewProductLeavesThePickerAndJoinsTheReceiptOnceSaved) {
    make("Un", "raw", "kq", 1.5);
    sign_in("Admin", "receiving");
    screen()->_recv_start_new();
    app::loop::settle();
    // The product form as a user fills it: a new raw material saved.
    std::vector<app::ProductFormRequest> asked;
    // Passes the new id to the callback at once, so the receipt line is there when press()
    // returns. It captures `asked` by reference and stays in the window's memory, so no form may
    // be requested after the test body ends.
    window->memory().recv.product_form = [&](const app::ProductFormRequest& request, app::ProductSaved saved) {
        asked.push_back(request);
        saved(make("Zəfəran", "raw", "q", 40));
    };
    RsRecvPicker* picker = open_picker();
    ASSERT_NE(picker, nullptr);
    const std::string path = picker->win->path();
    press(*picker->win, "+ Yeni məhsul");
    EXPECT_FALSE(ui::window_exists(path));
    ASSERT_EQ(asked.size(), 1u);
    // An empty product id asks the form for a new product, not for an edit of an existing one.
    EXPECT_EQ(asked[0].pid, "");
    EXPECT_EQ(asked[0].barcode, "") << "no barcode";
    app::ReceivingLines& lines = window->memory().recv.recv_lines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(text_of(lines[0].product["name"]), "Zəfəran");
}

}  // namespace
}  // namespace varokan::restaurant
