// The goods lists of the receiving screen on the window: the all-goods list (folders,
// search by name, barcode part and category, red rows, picking several with one already on
// the receipt) and the supplier's goods list (its title, last purchase, the empty cases).
#include "tests/app/screens/receiving/receiving_fixture.h"

#include <stdexcept>

#include "app/kits/folder_rows.h"
#include "app/kits/list_picker.h"
#include "store/editions.h"
#include "ui/window.h"

namespace varokan::app::receiving_test {
namespace {

class ReceivingPickersTest : public ReceivingTest {
  protected:
    void SetUp() override {
        ReceivingTest::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
    }
    void TearDown() override {
        if (auto p = screen_picker()) p->close();
        ReceivingTest::TearDown();
    }
    std::shared_ptr<ListPicker> screen_picker() {
        auto* s = dynamic_cast<ReceivingScreen*>(window->current_screen());
        return s ? s->pickers().picker() : nullptr;
    }
    void start_receipt() {
        open_receiving();
        start_new_receipt();
    }
    ListPicker& open_goods() {
        press("📋 Mallar");
        loop::settle();
        auto p = screen_picker();
        if (!p) throw std::runtime_error("no goods list");
        return *p;
    }
    // The list's item rows for the search `q`, in display order.
    Texts rows_for(ListPicker& p, const std::string& q) {
        p.q->erase("0", "end");
        p.q->insert("0", q);
        p.fill();
        return p.tree->items();
    }
    // Picks the rows `iids` as a click with Ctrl and Enter do.
    void pick(ListPicker& p, const Texts& iids) {
        p.tree->call("selection", {"set", iids});
        p.pick();
        loop::settle();
    }
    std::string title(ListPicker& p) { return ui::Tk::get().call({"wm", "title", p.win->path()}); }

