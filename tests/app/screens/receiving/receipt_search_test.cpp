// The receipt form's search box: the order in which Enter reads the typed text (codes,
// suggestions, names), the rules of the name search and the type-ahead, and the message
// line that tells what became of the text.
#include "tests/app/screens/receiving/receiving_fixture.h"

#include "app/kits/suggest_list.h"
#include "app/kits/window_kits.h"
#include "app/look/colors.h"
#include "app/screens/receiving/receipt_search.h"

namespace varokan::app::receiving_test {
namespace {

Records search_goods() {
    return {Record{{"id", "1"}, {"name", "Ayran Kənd 1L"}, {"barcode", "4760009000011"}},
            Record{{"id", "2"}, {"name", "Ayran  kənd 1l"}, {"barcode", ""}},
            Record{{"id", "3"}, {"name", "İçki Limonad"}, {"barcode", "4760009000028"}},
            Record{{"id", "4"}, {"name", "Limonad Sirab"}},
            Record{{"id", "5"}, {"name", "Şokolad Alpen Gold"}, {"barcode", "5900009000035"}},
            Record{{"id", "6"}, {"name", "Qəhvə dənəli"}, {"barcode", "KF-77Q1"}}};
}

TEST(ReceiptSearchRules, TheNameSearchPrefersOneExactNameAndElseCountsLooseMatches) {
    struct Case {
        const char* typed;
        int count;
        const char* id;  // the product found, "" none
    };
    const Case cases[] = {
        // Two names that fold to one text: neither.
        {"ayran kənd 1l", 2, ""},
        // An exact folded name wins over names that contain it.
        {"  İÇKİ   LİMONAD ", 1, "3"},
        {"limonad", 2, ""},
        {"alpen", 1, "5"},
        // Another spelling through the search key.
        {"sokolad", 1, "5"},
        // Part of a barcode.
        {"9000028", 1, "3"},
        {"77q", 1, "6"},
        {"kofe", 0, ""},
        {"   ", 0, ""},
    };
    const Records goods = search_goods();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const NameMatch m = match_by_name(goods, c.typed);
        EXPECT_EQ(m.count, c.count);
        EXPECT_EQ(m.product.is_null() ? "" : text_of(m.product["id"]), c.id);
    }
}

TEST(ReceiptSearchRules, OnlyAsciiDigitsMakeACode) {
    struct Case {
        const char* text;
        bool digits;
    };
    const Case cases[] = {{"4760001000011", true}, {"0", true}, {"", false}, {"476 000", false},
                          {"١٢٣٤٥٦٧٨", false}, {"４７６０００１０", false}, {"47600O1", false}};
    for (const Case& c : cases) EXPECT_EQ(all_digits(c.text), c.digits) << c.text;
}

TEST(ReceiptSearchRules, SuggestionsTakeWordStartsOrABarcodeStart) {
    const Records goods = search_goods();
    auto ids = [&goods](const std::string& q) {
        Texts out;
        for (const Record& item : product_suggestions(goods, q)) out.push_back(text_of(item["product"]["id"]));
        return out;
    };
    EXPECT_EQ(ids("lim"), (Texts{"3", "4"}));
    EXPECT_EQ(ids("KƏND ayr"), (Texts{"1", "2"}));
    EXPECT_EQ(ids("monad"), Texts{}) << "inside a word is the name search's job";
    EXPECT_EQ(ids("590000"), Texts{"5"});
    EXPECT_EQ(ids("kf-7"), Texts{"6"});
    EXPECT_EQ(ids(""), Texts{});
    const std::vector<Record> items = product_suggestions(goods, "şok");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NE(text_of(items[0]["label"]).find("Şokolad Alpen Gold"), std::string::npos);
    EXPECT_EQ(product_suggestions(goods, "a", 2).size(), 2u);
}

class ReceiptSearchTest : public ReceivingTest {
  protected:
    void SetUp() override {
        ReceivingTest::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        dialogs->answer = false;
        recv().product_form = stand_in_card(asked, save);
        open_new_receipt();
    }
    // Types `text` with a key release, as a hand does, so that the type-ahead list follows.
    void type_by_hand(const std::string& text) {
        ui::Entry* search = screen().recv_search();
        search->focus_force();
        search->remove_placeholder();
        search->erase("0", "end");
        search->insert("0", text);
        ui::Tk::get().call({"event", "generate", search->entry_path(), "<KeyRelease>", "-keysym", "a"});
        ASSERT_TRUE(run_until([&] {
            SuggestState* st = window->kits().suggest()._suggest_state(search);
            return st && !st->items.empty();
        }));
    }
    // Enter in the search box, which has the keyboard.
    void press_enter() {
        ui::Entry* search = screen().recv_search();
        search->focus_force();
        loop::settle();
        ui::Tk::get().call({"event", "generate", search->entry_path(), "<Return>"});
        loop::settle();
    }
    std::string told() { return screen().message()->cget("text").get<std::string>(); }

