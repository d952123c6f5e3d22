// The product card's save: each refusal in its order with its text (the card staying open
// and nothing written), the questions and their answers, the record a new product is
// created with and the id handed to the opener, an edit that sends only what the user
// changed, the unit question, the picture write and the label offer after a price change.
#include <gtest/gtest.h>

#include <gd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/screens/products/product_windows.h"
#include "tests/app/screens/product_card/card_fixture.h"

namespace varokan::app {
namespace {

// A 240 x 240 JPEG as the picture action prepares one.
Bytes small_jpeg() {
    // The picture is made in memory with gd, so the save tests need neither a file nor the
    // background preparation.
    gdImagePtr im = gdImageCreateTrueColor(240, 240);
    int size = 0;
    void* data = gdImageJpegPtr(im, &size, 82);
    Bytes out{std::string(static_cast<const char*>(data), static_cast<size_t>(size))};
    // gd allocated this buffer, so gdFree has to release it. The bytes were already copied into
    // `out` by then.
    gdFree(data);
    gdImageDestroy(im);
    return out;
}

// Every test starts with two stored products whose codes are there to be collided with: milk owns
// a barcode, a box barcode and an extra barcode, and cheese owns a PLU. The tests type into a card
// and press save, then look at the recorded messages, questions and saved ids and at the store.
class CardSaveTest : public CardFixture {
  protected:
    void SetUp() override {
        CardFixture::SetUp();
        // Both settings are written before any card is opened, since the cases below type into the
        // expiry and box entries.
        db().set_meta("pf_expiry", "1");
        db().set_meta("pf_box", "1");
        milk = add("Süd", {{"barcode", "4760001000015"}, {"box_qty", 6}, {"box_barcode", "B6"}, {"alt_barcodes", "555"}});
        cheese = add("Pendir", {{"weighed", 1}, {"plu", "7"}, {"unit", "kq"}});
    }
    void TearDown() override {
        // product_windows() outlives the test, and the label test stores a lambda there that
        // refers to its local vector; left in place, it would point to a destroyed object.
        product_windows().label_dialog = nullptr;
        CardFixture::TearDown();
    }
    // A new product's card with a valid name and prices.
    ProductCard& fresh() {
        // A card that would save without any message or question: the cost 0.80 lies under the
        // price 1.20. Each case then spoils one thing, so the reaction can be traced to it.
        ProductCard& c = open();
        put(c.f.name_e, "Ayran");
        put(c.f.price_e, "1.20");
        put(c.f.cost_e, "0.80");
        return c;
    }
    // The count is 2 when a test starts, the products from SetUp, so 2 after a refused save means
    // nothing was added.
    size_t products() { return db().products()->size(); }
    std::string milk, cheese;
};

TEST_F(CardSaveTest, EachRefusalKeepsTheCardOpenAndWritesNothing) {
    struct Case {
        std::function<void(ProductCard&)> type;
        std::string message;
    };
    // Recorded messages are joined as kind|title|text; this is the part shared by the plain
    // warnings.
    const std::string warn = "warning|Xəbərdarlıq|";
    const std::vector<Case> cases = {
        {[](ProductCard& c) { put(c.f.name_e, "   "); }, warn + "Məhsul adı boş ola bilməz"},
        {[](ProductCard& c) { put(c.f.price_e, "1,234.50"); }, warn + "Qiymət və stok xanalarına yalnız rəqəm yazın."},
        {[](ProductCard& c) { put(c.f.cost_e, " "); }, warn + "Qiymət və stok xanalarına yalnız rəqəm yazın."},
        {[](ProductCard& c) { put(c.f.ws_e, "1 000"); }, warn + "Qiymət və stok xanalarına yalnız rəqəm yazın."},
        {[](ProductCard& c) { put(c.f.min_stock_e, "-1"); }, warn + "Mənfi dəyər ola bilməz."},
        {[](ProductCard& c) { put(c.f.ws_e, "-2"); }, warn + "Mənfi dəyər ola bilməz."},
        {[](ProductCard& c) {
             // The loss in the message is price against cost, 5.00 - 4.00 = 1.00. For a new
             // product this is a refusal; an existing one gets a question instead.
             put(c.f.cost_e, "5");
             put(c.f.price_e, "4");
         },
         "warning|Alış satışdan bahadır|Alış qiyməti (5.00 ₼) satış qiymətindən (4.00 ₼) bahadır — hər satışda "
         "1.00 ₼ zərər olar.\n\nQiymətləri düzəldin."},
        {[](ProductCard& c) { c.f.weighed_var->set_on(true); }, "warning|PLU|Çəki malı üçün PLU kodu yazın."},
        {[](ProductCard& c) {
             // Cheese was added with PLU "7" and still collides with the typed "00007", so codes
             // are matched in their zero-filled form and not as typed.
             c.f.weighed_var->set_on(true);
             put(c.f.plu_e, "00007");
         },
         "warning|PLU|PLU 00007 artıq \"Pendir\" malındadır."},
        {[](ProductCard& c) { put(c.f.exp_e, "31.02.2026"); },
         "warning|Son tarix|Son tarixi GG.AA.İİİİ şəklində yazın (məs. 25.12.2026)"},
        {[](ProductCard& c) { put(c.f.box_e, "iki"); },
         "warning|Qutu|«Qutuda ədəd» və «Qutu qiyməti» xanalarına rəqəm yazın."},
        {[](ProductCard& c) { put(c.f.box_e, "-3"); }, "warning|Qutu|Mənfi dəyər ola bilməz."},
        {[](ProductCard& c) { put(c.f.box_e, "1"); },
         "warning|Qutu|Qutuda ən azı 2 ədəd olmalıdır (qutu yoxdursa xanaları boş saxlayın)."},
        {[](ProductCard& c) { put(c.f.boxp_e, "5"); },
         "warning|Qutu|Qutuda ən azı 2 ədəd olmalıdır (qutu yoxdursa xanaları boş saxlayın)."},
        {[](ProductCard& c) {
             // With 6 pieces the rule of at least 2 is met, which leaves the barcode as the only
             // thing wrong in this case and the next one.
             put(c.f.box_e, "6");
             put(c.f.barcode_e, "X1");
             put(c.f.boxbc_e, "X1");
         },
         "warning|Qutu|Qutu barkodu malın öz barkodundan fərqli olmalıdır."},
        {[](ProductCard& c) {
             put(c.f.box_e, "6");
             put(c.f.boxbc_e, "4760001000015");
         },
         "warning|Qutu|Qutu barkodu 4760001000015 artıq \"Süd\" malındadır."},
        // The extra barcodes are looked at before the barcode itself.
        {[](ProductCard& c) {
             // 111 is free, while B6 is milk's box barcode and 555 its extra barcode. Both entries
             // are therefore wrong, and the message naming B6 shows which check ran first.
             put(c.f.alt_e, "111, B6");
             put(c.f.barcode_e, "555");
         },
         warn + "Əlavə barkod B6 artıq \"Süd\" məhsuluna aiddir."},
        {[](ProductCard& c) { put(c.f.barcode_e, "555"); }, warn + "Bu barkod artıq \"Süd\" məhsuluna aiddir."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        // The lists build up over a whole test, so they are emptied for each case; otherwise the
        // count of 1 below would hold only for the first.
        dialogs->messages.clear();
        ProductCard& c = fresh();
        k.type(c);
        EXPECT_FALSE(press_save());
        ASSERT_EQ(dialogs->messages.size(), 1u);
        EXPECT_EQ(dialogs->messages[0], k.message);
        EXPECT_TRUE(dialogs->questions.empty());
        EXPECT_EQ(products(), 2u);
        // The refused save left the card open, so it is closed here before the next one opens.
        c.close();
    }
    // The opener gets an id only after a successful save, so after all the refusals this list must
    // still be empty.
    EXPECT_TRUE(saved.empty());
}

TEST_F(CardSaveTest, QuestionsStopTheSaveUnlessAnsweredYes) {
    struct Case {
        std::function<void(ProductCard&)> type;
        std::string question;
    };
    // The first 12 digits of the barcode case, weighted 1 and 3 in turn, add up to 35, so the
    // right check digit is 5 and the typed 2 is questioned. Box prices are compared with the
    // pieces: 6 × 2.00 = 12.00, less than 13.00.
    const std::vector<Case> cases = {
        {[](ProductCard& c) {
             // An empty price counts as 0, and the cost of 3 above it isn't refused as a loss;
             // only the question about the missing price comes up.
             put(c.f.price_e, "");
             put(c.f.cost_e, "3");
         },
         "Satış qiyməti|Satış qiyməti yazılmayıb (0.00). Yenə də yadda saxlansın?"},
        {[](ProductCard& c) { put(c.f.barcode_e, "4760001000012"); },
         "Barkod|EAN-13 yoxlama rəqəmi uyğun gəlmir — barkod səhv yazılmış ola bilər.\n\nYenə də yadda saxlansın?"},
        {[](ProductCard& c) {
             put(c.f.price_e, "2");
             put(c.f.box_e, "6");
             put(c.f.boxp_e, "13");
         },
         "Qutu|Qutu qiyməti (13.00 ₼) 6 ədədin qiymətindən (12.00 ₼) bahadır.\n\nYenə də yadda saxlansın?"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.question);
        dialogs->questions.clear();
        dialogs->answers = {false};
        ProductCard& c = fresh();
        k.type(c);
        EXPECT_FALSE(press_save());
        EXPECT_EQ(dialogs->questions, Texts{k.question});
        EXPECT_EQ(products(), 2u);
        // The same card is saved again without retyping, which also shows that No left it open
        // with its texts intact.
        dialogs->answers = {true};
        EXPECT_TRUE(press_save());
        EXPECT_EQ(products(), 3u);
        // The row is deleted by SQL, past the store's own methods, so the product list has to be
        // reloaded; otherwise the next case would not start from 2 products again.
        db().conn().run("DELETE FROM products WHERE name = 'Ayran'");
        db().reload_products();
    }
    // Nothing is asked where the rule holds: a 12-digit code, a box price within its pieces.
    dialogs->questions.clear();
    ProductCard& c = fresh();
    put(c.f.barcode_e, "476000100001");
    put(c.f.price_e, "2");
    put(c.f.box_e, "6");
    // The six pieces cost 12.00. The box price is over that by 0.004, less than half a hundredth,
    // and this raises no question.
    put(c.f.boxp_e, "12.004");
    EXPECT_TRUE(press_save());
    EXPECT_TRUE(dialogs->questions.empty());
}

TEST_F(CardSaveTest, ANewProductIsCreatedFromWhatWasTyped) {
    ProductCard& c = open();
    // The blanks around the name are cut off before it is stored.
    put(c.f.name_e, "  Kolbasa Atena  ");
    put(c.f.price_e, "1,5");
    // An empty cost is accepted and stored as 0, whereas a cost holding just a blank is refused as
    // not a number.
    put(c.f.cost_e, "");
    // Fractions are cut, not rounded: the minimum stock 2.9 is stored as 2, and the box count 6.7
    // further down as 6.
    put(c.f.min_stock_e, "2.9");
    put(c.f.ws_e, "1,4");
    put(c.f.barcode_e, "222");
    // Comma, semicolon and slash all separate codes. The second 111 is dropped as a duplicate, 222
    // because it is the product's own barcode, and 333.0 loses its ".0", which leaves "111,333".
    put(c.f.alt_e, "111, 222;111 / 333.0");
    put(c.f.exp_e, "25.12.2026");
    put(c.f.box_e, "6.7");
    // With the count cut to 6, the pieces cost 6 × 1.50 = 9.00, so a box price of 8 brings up no
    // question.
    put(c.f.boxp_e, "8");
    c.f.weighed_var->set_on(true);
    put(c.f.plu_e, "12");
    c.f.quick_var->set_on(true);
    ASSERT_TRUE(press_save());
    EXPECT_TRUE(dialogs->messages.empty());
    ASSERT_EQ(saved.size(), 1u);
    const Record& p = stored(saved[0]);
    EXPECT_EQ(text_of(p["name"]), "Kolbasa Atena");
    // Category and unit were not touched on the card, so the values here and below are the ones a
    // new card starts with; the same goes for the VAT, bonus and discount flags.
    EXPECT_EQ(text_of(p["category"]), "Digər");
    EXPECT_DOUBLE_EQ(number_of(p["price"]), 1.5);
    EXPECT_DOUBLE_EQ(number_of(p["cost"]), 0);
    EXPECT_DOUBLE_EQ(number_of(p["min_stock"]), 2);
    EXPECT_DOUBLE_EQ(number_of(p["wholesale_price"]), 1.4);
    EXPECT_EQ(text_of(p["unit"]), "ədəd");
    EXPECT_EQ(text_of(p["barcode"]), "222");
    EXPECT_EQ(text_of(p["alt_barcodes"]), "111,333");
    // Typed as day.month.year but stored as year-month-day.
    EXPECT_EQ(text_of(p["expiry"]), "2026-12-25");
    EXPECT_DOUBLE_EQ(number_of(p["box_qty"]), 6);
    EXPECT_DOUBLE_EQ(number_of(p["box_price"]), 8);
    EXPECT_TRUE(truth_of(p["weighed"]));
    // The PLU is filled with zeros to five digits, so 12 becomes 00012.
    EXPECT_EQ(text_of(p["plu"]), "00012");
    EXPECT_TRUE(truth_of(p["quick"]));
    EXPECT_TRUE(truth_of(p["vat_eligible"]));
    EXPECT_TRUE(truth_of(p["bonus_eligible"]));
    EXPECT_FALSE(truth_of(p["discount_eligible"]));
    EXPECT_DOUBLE_EQ(number_of(p["stock"]), 0);
}

// An edit writes only the fields the user changed: a cost that goods receiving changed
// meanwhile stays, and a cashier's unchanged locked fields meet no lock in the store.
TEST_F(CardSaveTest, AnEditSendsOnlyWhatTheUserChanged) {
    sign_in("kassir1", "Kassir");
    ProductCard& c = open(milk);
    // The card is already open with the old cost and price when this update changes them. The
    // actor is switched for that one write and set back to the cashier before the save, which must
    // then run under the cashier's locks.
    db().set_actor("", "");
    db().update_product(milk, Record{{"cost", 1.9}, {"price", 2.9}});
    db().set_actor("kassir1", "kassir1");
    put(c.f.name_e, "Süd Atena");
    ASSERT_TRUE(press_save());
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_TRUE(dialogs->messages.empty());
    // An edit hands the opener the product's existing id, just as a creation hands over the new
    // one.
    EXPECT_EQ(saved, Texts{milk});
    const Record& p = stored(milk);
    EXPECT_EQ(text_of(p["name"]), "Süd Atena");
    EXPECT_DOUBLE_EQ(number_of(p["cost"]), 1.9);
    EXPECT_DOUBLE_EQ(number_of(p["price"]), 2.9);
    EXPECT_EQ(text_of(p["alt_barcodes"]), "555");
    EXPECT_EQ(text_of(p["box_barcode"]), "B6");
}

TEST_F(CardSaveTest, AnExistingProductsQuestionsAndItsUnit) {
    // Cost above the sale price is a question for an existing product; Yes saves.
    ProductCard& c = open(milk);
    // The same two figures are refused outright on a new product's card.
    put(c.f.cost_e, "5");
    put(c.f.price_e, "4");
    dialogs->answers = {true};
    ASSERT_TRUE(press_save());
    EXPECT_DOUBLE_EQ(number_of(stored(milk)["cost"]), 5);
    // Declining the unit question leaves the whole product as it was.
    ProductCard& u = open(milk);
    put(u.f.name_e, "Süd yeni");
    // The stored cost is now 5, so a price of 6 stays above it and the unit question is the only
    // one asked.
    put(u.f.price_e, "6");
    u.f.unit_var->set("litr");
    dialogs->questions.clear();
    dialogs->answers = {false};
    EXPECT_FALSE(press_save());
    // The question uses the stored name "Süd", not the "Süd yeni" just typed.
    EXPECT_EQ(dialogs->questions,
              Texts{"Ölçü vahidi|\"Süd malının vahidi dəyişsin?\n\nədəd  →  litr\n\nQalıq və köhnə sənədlərdəki "
                    "rəqəmlər dəyişmir (məs. 0 ədəd → 0 litr). Lazım olsa qalığı \"Anbar idarəetməsi\"ndə düzəldin."});
    // The name was typed on the same card as the unit. Finding it unchanged shows that No stops
    // the whole save, not just the unit.
    EXPECT_EQ(text_of(stored(milk)["name"]), "Süd");
    dialogs->answers = {true};
    ASSERT_TRUE(press_save());
    EXPECT_EQ(text_of(stored(milk)["name"]), "Süd yeni");
    EXPECT_EQ(text_of(stored(milk)["unit"]), "litr");
    // Unticking the weighed box clears the PLU without a PLU check.
    ProductCard& w = open(cheese);
    w.f.weighed_var->set_on(false);
    ASSERT_TRUE(press_save());
    EXPECT_EQ(text_of(stored(cheese)["plu"]), "");
    EXPECT_FALSE(truth_of(stored(cheese)["weighed"]));
}

TEST_F(CardSaveTest, APictureGoesUnderTheNewIdAndARemovalDeletesIt) {
    ProductCard& c = fresh();
    // The bytes are placed straight into img_state, where the picture row leaves a chosen file, so
    // only the save's side is tested.
    c.f.img_state.data = small_jpeg();
    ASSERT_TRUE(press_save());
    ASSERT_EQ(saved.size(), 1u);
    // The product has no id until the save creates it, so the file's path can be built only now,
    // from the id given to the opener.
    const std::string id = saved[0];
    EXPECT_EQ(text_of(stored(id)["name"]), "Ayran");
    EXPECT_EQ(number_of(stored(id)["img"]), 1);
    const std::filesystem::path file = dir.path() / "images" / (id + ".jpg");
    EXPECT_TRUE(std::filesystem::exists(file));
    ProductCard& again = open(id);
    // Here the removal mark takes effect: the save sets img back to 0 and deletes the file.
    again.f.img_state.remove = true;
    ASSERT_TRUE(press_save());
    EXPECT_EQ(number_of(stored(id)["img"]), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(dialogs->messages.empty());
}

TEST_F(CardSaveTest, APriceChangeOffersLabels) {
    std::vector<std::string> labelled;
    // Stands in for the label window and notes the product names it is handed, which shows that
    // the accepted question leads on to the right product.
    product_windows().label_dialog = [&labelled](const Records& items) {
        for (const Record& it : items) labelled.push_back(text_of(it["product"]["name"]));
    };
    struct Case {
        const char* price;
        bool offered;
    };
    // The order matters, because the first case stores 2.51 and the second is measured against it:
    // 2.513 differs by 0.003, which is no change once rounded to hundredths.
    for (const Case& k : {Case{"2.51", true}, Case{"2.513", false}}) {
        dialogs->questions.clear();
        labelled.clear();
        ProductCard& c = open(milk);
        put(c.f.price_e, k.price);
        ASSERT_TRUE(press_save());
        // The offer comes LABEL_OFFER_MS after the save and not during it, so the test waits that
        // long plus 100 ms, for the case without an offer too.
        loop::wait(ProductCard::LABEL_OFFER_MS + 100);
        EXPECT_EQ(dialogs->questions.size(), k.offered ? 1u : 0u) << k.price;
        EXPECT_EQ(labelled, k.offered ? Texts{"Süd"} : Texts{}) << k.price;
        if (k.offered)
            EXPECT_EQ(dialogs->questions[0], "Qiymət dəyişdi|1 malın satış qiyməti dəyişdi:\nSüd\n\n"
                                             "Rəfdəki köhnə etiketləri dəyişmək üçün yeni etiket çap edilsin?");
    }
    // A new product is never offered labels.
    dialogs->questions.clear();
    fresh();
    ASSERT_TRUE(press_save());
    // The same wait is needed to prove an absence; checking at once would pass even if an offer
    // were on its way.
    loop::wait(ProductCard::LABEL_OFFER_MS + 100);
    EXPECT_TRUE(dialogs->questions.empty());
}

}  // namespace
}  // namespace varokan::app
