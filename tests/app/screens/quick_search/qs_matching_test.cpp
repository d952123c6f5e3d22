// Quick search matching without a window: the order of product hits, the barcode query
// test, the Ctrl+F key test across layouts and the popup's place over the main window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/quick_search/qs_hotkey.h"
#include "app/screens/quick_search/qs_index.h"

namespace varokan::app {
namespace {

using Texts = std::vector<std::string>;

std::vector<QsEntry> index_of(const Records& products) {
    std::vector<QsEntry> idx;
    for (const Record& p : products)
        idx.push_back({_qs_norm(field(p, "name") + " " + field(p, "barcode") + " " + field(p, "category")),
                       _qs_norm(field(p, "name")), &p});
    return idx;
}

Texts names(const std::vector<const Record*>& hits) {
    Texts out;
    for (const Record* p : hits) out.push_back(field(*p, "name"));
    return out;
}

Texts hits_for(const Records& products, const std::string& q, int bc = -1) {
    const std::vector<QsEntry> idx = index_of(products);
    const std::string nq = _qs_norm(q);
    return names(qs_product_hits(idx, bc < 0 ? nullptr : &products[bc], nq, qs_words(nq)));
}

TEST(QuickSearchMatching, ProductHitsPutTheBarcodeHitFirstThenNamesBeginningWithTheQuery) {
    const Records goods = {Record{{"name", "Sabun"}},
                           Record{{"name", "Kofe sulu"}},
                           Record{{"name", "Su 1 l"}, {"barcode", "4760001"}},
                           Record{{"name", "Çay"}, {"barcode", "4760001234"}},
                           Record{{"name", "Кола"}, {"category", "İçki"}},
                           Record{{"name", "Su 1 l"}, {"barcode", "99"}}};
    struct Case {
        std::string q;
        int bc;
        Texts want;
    };
    const std::vector<Case> cases = {
        // A name beginning with the word comes first; a word inside another name next.
        {"su", -1, {"Su 1 l", "Su 1 l", "Kofe sulu"}},
        // The scanned product first and once, though another barcode holds the digits.
        {"4760001234", 3, {"Çay"}},
        {"4760001", 2, {"Su 1 l", "Çay"}},
        // Cyrillic and Latin meet in one key; the category is searched too.
        {"kola", -1, {"Кола"}},
        {"KOLA", -1, {"Кола"}},
        {"içki", -1, {"Кола"}},
        // Words in any order, each a piece of the text.
        {"l su", -1, {"Kofe sulu", "Su 1 l", "Su 1 l"}},
        {"sabun su", -1, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(hits_for(goods, c.q, c.bc), c.want) << c.q;
    // Punctuation alone has no words: every product passes, names in key order.
    EXPECT_EQ(hits_for(goods, "...").size(), goods.size());
}

TEST(QuickSearchMatching, EqualNameKeysKeepTheListOrder) {
    const Records goods = {Record{{"name", "Su"}, {"id", "b"}}, Record{{"name", "SU"}, {"id", "a"}},
                           Record{{"name", "su"}, {"id", "c"}}};
    const std::vector<QsEntry> idx = index_of(goods);
    Texts ids;
    for (const Record* p : qs_product_hits(idx, nullptr, "su", {"su"})) ids.push_back(field(*p, "id"));
    EXPECT_EQ(ids, (Texts{"b", "a", "c"}));
}

TEST(QuickSearchMatching, OnlySixOrMoreDigitsAndSpacesAreLookedUpAsABarcode) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"12345", false}, {"123456", true}, {"4760 0012 3456", true}, {"12345a", false},
        {"      ", false}, {"12 3 4", true}, {"-123456", false}};
    for (const auto& [q, want] : cases) EXPECT_EQ(qs_barcode_query(q), want) << q;
}

TEST(QuickSearchMatching, CtrlFIsTheKeysymFOrTheKeyThatCarriesFInTheLatinGroup) {
    constexpr int F_CODE = 41;  // the F key of a pc105 keyboard under X
    auto ev = [](std::string keysym, int keycode) {
        ui::Event e;
        e.keysym = std::move(keysym);
        e.keycode = keycode;
        e.state = 4;
        return e;
    };
    EXPECT_TRUE(qs_is_ctrl_f(ev("f", F_CODE), F_CODE));
    EXPECT_TRUE(qs_is_ctrl_f(ev("F", F_CODE), F_CODE));          // Ctrl+Shift+F
    EXPECT_TRUE(qs_is_ctrl_f(ev("Cyrillic_a", F_CODE), F_CODE));  // Russian layout
    EXPECT_TRUE(qs_is_ctrl_f(ev("f", 0), 0));
    // The Windows key code 70 is another key under X (F4 on a pc105 keyboard).
    EXPECT_FALSE(qs_is_ctrl_f(ev("F4", 70), F_CODE));
    EXPECT_FALSE(qs_is_ctrl_f(ev("g", 42), F_CODE));
    EXPECT_FALSE(qs_is_ctrl_f(ev("Cyrillic_a", F_CODE), 0));
}

TEST(QuickSearchMatching, PopupStandsCentredSeventyPixelsBelowTheMainWindowsTop) {
    EXPECT_EQ(qs_popup_geometry(0, 0, 1920), "1080x600+420+70");
    EXPECT_EQ(qs_popup_geometry(100, 50, 1000), "1080x600+100+120");
    EXPECT_EQ(qs_popup_geometry(0, 0, 800), "1080x600+0+70");
}

}  // namespace
}  // namespace varokan::app