    varokan::testing::FakeDialogs* dialogs = nullptr;
    std::vector<ProductFormRequest> asked;
    CardSave save;
};

TEST_F(ReceiptSearchTest, EnterReadsCodesFirstThenSuggestionsThenNames) {
    struct Case {
        const char* typed;
        const char* question;  // the new-product question asked for this code, "" none
        const char* told;
    };
    const Case cases[] = {
        // Eight digits or more that no product carries: the question at once.
        {"4769999999999", "4769999999999", ""},
        // Six digits: first the names (none), then the question as a code.
        {"476999", "476999", ""},
        // A letter-and-digit code is a code too.
        {"AB123456", "AB123456", ""},
        // Four digits read as no code: nothing is found.
        {"4769", "", "✗ Tapılmadı — 'Yeni məhsul' ilə əlavə edin"},
        {"Kofe", "", "✗ Tapılmadı — 'Yeni məhsul' ilə əlavə edin"},
        // Text that would be a command or a variable in a script is only text.
        {"[exit] $env", "", "✗ Tapılmadı — 'Yeni məhsul' ilə əlavə edin"},
        {"[exit]12345678", "[exit]12345678", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs->questions.clear();
        type_and_enter(c.typed);
        if (*c.question) {
            ASSERT_EQ(dialogs->questions.size(), 1u);
            EXPECT_EQ(dialogs->questions[0], std::string("Mal tapılmadı|«") + c.question +
                                                 "» barkodu ilə mal yoxdur.\n\nYeni mal kimi qəbul edək?");
        } else {
            EXPECT_TRUE(dialogs->questions.empty());
            EXPECT_EQ(told(), c.told);
        }
        // Answered no or found nothing: the text stays, no line.
        EXPECT_EQ(screen().recv_search()->get(), c.typed);
        EXPECT_TRUE(recv().recv_lines.empty());
    }
    // Enter on an empty box changes nothing.
    type_and_enter("");
    EXPECT_TRUE(recv().recv_lines.empty());
    EXPECT_TRUE(asked.empty());
}

TEST_F(ReceiptSearchTest, AnUnknownLongCodeSkipsTheSuggestionsThatAreShowing) {
    type_by_hand("Süd");
    // The scanner's code replaces the text without a key release: the list still shows
    // the milk, yet the code is asked about as a new product.
    ui::Entry* search = screen().recv_search();
    search->erase("0", "end");
    search->insert("0", "4769999999999");
    press_enter();
    EXPECT_EQ(dialogs->questions.size(), 1u);
    EXPECT_TRUE(recv().recv_lines.empty());
}

TEST_F(ReceiptSearchTest, TheHighlightedSuggestionIsTakenBeforeTheNameSearch) {
    // "ək" is inside two names but starts no word: typed by hand it has no list, and the
    // name search counts two.
    type_and_enter("ək");
    EXPECT_EQ(told(), "2 məhsul tapıldı — dəqiqləşdirin");
    EXPECT_EQ(screen().message()->cget("text_color").get<std::string>(), COLOR_AMBER);
    type_by_hand("çör");
    press_enter();
    ASSERT_EQ(recv().recv_lines.size(), 1u);
    EXPECT_EQ(line_pid(recv().recv_lines[0]), id_of(bread));
    EXPECT_EQ(screen().recv_search()->get(), "");
    // Taken as a suggestion: the table takes the keyboard for the quantity.
    EXPECT_TRUE(run_until([&] { return focus_asked() == screen().recv_tree()->path(); }));
}

TEST_F(ReceiptSearchTest, ACodeWithLettersIsFoundInAnyLetterCase) {
    const std::string tea = store().add_product(Record{{"name", "Çay Azərçay"}, {"barcode", "AZ-5512K"},
                                                       {"box_barcode", "AZB-5512K"}, {"cost", 2}, {"price", 3}});
    for (const char* typed : {"az-5512k", "AZ-5512K", "azb-5512k"}) type_and_enter(typed);
    ASSERT_EQ(recv().recv_lines.size(), 1u);
    EXPECT_EQ(line_pid(recv().recv_lines[0]), tea);
    EXPECT_EQ(recv().recv_lines[0].qty, "3");
    EXPECT_TRUE(dialogs->questions.empty());
}

TEST_F(ReceiptSearchTest, AScannedProductIsToldInGreenAndTheMessageGoesAfterItsTime) {
    type_and_enter("4760001000011");
    EXPECT_EQ(told(), "✓ Süd Atena 1L");
    EXPECT_EQ(screen().message()->cget("text_color").get<std::string>(), COLOR_EMERALD);
    // A later message keeps its own time: the earlier one's timer leaves it.
    screen().search()._recv_flash("birinci", COLOR_RED, 40);
    screen().search()._recv_flash("ikinci", COLOR_RED, 400);
    loop::wait(120);
    EXPECT_EQ(told(), "ikinci");
    EXPECT_TRUE(run_until([&] { return told().empty(); }));
    // Once the form is gone a message shows nowhere and fails nothing.
    screen()._switch_recv_tab("Qaimələr");
    loop::settle();
    EXPECT_NO_THROW(screen().search()._recv_flash("heç yerdə", COLOR_RED));
}

}  // namespace
}  // namespace varokan::app::receiving_test
