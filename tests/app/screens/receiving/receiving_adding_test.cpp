// Adding products to the open receipt on the window: by scan, by name, from a chosen
// suggestion and from a list; a repeated product raises its line instead of adding one.
#include "tests/app/screens/receiving/receiving_fixture.h"

#include "store/scale_barcodes.h"

namespace varokan::app::receiving_test {
namespace {

using ReceivingAddTest = ReceivingTest;

TEST_F(ReceivingAddTest, ScanningTheSameProductThreeTimesGivesOneLineOfThree) {
    open_receiving();
    start_new_receipt();
    for (int i = 0; i < 3; ++i) type_and_enter("4760001000011");
    type_and_enter("4760001000028");
    const auto rows = line_cells();
    ASSERT_EQ(rows.size(), 2u);
    // The purchase price keeps its four decimals; the sum is money.
    EXPECT_EQ(rows[0], (Texts{"1", "Süd Atena 1L", "3", "1.2345", "1.9", "3.70"}));
    EXPECT_EQ(rows[1], (Texts{"2", "Çörək Bakı", "1", "0.45", "0.7", "0.45"}));
    EXPECT_EQ(screen().recv_search()->get(), "");
    EXPECT_EQ(recv()._recv_last_key, id_of(bread));
    EXPECT_EQ(screen().recv_tree()->selection(), Texts{id_of(bread)});
    loop::wait(200);
    loop::screenshot("receiving_scanned_lines", window->path());

    // Scanning the first product again raises it in place and selects it.
    type_and_enter("4760001000011");
    EXPECT_EQ(row_ids(), (Texts{id_of(milk), id_of(bread)}));
    EXPECT_EQ(line_cells()[0][2], "4");
    EXPECT_EQ(screen().recv_tree()->selection(), Texts{id_of(milk)});
    EXPECT_EQ(recv()._recv_last_key, id_of(milk));
}

TEST_F(ReceivingAddTest, AWeightOrBoxBarcodeAddsItsProductByOneUnit) {
    set_scale_format("22", 5);
    const std::string cheese_id = store().add_product(Record{{"name", "Pendir Motal"}, {"weighed", 1},
                                                             {"plu", "00031"}, {"cost", 9.5}, {"price", 14.0}});
    const std::string water_id = store().add_product(Record{{"name", "Su Sirab 0.5L"}, {"barcode", "4760001000400"},
                                                            {"box_barcode", "14760001000400"}, {"box_qty", 12},
                                                            {"cost", 0.3}, {"price", 0.5}});
    open_receiving();
    start_new_receipt();
    // A scale label of 1.250 kg of the cheese, then the water's box code twice.
    type_and_enter("2200031012500");
    type_and_enter("14760001000400");
    type_and_enter("14760001000400");
    ASSERT_EQ(row_ids(), (Texts{cheese_id, water_id}));
    // The weight and the box size are not taken: each adds one unit.
    EXPECT_EQ(line_cells()[0][2], "1");
    EXPECT_EQ(line_cells()[1][2], "2");
    EXPECT_EQ(screen().message()->cget("text"), "✓ Su Sirab 0.5L");
}

TEST_F(ReceivingAddTest, ANameThatFindsOneProductAddsItAndOtherTextsAreTold) {
    open_receiving();
    start_new_receipt();
    type_and_enter("atena");
    type_and_enter("  ÇÖRƏK ");
    type_and_enter("atena");
    ASSERT_EQ(table_rows().size(), 2u);
    // Another spelling of a name finds it through its search key.
    const Record drink = product("İçki Limonad", "4760001000042", 0.8, 1.2);
    type_and_enter("ickI");
    ASSERT_EQ(table_rows().size(), 3u);
    EXPECT_EQ(table_rows()[2][1], "İçki Limonad");
    recv().recv_lines.pop_back();
    screen()._recv_redraw();
    EXPECT_EQ(table_rows()[0][1], "Süd Atena 1L");
    EXPECT_EQ(line_cells()[0][2], "2");
    EXPECT_EQ(table_rows()[1][1], "Çörək Bakı");

    struct Case {
        const char* typed;
        const char* told;
    };
    const Case cases[] = {
        // Inside two names, the start of no word: no suggestion, two name matches.
        {"ək", "2 məhsul tapıldı — dəqiqləşdirin"},
        {"Kofe", "✗ Tapılmadı — 'Yeni məhsul' ilə əlavə edin"},
        {"4769999999999", "«4769999999999» barkodu ilə mal yoxdur"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type_and_enter(c.typed);
        EXPECT_EQ(screen().message()->cget("text"), c.told);
        // The text stays for the user to correct, and no line is added.
        EXPECT_EQ(screen().recv_search()->get(), c.typed);
        EXPECT_EQ(table_rows().size(), 2u);
    }
    loop::wait(200);
    loop::screenshot("receiving_name_not_found", window->path());
    // A product found afterwards replaces the message.
    type_and_enter("4760001000035");
    EXPECT_EQ(screen().message()->cget("text"), "✓ Şəkər 1 kq");
    EXPECT_EQ(table_rows().size(), 3u);
}

TEST_F(ReceivingAddTest, ARaisedLineReadsItsTypedQuantityAndKeepsItsPricesAndPlace) {
    struct Case {
        const char* qty;
        const char* raised;
    };
    const Case cases[] = {{"2,5", "3.5"}, {"", "1"}, {"abc", "1"}, {"0", "1"}, {"2", "3"},
                          {"12345.678", "12346.678"}};
    open_receiving();
    start_new_receipt();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qty);
        ReceivingLine typed = _recv_new_line(milk);
        typed.qty = c.qty;
        typed.cost = "1.1";
        typed.price = "2,05";
        recv().recv_lines = {typed, _recv_new_line(bread)};
        screen()._recv_redraw();
        screen()._recv_add_product(milk);
        ASSERT_EQ(recv().recv_lines.size(), 2u);
        const ReceivingLine& ln = recv().recv_lines[0];
        EXPECT_EQ(ln.qty, c.raised);
        EXPECT_EQ(ln.cost, "1.1");
        EXPECT_EQ(ln.price, "2,05");
        EXPECT_EQ(row_ids(), (Texts{id_of(milk), id_of(bread)}));
        EXPECT_EQ(line_cells()[0][2], c.raised);
    }
}

TEST_F(ReceivingAddTest, TheFirstOfTwoLinesOfAProductIsRaised) {
    ReceivingLine first = _recv_new_line(milk);
    ReceivingLine second = _recv_new_line(milk);
    second.key = id_of(milk) + "#2";
    recv().recv_lines = {first, _recv_new_line(bread), second};
    open_receiving();
    screen()._recv_add_product(milk);
    EXPECT_EQ(recv().recv_lines[0].qty, "2");
    EXPECT_EQ(recv().recv_lines[2].qty, "1");
    EXPECT_EQ(recv()._recv_last_key, id_of(milk));
}

TEST_F(ReceivingAddTest, AProductWhoseIdIsAnotherLinesKeyGetsTheNextFreeKey) {
    // Lines of other products that carry the id of the milk (and its "#2") as their keys.
    for (const int taken : {1, 2}) {
        SCOPED_TRACE(taken);
        ReceivingLines lines;
        ReceivingLine a = _recv_new_line(bread);
        a.key = id_of(milk);
        lines.push_back(a);
        if (taken == 2) {
            ReceivingLine b = _recv_new_line(sugar);
            b.key = id_of(milk) + "#2";
            lines.push_back(b);
        }
        recv().recv_lines = lines;
        open_receiving();
        screen()._recv_add_product(milk);
        const std::string want = id_of(milk) + (taken == 1 ? "#2" : "#3");
        ASSERT_EQ(recv().recv_lines.size(), lines.size() + 1);
        EXPECT_EQ(recv().recv_lines.back().key, want);
        EXPECT_EQ(recv()._recv_last_key, want);
        EXPECT_EQ(row_ids().back(), want);
        EXPECT_EQ(screen().recv_tree()->selection(), Texts{want});
    }
}

TEST_F(ReceivingAddTest, APickedSuggestionEmptiesTheSearchAndPutsTheCursorOnItsQuantity) {
    open_receiving();
    start_new_receipt();
    type_and_enter("4760001000011");
    type_and_enter("4760001000028");
    for (const Record& picked : {milk, sugar}) {
        SCOPED_TRACE(text_of(picked["name"]));
        screen().recv_search()->insert("0", "sü");
        screen()._recv_pick_product(picked);
        EXPECT_EQ(screen().recv_search()->get(), "");
        ListTable* tree = screen().recv_tree();
        ASSERT_TRUE(run_until([&] {
            return screen().cursor_key() == id_of(picked) && tree->selection() == Texts{id_of(picked)} &&
                   focus_asked() == tree->path();
        }));
    }
    EXPECT_EQ(recv().recv_lines[0].qty, "2");
    EXPECT_EQ(recv().recv_lines.size(), 3u);
}

TEST_F(ReceivingAddTest, TheCursorTimerFindsNothingOnceTheTableIsGone) {
    open_receiving();
    start_new_receipt();
    screen()._recv_pick_product(milk);
    screen()._switch_recv_tab("Qaimələr");
    loop::wait(150);
    EXPECT_EQ(screen().recv_tree(), nullptr);
    EXPECT_EQ(recv().recv_lines.size(), 1u);
}

TEST_F(ReceivingAddTest, ProductsFromAListSkipThoseOnTheReceiptAndFocusTheLast) {
    open_receiving();
    start_new_receipt();
    type_and_enter("4760001000028");
    screen()._recv_add_many(Records{milk, bread, sugar});
    EXPECT_EQ(row_ids(), (Texts{id_of(bread), id_of(milk), id_of(sugar)}));
    EXPECT_EQ(recv().recv_lines[0].qty, "1");
    EXPECT_EQ(screen().recv_tree()->selection(), Texts{id_of(sugar)});
    // One product alone is added as any other: it raises its line.
    screen()._recv_add_many_blank(bread);
    EXPECT_EQ(recv().recv_lines[0].qty, "2");
    EXPECT_EQ(recv().recv_lines.size(), 3u);
}

}  // namespace
}  // namespace varokan::app::receiving_test
