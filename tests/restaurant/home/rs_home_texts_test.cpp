// What the home page and the dialog of dishes without a recipe show, worked out without a
// window: greetings, figures, quick links, attention items, the dialog's order, pre-ticks
// and row texts.
#include <gtest/gtest.h>

#include "restaurant/screens/home/rs_home_texts.h"
#include "restaurant/screens/products/rs_no_recipe_rows.h"
#include "store/clock.h"
#include "store/editions.h"

namespace varokan::restaurant {
namespace {

// Makes products M0, M1 and so on, all with stock 0, so a test can choose the length of the list
// and still know each title and its order.
Records low_products(int n) {
    Records out;
    for (int i = 0; i < n; ++i)
        out.push_back(Record{{"name", "M" + std::to_string(i)}, {"stock", 0}, {"unit", "kq"}});
    return out;
}

Texts titles(const std::vector<HomeItem>& items) {
    Texts out;
    for (const HomeItem& i : items) out.push_back(i.title);
    return out;
}

TEST(RsHomeTexts, TheGreetingFollowsTheHour) {
    // Both edges of each span are tried: 5 to 11 is morning, 12 to 17 is daytime, and 18 to 4 is
    // evening, running on past midnight.
    const std::pair<int, const char*> cases[] = {
        {0, "Axşamınız xeyir"},  {4, "Axşamınız xeyir"},   {5, "Sabahınız xeyir"},
        {11, "Sabahınız xeyir"}, {12, "Günortanız xeyir"}, {17, "Günortanız xeyir"},
        {18, "Axşamınız xeyir"}, {23, "Axşamınız xeyir"},
    };
    for (const auto& [hour, greeting] : cases) EXPECT_EQ(rs_greeting(hour), greeting) << hour;
}

// Leading blanks are skipped before the first word is cut. Without a full name the greeting stands
// alone, with no comma, and the username is not used in its place.
TEST(RsHomeTexts, TheTitleTakesTheFirstWordOfTheFullName) {
    const std::pair<Record, const char*> cases[] = {
        {Record{{"full_name", "Aysel Quliyeva Məmməd qızı"}}, "Sabahınız xeyir, Aysel"},
        {Record{{"full_name", "  Rauf  "}}, "Sabahınız xeyir, Rauf"},
        {Record{{"full_name", "   "}}, "Sabahınız xeyir"},
        {Record{{"full_name", ""}}, "Sabahınız xeyir"},
        {Record{{"username", "admin"}}, "Sabahınız xeyir"},
        {Record(), "Sabahınız xeyir"},  // nobody signed in
    };
    for (const auto& [user, title] : cases) EXPECT_EQ(rs_home_title(9, user), title) << user.dump();
}

TEST(RsHomeTexts, TheSubtitleIsTheDateAndTheBusinessName) {
    const TimePoint day = local_time(2026, 3, 7, 10, 0);
    EXPECT_EQ(rs_home_subtitle(day, Record{{"business_name", "Çinar"}}), "07.03.2026  ·  Çinar");
    // A missing business name leaves the separator and its blanks standing after the date; the
    // text is not trimmed.
    EXPECT_EQ(rs_home_subtitle(day, Record::object()), "07.03.2026  ·  ");
}

TEST(RsHomeTexts, FiguresOfAnEmptyAndAFilledCatalogue) {
    // "low" is handed over as the list of products and not as a number; the figure shows its
    // length.
    const std::vector<HomeFigure> empty =
        rs_home_figures(Record{{"menu", 0}, {"raw", 0}, {"low", Record::array()}, {"stock_value", 0}});
    ASSERT_EQ(empty.size(), 4u);
    const Texts captions = {"menyuda", "xammal", "azalan / bitən", "anbarın dəyəri (maya)"};
    const Texts zero = {"0", "0", "0", fmt_money(0.0)};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(empty[i].caption, captions[i]);
        EXPECT_EQ(empty[i].value, zero[i]);
        EXPECT_EQ(empty[i].tone, HomeTone::Text) << i;
    }
    const std::vector<HomeFigure> filled = rs_home_figures(Record{
        {"menu", 12}, {"raw", 3}, {"low", low_products(2)}, {"stock_value", 1234.5}});
    EXPECT_EQ(filled[0].value, "12");
    EXPECT_EQ(filled[1].value, "3");
    EXPECT_EQ(filled[2].value, "2");
    // The same figure that is plain at 0 turns brick as soon as the list has an entry, here with
    // 2.
    EXPECT_EQ(filled[2].tone, HomeTone::Brick);
    EXPECT_EQ(filled[3].value, fmt_money(1234.5));
}

// The links keep one fixed order, whatever the user may open, and a view that is not allowed just
// drops out. The views "home" and "stock" bring no link of their own, so the last case is empty.
TEST(RsHomeTexts, QuickLinksOnlyForViewsTheUserMayOpen) {
    const std::pair<Texts, Texts> cases[] = {
        {{"home", "frontoffice", "products", "recipes", "receiving", "stockdocs", "stock"},
         {"Front office", "Yeni məhsul", "Mal qəbulu", "İnventarizasiya", "Kalkulyasiya"}},
        {{"home", "products", "recipes", "receiving", "stockdocs"},
         {"Yeni məhsul", "Mal qəbulu", "İnventarizasiya", "Kalkulyasiya"}},
        {{"home", "frontoffice"}, {"Front office"}},
        {{"home", "stock"}, {}},
    };
    for (const auto& [allowed, labels] : cases) {
        Texts got;
        for (const HomeLink& l : rs_home_links(allowed)) got.push_back(l.label);
        EXPECT_EQ(got, labels);
    }
}

TEST(RsHomeTexts, LowStockItemsAndTheRestSummedUp) {
    // Two empty lists give no items at all; the reassuring line seen on the page is not made here.
    EXPECT_TRUE(rs_home_attention(Record{{"low", Record::array()}, {"no_recipe", Record::array()}}).empty());
    // Six products still fit one by one. The seventh turns into a summary line, so 7 products give
    // 6 + 1 items, and 10 products leave 10 - 6 = 4 for the summary. The "no_recipe" key may be
    // missing altogether.
    const std::vector<HomeItem> six = rs_home_attention(Record{{"low", low_products(6)}});
    EXPECT_EQ(titles(six), (Texts{"M0", "M1", "M2", "M3", "M4", "M5"}));
    const std::vector<HomeItem> seven = rs_home_attention(Record{{"low", low_products(7)}});
    ASSERT_EQ(seven.size(), 7u);
    EXPECT_EQ(seven[6].title, "və daha 1 mal");
    EXPECT_EQ(seven[6].subtitle, "Stok bölməsinə baxın");
    EXPECT_EQ(seven[6].tone, HomeTone::Muted);
    EXPECT_EQ(rs_home_attention(Record{{"low", low_products(10)}})[6].title, "və daha 4 mal");

    // Zero and below are treated alike, as used up and brick. Anything above zero shows what is
    // left with its unit, in ochre; the list is taken as low already, with no minimum given.
    const Record low = Record::array({Record{{"name", "Yağ"}, {"stock", -3}, {"unit", "l"}},
                                      Record{{"name", "Un"}, {"stock", 0}, {"unit", "kq"}},
                                      Record{{"name", "Düyü"}, {"stock", 2.5}, {"unit", "kq"}}});
    const std::vector<HomeItem> items = rs_home_attention(Record{{"low", low}});
    EXPECT_EQ(items[0].subtitle, "bitib");
    EXPECT_EQ(items[0].tone, HomeTone::Brick);
    EXPECT_EQ(items[1].subtitle, "bitib");
    EXPECT_EQ(items[2].subtitle, "qalıb 2.5 kq");
    EXPECT_EQ(items[2].tone, HomeTone::Ochre);
    for (const HomeItem& i : items) EXPECT_FALSE(i.opens_no_recipe);
}

// Up to three names are joined with commas. From the fourth on, an ellipsis follows the third name
// directly, while the title still counts them all: four dishes give "4" and three names.
TEST(RsHomeTexts, DishesWithoutARecipeNameTheFirstThree) {
    const std::pair<Record, const char*> cases[] = {
        {Record::array({"Kola"}), "Kola"},
        {Record::array({"Kola", "Su", "Çay"}), "Kola, Su, Çay"},
        {Record::array({"Kola", "Su", "Çay", "Plov"}), "Kola, Su, Çay…"},
    };
    for (const auto& [names, shown] : cases) {
        const std::vector<HomeItem> items =
            rs_home_attention(Record{{"low", low_products(7)}, {"no_recipe", names}});
        // Seven low products give six lines and one summary, and the recipe line comes last, which
        // makes eight.
        ASSERT_EQ(items.size(), 8u);  // after the low stock and its summary
        const HomeItem& item = items.back();
        EXPECT_EQ(item.title, std::to_string(names.size()) + " yeməyin resepti yoxdur  →");
        EXPECT_EQ(item.subtitle, std::string(shown) + "   ·   birbaşa satılanları hazır mal edin");
        EXPECT_EQ(item.tone, HomeTone::Ochre);
        EXPECT_TRUE(item.opens_no_recipe);
    }
}

// The id repeats the name, which is enough here because the functions under test take plain
// records and no store is involved.
Record dish(const std::string& name, const std::string& category, double price = 0) {
    return Record{{"id", name}, {"name", name}, {"category", category}, {"price", price}};
}

Texts names_of(const Records& rows) {
    Texts out;
    for (const Record& r : rows) out.push_back(text_of(r["name"]));
    return out;
}

TEST(RsNoRecipeRows, CategoryThenNameByCodePointAfterLowerCasing) {
    // Lower-cased, the categories sort as bar, salatlar, toyuq, şorbalar, because ş (U+015F) lies
    // beyond z (U+007A). Inside "bar" the same rule puts Ərik after Zoğal, as ə is U+0259.
    const Records rows = rs_no_recipe_order({dish("Plov", "Salatlar"), dish("Ayran", "Bar"),
                                             dish("Şorba", "Şorbalar"), dish("Toyuq", "Toyuq"),
                                             dish("bozbaş", "bar"), dish("Alma", "Bar"),
                                             dish("Ərik", "Bar"), dish("Zoğal", "Bar")});
    // "bar" and "Bar" are one category; Ə and Ş come after every Latin a to z.
    EXPECT_EQ(names_of(rows),
              (Texts{"Alma", "Ayran", "bozbaş", "Zoğal", "Ərik", "Plov", "Toyuq", "Şorba"}));
    // Equal keys keep the store's order.
    EXPECT_EQ(names_of(rs_no_recipe_order({dish("Su", "Bar"), dish("su", "bar"), dish("SU", "BAR")})),
              (Texts{"Su", "su", "SU"}));
}

TEST(RsNoRecipeRows, NamesThatLookSoldAsBoughtStartTicked) {
    // Pins the size of the word list, so adding or dropping a word has to be done here as well.
    EXPECT_EQ(RS_NO_RECIPE_GUESS().size(), 18u);
    // The words are looked for anywhere in the name and without regard to case. "ŞİRƏ" matches
    // only if the lower-casing handles the letters Ş, İ and Ə, which a plain ASCII one would leave
    // as they are.
    const std::pair<const char*, bool> cases[] = {
        {"Ayran", true},          {"Limonad", true}, {"Coca-Cola 0.5", true}, {"Mineral su", true},
        {"Sirab qazlı", true},    {"ŞİRƏ portağal", true}, {"Çips", true},   {"Plov", false},
        {"Dolma", false},         {"Kabab", false},
        {"Sumax salatı", true},  // "su" inside a longer word: the user unticks it
    };
    for (const auto& [name, ticked] : cases) EXPECT_EQ(rs_no_recipe_guess(name), ticked) << name;
}

TEST(RsNoRecipeRows, RowTextAndMessage) {
    EXPECT_EQ(rs_no_recipe_row_text(dish("Limonad", "Bar", 2.5)),
              "Limonad   ·   Bar   ·   " + fmt_money(2.5));
    EXPECT_EQ(rs_made_goods_text(2), "2 məhsul hazır mala çevrildi — indi mal qəbulunda görünəcək.");
    // Zero has no wording of its own; the number is simply put into the same sentence.
    EXPECT_EQ(rs_made_goods_text(0), "0 məhsul hazır mala çevrildi — indi mal qəbulunda görünəcək.");
}

}  // namespace
}  // namespace varokan::restaurant