    varokan::testing::FakeDialogs* dialogs = nullptr;
};

TEST_F(ReceivingPickersTest, PickingThreeGoodsWithOneOnTheReceiptAddsTwoAndOneAloneRaisesIt) {
    start_receipt();
    type_and_enter("4760001000028");  // the bread is on the receipt already
    ListPicker& p = open_goods();
    EXPECT_EQ(title(p), "Mallar");
    // Without a category every product is in the open folder "Digər".
    EXPECT_EQ(p.tree->items(), Texts{folder_row_id("Digər")});
    EXPECT_EQ(p.tree->items(folder_row_id("Digər")).size(), 3u);
    EXPECT_EQ(p.ok_btn, nullptr);

    pick(p, {id_of(milk), id_of(bread), id_of(sugar)});
    EXPECT_EQ(row_ids(), (Texts{id_of(bread), id_of(milk), id_of(sugar)}));
    EXPECT_EQ(line_cells()[0][2], "1");
    EXPECT_EQ(line_cells()[1], (Texts{"2", "Süd Atena 1L", "1", "1.2345", "1.9", "1.23"}));
    EXPECT_EQ(screen().recv_tree()->selection(), Texts{id_of(sugar)});
    // The window stays for the next pick and says what was added.
    ASSERT_TRUE(p.alive());
    EXPECT_EQ(text_of(p.info->cget("text")), "✓ 3 mal əlavə olundu  •  növbətini seçin və ya «Bağla»");

    pick(p, {id_of(bread)});
    EXPECT_EQ(recv().recv_lines.size(), 3u);
    EXPECT_EQ(line_cells()[0][2], "2");
    EXPECT_EQ(text_of(p.info->cget("text")),
              "✓ 1 mal əlavə olundu: Çörək Bakı  •  növbətini seçin və ya «Bağla»");
}

TEST_F(ReceivingPickersTest, TheGoodsListFindsByNamePartOfABarcodeAndCategory) {
    const std::string tea = store().add_product(Record{{"name", "Çay Azerçay 100q"}, {"barcode", "4760055512340"},
                                                       {"alt_barcodes", "2000777"}, {"category", "Çay və qəhvə"},
                                                       {"unit", "kq"}, {"cost", 3.4}, {"price", 5}});
    const std::string coffee = store().add_product(
        Record{{"name", "Qəhvə Jacobs"}, {"category", "Çay və qəhvə"}, {"cost", 1234.5}, {"price", 1500}});
    start_receipt();
    ListPicker& p = open_goods();
    // Folders, all open, in the Azerbaijani alphabet; goods without category in "Digər".
    EXPECT_EQ(p.tree->items(), (Texts{folder_row_id("Çay və qəhvə"), folder_row_id("Digər")}));
    EXPECT_EQ(p.tree->items(folder_row_id("Çay və qəhvə")), (Texts{tea, coffee}));
    loop::wait(150);
    loop::screenshot("receiving_goods_list", p.win->path());

    struct Case {
        const char* q;
        Texts found;
    };
    const std::vector<Case> cases{
        {"5551", {tea}},                                  // the middle of a barcode
        {"0777", {tea}},                                  // part of another barcode
        {"4760001", {id_of(bread), id_of(milk), id_of(sugar)}},  // sorted: ç, s, ş
        {"qəhvə", {tea, coffee}},  // a name and a category; "ç" comes before "q"
        {"və q", {tea, coffee}},   // only the category
        {"atena", {id_of(milk)}},
        {"yoxdur", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.q);
        EXPECT_EQ(rows_for(p, c.q), c.found);
    }
    rows_for(p, "azerçay");
    EXPECT_EQ(p.tree->values(tea), (Texts{"Çay Azerçay 100q", "4760055512340", "Çay və qəhvə", "0 kq",
                                          fmt_money(3.4), fmt_money(5.0)}));
    rows_for(p, "jacobs");
    EXPECT_EQ(p.tree->values(coffee)[4], "1,234.50 ₼");
    EXPECT_EQ(p.tree->call("item", {coffee, "-tags"}), "");
}

TEST_F(ReceivingPickersTest, AProductSoldBelowZeroIsListedInRedWithItsStock) {
    const std::string salt = store().add_product(
        Record{{"name", "Duz 1kq"}, {"unit", "ədəd"}, {"cost", 0.4}, {"price", 0.6}});
    db().conn().run("UPDATE products SET stock = -2 WHERE id = ?", {salt});  // sold short
    db().reload_products();
    start_receipt();
    ListPicker& p = open_goods();
    rows_for(p, "duz");
    EXPECT_EQ(p.tree->values(salt)[3], "-2 ədəd");
    EXPECT_EQ(p.tree->call("item", {salt, "-tags"}), "red");
    rows_for(p, "atena");  // a product in stock keeps the plain look
    EXPECT_EQ(p.tree->call("item", {id_of(milk), "-tags"}), "");
}

class SupplierGoodsTest : public ReceivingPickersTest {
  protected:
    void SetUp() override {
        ReceivingPickersTest::SetUp();
        const Record pair = store().add_supplier("Alfa MMC");
        sid = text_of(pair[0]);
        const Record other = store().add_supplier("Beta");
        empty_sid = text_of(other[0]);
    }
    void choose_supplier(const std::string& id) {
        screen().pickers().supplier_id = [id] { return id; };
        screen().pickers().focus_supplier = [this] { ++focused; };
    }
    std::string sid, empty_sid;
    int focused = 0;
};

TEST_F(SupplierGoodsTest, TheListHoldsReceivedAndAssignedGoodsWithTheirLastPurchase) {
    const Record receipt = store().add_receipt(
        Record::array({Record{{"product_id", id_of(milk)}, {"quantity", 10}, {"cost", 1.15}}}), "Alfa MMC", "", "",
        "", "", sid);
    store().set_products_supplier(Record::array({id_of(sugar)}), sid);
    // An archived product of the supplier is neither offered nor counted.
    const std::string gone = store().add_product(Record{{"name", "Köhnə mal"}, {"supplier_id", sid}});
    store().archive_products(Record::array({gone}));
    start_receipt();
    choose_supplier(sid);
    press("🏢 Firmanın malları");
    auto p = screen_picker();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(title(*p), "🏢  Alfa MMC — malları (2)");
    EXPECT_EQ(p->tree->items(), (Texts{id_of(milk), id_of(sugar)}));
    const std::string at = text_of(receipt["created_at"]);
    const std::string day = at.substr(8, 2) + "." + at.substr(5, 2) + "." + at.substr(0, 4);
    EXPECT_EQ(p->tree->values(id_of(milk)),
              (Texts{"Süd Atena 1L", "4760001000011", "10 ədəd", fmt_money(1.15), day, fmt_money(1.9)}));
    EXPECT_EQ(p->tree->values(id_of(sugar)),
              (Texts{"Şəkər 1 kq", "4760001000035", "0 ədəd", "—", "—", fmt_money(2.2)}));
    loop::wait(150);
    loop::screenshot("receiving_supplier_goods", p->win->path());

    pick(*p, {id_of(milk), id_of(sugar)});
    EXPECT_EQ(row_ids(), (Texts{id_of(milk), id_of(sugar)}));
    EXPECT_TRUE(p->alive());
    EXPECT_EQ(focused, 0);
}

TEST_F(SupplierGoodsTest, NoSupplierOnlyFocusesTheSupplierBoxAndASupplierWithoutGoodsOpensNothing) {
    start_receipt();
    screen().pickers()._recv_supplier_products();  // the header has given no supplier yet
    EXPECT_EQ(screen_picker(), nullptr);
    choose_supplier("");
    press("🏢 Firmanın malları");
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(screen_picker(), nullptr);
    choose_supplier(empty_sid);
    press("🏢 Firmanın malları");
    EXPECT_EQ(focused, 1);
    EXPECT_EQ(screen_picker(), nullptr);
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(SupplierGoodsTest, TheSettingHidesTheSupplierButton) {
    store().set_meta("hide_sup_btn", "1");
    start_receipt();
    EXPECT_EQ(button("🏢 Firmanın malları"), nullptr);
    EXPECT_NE(button("📋 Mallar"), nullptr);
}

}  // namespace
}  // namespace varokan::app::receiving_test
