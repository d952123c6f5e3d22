// The card's barcodes: in-store codes, extra barcodes scanned in a row, the scan feedback,
// and weighed goods with their PLU and label barcode.
#include <gtest/gtest.h>

#include <iostream>

#include "app/look/colors.h"
#include "store/barcode_rules.h"
#include "tests/app/screens/product_card/card_form_fixture.h"

namespace varokan::app::card_testing {
namespace {

const std::string HELP =
    "Tərəzidə mal bu PLU ilə yazılır (1C-dən keçəndə köhnə kodu saxlayın). Kassada çəki barkodu "
    "oxunanda miqdar avtomatik hesablanır.";

using CardCodesTest = CardFormFixture;

TEST_F(CardCodesTest, GeneratedBarcodeIsNewAndReplacesTheField) {
    product(Record{{"name", "Süd 1L"}, {"barcode", "4760001000011"}});
    open_form();
    // A code already stands in the field, so a generated one that was merely added to it would
    // fail the checks below.
    f.barcode_e->insert("0", "4607001234567");
    const std::string caption = text_of(f.bc_lbl->cget("text"));
    // From the second round on, the field holds the code generated just before, and that too must
    // give way to one valid EAN-13.
    for (int i = 0; i < 5; ++i) {
        codes->gen_barcode();
        const std::string code = f.barcode_e->get();
        EXPECT_EQ(code.substr(0, 2), "20");
        EXPECT_TRUE(is_valid_ean13(code)) << code;
        EXPECT_NE(code, "4760001000011");
    }
    EXPECT_EQ(text_of(f.bc_lbl->cget("text")), caption);
}

TEST_F(CardCodesTest, ExtraBarcodesScannedInARow) {
    open_form();
    EXPECT_TRUE(gridded(f.add_btn));
    EXPECT_FALSE(gridded(f.alt_e));
    codes->show_alts(true);
    loop::settle();
    EXPECT_FALSE(gridded(f.add_btn));
    EXPECT_TRUE(gridded(f.alt_lbl));
    EXPECT_TRUE(gridded(f.alt_e));
    struct Case {
        std::string before, after;
    };
    // The separator is added only after a code. "111, 222  " loses its blanks and gains ", ",
    // while "111,  " already ends in a comma once its blanks are ignored and is left exactly as it
    // was. An empty field stays empty, so a stray Enter makes no empty entry.
    for (const Case& c : std::vector<Case>{{"4760001000011", "4760001000011, "},
                                           {"4760001000011, ", "4760001000011, "},
                                           {"", ""},
                                           {"111,  ", "111,  "},
                                           {"111, 222  ", "111, 222, "}}) {
        f.alt_e->erase("0", "end");
        if (!c.before.empty()) f.alt_e->insert("0", c.before);
        key(f.alt_e, "Return");
        EXPECT_EQ(f.alt_e->get(), c.after) << c.before;
        EXPECT_EQ(tk({"focus"}), f.alt_e->entry_path()) << "Enter stays in the extra barcodes";
    }
    // Break ends the handling of the key, so no later binding moves the focus away between two
    // scans.
    EXPECT_EQ(codes->alt_scan(), ui::Flow::Break);
}

TEST_F(CardCodesTest, ProductWithExtraBarcodesOpensWithThemShown) {
    const Record p = product(
        Record{{"name", "Su 0.5L"}, {"barcode", "4760001000028"}, {"alt_barcodes", "111, 222"}});
    open_form(Opening{p});
    EXPECT_FALSE(gridded(f.add_btn));
    EXPECT_EQ(f.alt_e->get(), "111, 222");
}

TEST_F(CardCodesTest, ScanFeedbackNamesTheOtherOwner) {
    // The card is opened on this product, so its own barcode, scanned further down, must not be
    // reported as taken.
    const Record mine = product(Record{{"name", "Kefir 1L"}, {"barcode", "4760001000035"}});
    product(Record{{"name", "Ayran \"Atena\""},
                   {"barcode", "4760001000042"},
                   {"alt_barcodes", "4760001000059"}});
    open_form(Opening{mine});
    // This is an extra barcode of the other product, not its main one; both kinds count as owned.
    codes->on_code("4760001000059");
    EXPECT_EQ(text_of(f.bc_lbl->cget("text")), "✗ Bu barkod artıq \"Ayran \"Atena\"\" malındadır");
    EXPECT_EQ(text_color(f.bc_lbl), COLOR_RED);
    codes->on_code("4760001000035");
    EXPECT_EQ(text_of(f.bc_lbl->cget("text")), "✓ Barkod oxundu: 4760001000035");
    EXPECT_EQ(text_color(f.bc_lbl), COLOR_EMERALD);
    codes->on_code("4760009999999");
    EXPECT_EQ(text_of(f.bc_lbl->cget("text")), "✓ Barkod oxundu: 4760009999999");
}

// A PLU typed with the main barcode standing as given: the barcode, the PLU in force, the
// info line and its colour, and what went to the extra barcodes.
TEST_F(CardCodesTest, TypedPluWritesTheLabelBarcode) {
    // A scale barcode for PLU 12 whose digits after the PLU are not all zero. Typing 12 leaves it
    // alone, while typing 13 replaces it with the plain label of 13 and, unlike a maker's code, it
    // is not moved to the extra barcodes.
    const std::string scale12 = make_weight_barcode("12", 1234);
    struct Case {
        std::string barcode, typed, want_barcode, want_plu, want_first, want_alts;
    };
    // A label is 22, the PLU in five digits, five zeros and an EAN-13 check digit. For PLU 12 the
    // weighted sum is 2 + 2*3 + 1*3 + 2 = 13, so the check digit is 7: 2200012000007. A short code
    // such as 501 stays in the field and gives the label its digits instead of the PLU; from
    // 123456 the last five, 23456, are used. "ab" holds no digit and leaves no PLU in force.
    const std::vector<Case> cases = {
        {"", "12", "2200012000007", "00012", "tərəzi barkodu: 2200012000007", ""},
        {"", "ab", "", "", "", ""},
        {"501", "12", "501", "00012", "tərəzi kodu: 501 (barkodda) · etiket: 2200501000006", ""},
        {"123456", "12", "123456", "00012",
         "tərəzi kodu: 123456 (barkodda) · etiket: 2223456000006", ""},
        {scale12, "12", scale12, "00012", "tərəzi barkodu: " + scale12, ""},
        {scale12, "13", "2200013000006", "00013", "tərəzi barkodu: 2200013000006", ""},
        // The maker's code is kept as an extra barcode rather than lost.
        {"4760001000011", "12", "2200012000007", "00012", "tərəzi barkodu: 2200012000007",
         "4760001000011"},
    };
    for (const Case& c : cases) {
        open_form();
        // Ticking comes before the barcode is set, because it proposes a PLU and writes that label
        // into an empty barcode field; the erase below clears it again.
        tick_weighed(true);
        f.barcode_e->erase("0", "end");
        if (!c.barcode.empty()) f.barcode_e->insert("0", c.barcode);
        type(f.plu_e, c.typed);
        EXPECT_EQ(f.barcode_e->get(), c.want_barcode) << c.barcode << " + " << c.typed;
        EXPECT_EQ(f.plu, c.want_plu) << c.typed;
        EXPECT_EQ(f.plu_e->get(), c.typed) << "the entry keeps what was typed";
        const std::string info = text_of(f.plu_info->cget("text"));
        if (c.want_first.empty()) {
            EXPECT_EQ(info, "PLU yazın");
            EXPECT_EQ(text_color(f.plu_info), COLOR_RED);
        } else {
            EXPECT_EQ(info, c.want_first + "\n" + HELP) << c.barcode;
            EXPECT_EQ(text_color(f.plu_info), COLOR_EMERALD);
        }
        EXPECT_EQ(f.alt_e->get(), c.want_alts) << c.barcode;
        // open_form overwrites the pointers in f without destroying an earlier window, so each
        // round must close its own.
        close_form();
    }
}

TEST_F(CardCodesTest, PluOfAnotherProductIsShownInRed) {
    product(Record{{"name", "Pendir \"Kənd\""}, {"plu", "12"}, {"weighed", 1}, {"unit", "kq"}});
    open_form();
    tick_weighed(true);
    // The stored "12" and the typed "012" both become 00012 before they are compared, so different
    // zeros do not hide the clash. The label barcode is written all the same; only the info line
    // warns.
    type(f.plu_e, "012");
    EXPECT_EQ(text_of(f.plu_info->cget("text")),
              "✗ PLU 00012 artıq \"Pendir \"Kənd\"\" malındadır");
    EXPECT_EQ(text_color(f.plu_info), COLOR_RED);
    EXPECT_EQ(f.barcode_e->get(), "2200012000007");
}

TEST_F(CardCodesTest, TickingProposesTheNextFreePluAndWeighsInKilos) {
    // The PLUs "1" and "00002" count as 1 and 2 however they are written, so 3 is the first free
    // one. Counting on from the highest, the archived 4 included, would give 5.
    product(Record{{"name", "Alma"}, {"plu", "1"}, {"weighed", 1}});
    product(Record{{"name", "Armud"}, {"plu", "00002"}, {"weighed", 1}});
    const Record old = product(Record{{"name", "Heyva"}, {"plu", "4"}, {"weighed", 1}});
    store().archive_products(Record::array({old["id"]}));
    open_form();
    EXPECT_FALSE(gridded(f.plu_box));
    tick_weighed(true);
    EXPECT_EQ(f.plu, "00003");
    EXPECT_EQ(f.plu_e->get(), "00003");
    EXPECT_EQ(f.unit_e->get(), "kq");
    EXPECT_EQ(f.barcode_e->get(), "2200003000009");
    EXPECT_TRUE(gridded(f.plu_box));
    // Unticking hides the box but leaves 7 in force. Ticking again writes the entry from f.plu,
    // which is why it then shows 00007 instead of the 7 that was typed.
    type(f.plu_e, "7");
    tick_weighed(false);
    EXPECT_FALSE(gridded(f.plu_box));
    tick_weighed(true);
    EXPECT_EQ(f.plu, "00007") << "the PLU in force comes back, none is asked for";
    EXPECT_EQ(f.plu_e->get(), "00007");
}

TEST_F(CardCodesTest, OnlyAPieceUnitTurnsIntoKilos) {
    struct Case {
        std::string unit;
        bool locked;
        std::string want;
    };
    // The piece units ədəd and porsiya give way to kq, while litr is already a measure and stays.
    // The last case repeats ədəd with the unit locked, where ticking must not change it.
    for (const Case& c : std::vector<Case>{{"ədəd", false, "kq"},
                                           {"porsiya", false, "kq"},
                                           {"litr", false, "litr"},
                                           {"ədəd", true, "ədəd"}}) {
        const Record p = product(Record{{"name", "Mal " + c.unit}, {"unit", c.unit}});
        Opening o{p};
        o.lock_unit = c.locked;
        open_form(o);
        tick_weighed(true);
        EXPECT_EQ(f.unit_e->get(), c.want) << c.unit << (c.locked ? " locked" : "");
        close_form();
    }
}

// A weighed product stored with its maker's code opens with that code: the label barcode
// would replace it, and the save would lose it.
TEST_F(CardCodesTest, OpeningAWeighedProductKeepsItsBarcode) {
    const Record ean = product(Record{{"name", "Kolbasa Doktorskaya"},
                                      {"barcode", "4607001234567"},
                                      {"plu", "21"},
                                      {"weighed", 1},
                                      {"unit", "kq"}});
    open_form(Opening{ean});
    EXPECT_TRUE(gridded(f.plu_box));
    EXPECT_EQ(f.plu_e->get(), "21");
    EXPECT_EQ(f.barcode_e->get(), "4607001234567");
    EXPECT_EQ(text_of(f.plu_info->cget("text")), "tərəzi barkodu: 4607001234567\n" + HELP);
    EXPECT_EQ(f.alt_e->get(), "");
    // The fixture's release handler ignores Tab, so walking through the PLU entry does not count
    // as typing.
    release(f.plu_e, "Tab");
    EXPECT_EQ(f.barcode_e->get(), "4607001234567") << "a key that changes no PLU keeps the code";
    // A really changed PLU does rewrite the barcode, and only then does the maker's code move.
    type(f.plu_e, "22");
    EXPECT_EQ(f.barcode_e->get(), "2200022000004");
    EXPECT_EQ(f.alt_e->get(), "4607001234567") << "the maker's code moves to the extra barcodes";

    close_form();
    // With neither PLU nor barcode stored, opening alone proposes 00001, as 21 is the only PLU
    // taken, and fills in its label.
    const Record bare = product(Record{{"name", "Düyü"}, {"weighed", 1}, {"unit", "kq"}});
    open_form(Opening{bare});
    EXPECT_EQ(f.plu, "00001");
    EXPECT_EQ(f.barcode_e->get(), "2200001000001") << "an empty barcode takes the label barcode";
}

// A picture of the stand-in form after a scan, extra barcodes and a PLU, to look at.
using CardFormPictures = CardFormFixture;
TEST_F(CardFormPictures, PricesCodesAndPlu) {
    product(Record{{"name", "Ayran Atena"}, {"barcode", "4760001000042"}});
    open_form();
    f.name_e->insert("0", "Pomidor yerli");
    f.cat_e->insert("0", "Tərəvəz");
    type(f.cost_e, "1.6");
    type(f.mk_e, "25");
    codes->show_alts(false);
    f.alt_e->insert("0", "4760001000059, 4607001112223");
    f.barcode_e->insert("0", "4760001000042");
    // The code belongs to Ayran Atena, so this scan takes the path of a barcode that is already
    // taken.
    codes->on_code("4760001000042");
    tick_weighed(true);
    type(f.plu_e, "12");
    // Gives the event loop time to draw the last changes before the picture is taken.
    loop::wait(300);
    const std::string png = loop::screenshot("product_card_codes_form", f.win->path());
    std::cout << "screenshot: " << png << std::endl;
}

}  // namespace
}  // namespace varokan::app::card_testing
