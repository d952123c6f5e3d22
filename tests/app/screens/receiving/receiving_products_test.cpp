// Products made or corrected from the receiving screen through a stand-in product card
// that saves through the store: an unknown barcode becomes a new product on the receipt,
// the card of a line's product refreshes its lines and keeps typed prices, and the
// look-ups of copying a line's product.
#include "tests/app/screens/receiving/receiving_fixture.h"

#include <vector>

namespace varokan::app::receiving_test {
namespace {

class ReceivingProductsTest : public ReceivingTest {
  protected:
    void SetUp() override {
        ReceivingTest::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
    }
    // The window gets a card that notes each request and saves what `save` answers: the
    // saved id, or "" for a card closed without saving.
    void install_card() { recv().product_form = stand_in_card(asked, save); }
    void start_receipt() {
        open_receiving();
        start_new_receipt();
    }
    ReceivingProducts& products() { return screen().products(); }

    varokan::testing::FakeDialogs* dialogs = nullptr;
    std::vector<ProductFormRequest> asked;
    CardSave save;
};

TEST_F(ReceivingProductsTest, AnUnknownBarcodeAnsweredYesBecomesANewProductOnTheReceipt) {
    install_card();
    save = [this](const ProductFormRequest& r) {
        const std::string id = store().add_product(
            Record{{"name", "Ayran Atena"}, {"barcode", r.barcode}, {"cost", 0.55}, {"price", 0.9}});
        // Another till adds a product before the card reports: the receipt still gets
        // the product this card saved, not the last of the list.
        store().add_product(Record{{"name", "Başqa kassanın malı"}, {"cost", 1}, {"price", 2}});
        return id;
    };
    start_receipt();
    type_and_enter("4760001000011");
    dialogs->answers = {true};
    type_and_enter("4760009990001");
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0], "Mal tapılmadı|«4760009990001» barkodu ilə mal yoxdur.\n\nYeni mal kimi qəbul edək?");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].pid, "");
    EXPECT_EQ(asked[0].barcode, "4760009990001");
    EXPECT_TRUE(asked[0].hide_stock);
    EXPECT_EQ(screen().recv_search()->get(), "");
    const auto rows = line_cells();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], (Texts{"2", "Ayran Atena", "1", "0.55", "0.9", "0.55"}));
    EXPECT_EQ(screen().recv_tree()->selection(), Texts{row_ids()[1]});
}

TEST_F(ReceivingProductsTest, AnsweringNoOrClosingTheCardUnsavedChangesNothing) {
    install_card();
    start_receipt();
    dialogs->answers = {false};
    type_and_enter("4760009990001");
    EXPECT_EQ(dialogs->questions.size(), 1u);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(screen().recv_search()->get(), "4760009990001");
    // Yes, but the card is closed without saving.
    dialogs->answers = {true};
    type_and_enter("4760009990001");
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(table_rows().empty());
    // Seven digits that name nothing are asked about once the names found nothing; four
    // digits read as no code and are told on the message line.
    dialogs->answers = {false};
    type_and_enter("1234567");
    EXPECT_EQ(dialogs->questions.size(), 3u);
    type_and_enter("1234");
    EXPECT_EQ(dialogs->questions.size(), 3u);
    EXPECT_EQ(screen().message()->cget("text"), "✗ Tapılmadı — 'Yeni məhsul' ilə əlavə edin");
}

TEST_F(ReceivingProductsTest, WithoutACardNothingOffersOne) {
    start_receipt();
    EXPECT_EQ(button("＋ Yeni mal"), nullptr);
    type_and_enter("4760009990001");
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_EQ(screen().message()->cget("text"), "«4760009990001» barkodu ilə mal yoxdur");
    const ui::Event event;
    EXPECT_EQ(screen().on_key(ScreenKey{"insert", "Insert", event}), ui::Flow::Break);
    screen().products()._recv_edit_product(id_of(milk));
    EXPECT_TRUE(table_rows().empty());
}

TEST_F(ReceivingProductsTest, TheNewProductButtonAndInsertOpenAnEmptyCardWhoseProductJoinsTheReceipt) {
    install_card();
    int n = 0;
    save = [this, &n](const ProductFormRequest&) {
        return store().add_product(Record{{"name", "Yeni mal " + std::to_string(++n)}, {"cost", 1}, {"price", 1.5}});
    };
    start_receipt();
    press("＋ Yeni mal");
    const ui::Event event;
    EXPECT_EQ(screen().on_key(ScreenKey{"insert", "Insert", event}), ui::Flow::Break);
    loop::settle();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].pid, "");
    EXPECT_EQ(asked[1].barcode, "");
    ASSERT_EQ(table_rows().size(), 2u);
    EXPECT_EQ(table_rows()[0][1], "Yeni mal 1");
    EXPECT_EQ(table_rows()[1][1], "Yeni mal 2");
    // An id the product list does not have adds nothing.
    products()._recv_after_new_product("yox");
    EXPECT_EQ(table_rows().size(), 2u);
    loop::wait(200);
    loop::screenshot("receiving_new_product_button", window->path());
}

