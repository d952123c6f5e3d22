// Size grids: which are on, custom size lists kept in meta byte for byte, the size order and
// the grid guess.
#include "tests/clothing/geyim_fixture.h"

namespace varokan::testing {
namespace {

using clothing::GeyimStore;

class SizeGridsTest : public GeyimTest {
  protected:
    // The codes keep the order in which gy_grids(true) returns them, so comparing the result
    // checks the order as well as which grids are on.
    Texts active_codes() {
        Texts out;
        for (const Record& g : gy().gy_grids(true)) out.push_back(text_of(g["code"]));
        return out;
    }
    std::string meta(const char* key) { return text_of(store->get_meta(key, "<none>")); }
};

TEST_F(SizeGridsTest, AFreshShopHasTheDefaultGridsOn) {
    const Records all = gy().gy_grids(false);
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all[3]["code"], "cins");
    EXPECT_EQ(all[3]["title"], "Cins şalvar (W)");
    EXPECT_EQ(active_codes(), (Texts{"geyim", "ayaqqabi", "tek"}));
}

TEST_F(SizeGridsTest, TheStoredSwitchListDecides) {
    struct Case {
        const char* stored;
        Texts active;
    };
    // An unknown code in the list is dropped, and an empty array is a valid choice that turns all
    // grids off. Text that does not parse, or JSON that is not an array, falls back to the default
    // three.
    for (const Case& c : std::vector<Case>{{"[\"kisi\", \"yox\"]", {"kisi"}},
                                           {"[]", {}},
                                           {"not json", {"geyim", "ayaqqabi", "tek"}},
                                           {"{\"a\": 1}", {"geyim", "ayaqqabi", "tek"}}}) {
        store->set_meta("gy_grids", c.stored);
        EXPECT_EQ(active_codes(), c.active) << c.stored;
    }
}

TEST_F(SizeGridsTest, SwitchingWritesTheListAndRefusesToLeaveNone) {
    gy().gy_save_grid("kisi", true);
    // Nothing was stored before, so the new code is appended to the three defaults.
    EXPECT_EQ(meta("gy_grids"), "[\"geyim\", \"ayaqqabi\", \"tek\", \"kisi\"]");
    gy().gy_save_grid("geyim", true);  // on already: moves to the end
    // The list is read in the grids' order, so it is written back so too.
    EXPECT_EQ(meta("gy_grids"), "[\"kisi\", \"ayaqqabi\", \"tek\", \"geyim\"]");
    EXPECT_EQ(active_codes(), (Texts{"geyim", "kisi", "ayaqqabi", "tek"}));
    // This leaves "tek" as the only active grid, so switching it off next must be refused and the
    // stored list must stay byte for byte the same.
    for (const char* code : {"geyim", "kisi", "ayaqqabi"}) gy().gy_save_grid(code, false);
    const std::string before = meta("gy_grids");
    EXPECT_EQ(refusal([&] { gy().gy_save_grid("tek", false); }), "Ən azı bir ölçü cədvəli aktiv olmalıdır");
    EXPECT_EQ(meta("gy_grids"), before);
    EXPECT_EQ(refusal([&] { gy().gy_save_grid("xx", true); }), "Naməlum ölçü cədvəli");
    // The entries run oldest first: the front one is the "kisi" switch that opened this test.
    EXPECT_EQ(audit_details("Ölçü cədvəli").front(), "Kişi geyimi (rəqəmlə): aktiv");
}

TEST_F(SizeGridsTest, CustomSizesAreStoredUntilTheBuiltInListComesBack) {
    // A null switch changes the sizes only. Both the semicolon and the comma separate sizes, and
    // the blanks around them go.
    gy().gy_save_grid("geyim", nullptr, "S; M, L");
    EXPECT_EQ(meta("gy_grid_sizes"), "{\"geyim\": [\"S\", \"M\", \"L\"]}");
    gy().gy_save_grid("ayaqqabi", true, Record::array({"36", "37", "38"}));
    gy().gy_save_grid("qadin", nullptr, "Ölçü 1, Ölçü 2");
    EXPECT_EQ(meta("gy_grid_sizes"),
              "{\"geyim\": [\"S\", \"M\", \"L\"], \"ayaqqabi\": [\"36\", \"37\", \"38\"], "
              "\"qadin\": [\"Ölçü 1\", \"Ölçü 2\"]}");
    EXPECT_EQ(gy().gy_size_order("geyim"), (Texts{"S", "M", "L"}));
    // A switched-off grid keeps its sizes and stays off.
    EXPECT_EQ(gy().gy_size_order("qadin"), (Texts{"Ölçü 1", "Ölçü 2"}));
    EXPECT_EQ(active_codes(), (Texts{"geyim", "ayaqqabi", "tek"}));
    // The same eight sizes in another order still count as a custom list. Only the built-in order,
    // saved next, removes the "geyim" entry from meta.
    gy().gy_save_grid("geyim", nullptr, "XL, XS, S, M, L, XXL, 3XL, 4XL");
    EXPECT_EQ(gy().gy_size_order("geyim").front(), "XL");
    gy().gy_save_grid("geyim", nullptr, "XS, S, M, L, XL, XXL, 3XL, 4XL");
    EXPECT_EQ(meta("gy_grid_sizes"), "{\"ayaqqabi\": [\"36\", \"37\", \"38\"], \"qadin\": [\"Ölçü 1\", \"Ölçü 2\"]}");
    // Separators alone leave no size, which is refused rather than taken as a wish to clear the
    // list.
    EXPECT_EQ(refusal([&] { gy().gy_save_grid("geyim", nullptr, " , ;"); }),
              "Ölçüləri vergüllə yazın (məs. S, M, L)");
    EXPECT_EQ(audit_details("Ölçü cədvəli")[1], "Ayaqqabı: aktiv · 36, 37, 38");
    EXPECT_EQ(gy().gy_size_order("nothing"), Texts{});
}

TEST_F(SizeGridsTest, SizesSortByGridThenNumberThenText) {
    struct Case {
        const char* grid;
        Record sizes;
        Texts sorted;
    };
    // The grid's own sizes come first in grid order, then numbers by value, then other texts in
    // byte order, with exact duplicates dropped. So "9.5" precedes "10", "42,5" counts as a number
    // despite its comma, and "m" is not the grid's "M".
    const std::vector<Case> cases = {
        {"geyim", {"M", "XS", "44", "Free", "XXL", "38", "free", "M"}, {"XS", "M", "XXL", "38", "44", "Free", "free"}},
        {"usaq", {"104", "98", "110"}, {"98", "104", "110"}},
        {"none", {"10", "9.5", "S", "2"}, {"2", "9.5", "10", "S"}},
        {"geyim", {"m", "M", "42,5", "1e2", "W30"}, {"M", "42,5", "1e2", "W30", "m"}},
    };
    for (const Case& c : cases) EXPECT_EQ(gy().gy_sizes_sorted(c.grid, c.sizes), c.sorted) << c.sizes.dump();
    EXPECT_EQ(gy().gy_sizes_sorted("geyim", nullptr), Texts{});
}

TEST(GridGuess, TheFirstRangeHoldingEverySizeDecides) {
    struct Case {
        Record sizes;
        const char* grid;
    };
    // One size can move the whole guess: 44 and 46 fit "ayaqqabi", but adding 48 gives "kisi".
    // Leading zeros do not matter, and numbers work as well as texts.
    const std::vector<Case> cases = {
        {Record::array(), "tek"},        {{" "}, "tek"},          {{"Tək ölçü"}, "tek"},
        {{"TEK"}, "tek"},                {{"-"}, "tek"},          {{"tek", "S"}, "geyim"},
        {{"S", "M", "L"}, "geyim"},      {{"42.5"}, "geyim"},     {{"W30"}, "geyim"},
        {{"36", "37", "38"}, "ayaqqabi"}, {{"44", "46"}, "ayaqqabi"}, {{"44", "46", "48"}, "kisi"},
        {{"36", "38", "48", "50"}, "qadin"}, {{"26", "28", "30", "32"}, "cins"},
        {{"56", "62", "68"}, "usaq"},    {{"3"}, "usaq"},         {{"47"}, "ayaqqabi"},
        {{"48"}, "kisi"},                {{"036", "038"}, "ayaqqabi"}, {Record::array({44, 46, 48}), "kisi"},
    };
    for (const Case& c : cases) EXPECT_EQ(GeyimStore::_gy_guess_grid(c.sizes), c.grid) << c.sizes.dump();
    // Each built-in list must lead back to its own grid, so a change to a list or to the guess
    // ranges has to keep the two in step.
    for (const clothing::Grid& g : clothing::GY_GRIDS)
        EXPECT_EQ(GeyimStore::_gy_guess_grid(Record(g.sizes)), g.code);
}

}  // namespace
}  // namespace varokan::testing