TEST_F(ReceivingProductsTest, TheCardOfALineRefreshesItsLinesAndKeepsTypedPrices) {
    const Record kefir = product("Kefir", "4760001000059", 1.8, 2.5);
    install_card();
    save = [this](const ProductFormRequest& r) {
        store().update_product(r.pid, Record{{"name", "Kefir Atena 1L"}, {"price", 3}, {"cost", 2.05}});
        return r.pid;
    };
    ReceivingLine untouched = _recv_new_line(kefir);  // price "2.5" as the product gave it
    ReceivingLine typed = _recv_new_line(kefir);
    typed.key = id_of(kefir) + "#2";
    typed.price = "2.8";
    typed.qty = "4";
    typed.cost = "1.75";
    ReceivingLine zeros = _recv_new_line(kefir);
    zeros.key = id_of(kefir) + "#3";
    zeros.price = "2.50";
    ReceivingLine blank = _recv_new_line(kefir);
    blank.key = id_of(kefir) + "#4";
    blank.price = "";
    recv().recv_lines = {untouched, _recv_new_line(milk), typed, zeros, blank};
    start_receipt();
    products()._recv_edit_product(id_of(kefir) + "#2");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].pid, id_of(kefir));
    EXPECT_TRUE(asked[0].hide_stock);

    const auto rows = line_cells();
    ASSERT_EQ(rows.size(), 5u);
    // Every line of the product shows the new name at once; quantities and costs stay.
    EXPECT_EQ(rows[0], (Texts{"1", "Kefir Atena 1L", "1", "1.8", "3", "1.80"}));
    EXPECT_EQ(rows[1][1], "Süd Atena 1L");
    EXPECT_EQ(rows[2], (Texts{"3", "Kefir Atena 1L", "4", "1.75", "2.8", "7.00"}));
    EXPECT_EQ(rows[3][4], "2.50");
    EXPECT_EQ(rows[4][4], "3");
    EXPECT_EQ(number_of(recv().recv_lines[2].product["price"]), 3.0);
    EXPECT_EQ(text_of(recv().recv_lines[1].product["name"]), "Süd Atena 1L");

    // A card closed unsaved changes nothing.
    save = nullptr;
    const std::vector<Texts> before = table_rows();
    products()._recv_edit_product(id_of(kefir));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(table_rows(), before);
}

TEST_F(ReceivingProductsTest, APriceIsComparedAndWrittenWithoutCuttingItToSixDigits) {
    // 1234567.5 in six significant digits would read "1.23457e+06" and never match.
    const Record big = product("Generator", "4760001000066", 1000000, 1234567.5);
    install_card();
    save = [this](const ProductFormRequest& r) {
        store().update_product(r.pid, Record{{"price", 1234599.25}});
        return r.pid;
    };
    recv().recv_lines = {_recv_new_line(big)};
    EXPECT_EQ(recv().recv_lines[0].price, "1234567.5");
    start_receipt();
    products()._recv_edit_product(id_of(big));
    EXPECT_EQ(recv().recv_lines[0].price, "1234599.25");
}

TEST_F(ReceivingProductsTest, TheCopyOfALineTakesTheListedRecordElseTheLinesOwn) {
    start_receipt();
    store().update_product(id_of(milk), Record{{"name", "Süd Atena 1L yeni"}});
    const ReceivingLine line = _recv_new_line(milk);
    EXPECT_EQ(text_of(products().clone_source(line)["name"]), "Süd Atena 1L yeni");
    store().archive_products(Record::array({id_of(milk)}));
    EXPECT_EQ(products().clone_source(line), milk);
    const std::string copy = store().add_product(Record{{"name", "Çörək Bakı (2)"}, {"price", 0.7}});
    EXPECT_EQ(text_of(products().cloned_record(copy)["name"]), "Çörək Bakı (2)");
    EXPECT_TRUE(products().cloned_record("yox").is_null());
}

}  // namespace
}  // namespace varokan::app::receiving_test
