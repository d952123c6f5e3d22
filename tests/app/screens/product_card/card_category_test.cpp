// The card's category field: suggestions while typing, a pick, and Enter.
#include <gtest/gtest.h>

#include "app/kits/suggest_list.h"
#include "app/kits/window_kits.h"
#include "store/text_fold.h"
#include "tests/app/screens/product_card/card_form_fixture.h"

namespace varokan::app::card_testing {
namespace {

// Checks the category field against categories put into the store, partly by asking cat_suggest
// directly and partly by sending Tk keys and clicks to the entry. Each test adds its categories
// before open_form, because the card reads the list once at opening and a later addition is not
// offered. The popup is looked up by the entry it hangs on, and its state is waited for rather
// than assumed after typing.
class CardCategoryTest : public CardFormFixture {
  protected:
    void categories(const Texts& names) {
        for (const std::string& n : names) store().add_product_category(n);
    }
    // The suggestions for what the user typed (the list lower-cases it first).
    Texts offered(const std::string& typed) {
        Texts out;
        // Trimming comes first, so two blanks become an empty text and bring the whole list, just
        // as an empty field does.
        for (const Record& item : category->cat_suggest(pylower(trim(typed)))) {
            EXPECT_EQ(item["label"], item["cat"]);
            out.push_back(text_of(item["cat"]));
        }
        return out;
    }
    // Looked up anew at each call, so a wait sees the popup appear; callers test the pointer for
    // null before they read from it.
    SuggestState* list() { return window->kits().suggest()._suggest_state(f.cat_e); }
};

TEST_F(CardCategoryTest, BeginningMatchesComeFirstThenTheRestInListOrder) {
    categories({"Meyvə", "Ərzaq", "Tərəvəz", "İçki", "Işıq"});
    open_form();
    struct Case {
        std::string typed;
        Texts want;
    };
    // For "ər", Ərzaq begins with it and Tərəvəz holds it from its second letter. "I" folds to i,
    // which begins both İçki and Işıq, so these two come in the order they were added.
    for (const Case& c : std::vector<Case>{
             {"ər", {"Ərzaq", "Tərəvəz"}},
             {"Ər", {"Ərzaq", "Tərəvəz"}},
             {"və", {"Meyvə", "Tərəvəz"}},
             {"", {"Meyvə", "Ərzaq", "Tərəvəz", "İçki", "Işıq"}},
             {"  ", {"Meyvə", "Ərzaq", "Tərəvəz", "İçki", "Işıq"}},
             // The plain Unicode lower case: İ is i and a dot above, I is i.
             {"iç", {}},
             {"İç", {"İçki"}},
             {"İÇ", {"İçki"}},
             {"I", {"İçki", "Işıq"}},
             {"xyz", {}},
         })
        EXPECT_EQ(offered(c.typed), c.want) << c.typed;
}

TEST_F(CardCategoryTest, EnterTakesTheFirstSuggestionOrMovesOn) {
    // "Süd məhsulları" is added before "Süd", so Enter takes the first offer even though a later
    // one equals the typed text.
    categories({"Süd məhsulları", "Süd", "Çörək"});
    open_form();
    type(f.cat_e, "süd");
    key(f.cat_e, "Return");
    EXPECT_EQ(f.cat_e->get(), "Süd məhsulları");
    EXPECT_EQ(tk({"focus"}), f.cat_e->entry_path()) << "a pick keeps the focus";

    type(f.cat_e, "Təsərrüfat malları");
    key(f.cat_e, "Return");
    EXPECT_EQ(f.cat_e->get(), "Təsərrüfat malları");
    EXPECT_TRUE(run_until([&] { return tk({"focus"}) == f.cost_e->entry_path(); }))
        << "nothing to take: Enter goes on to the next field";
}

TEST_F(CardCategoryTest, ClickedSuggestionIsWrittenIn) {
    categories({"Meyvə", "Tərəvəz"});
    open_form();
    type(f.cat_e, "tər");
    // The list may come up some time after the key, and front() on an empty button list would be
    // undefined, so both the frame and a button are waited for.
    ASSERT_TRUE(run_until([&] { return list() && list()->frame && !list()->buttons.empty(); }));
    list()->buttons.front()->invoke();
    loop::settle();
    EXPECT_EQ(f.cat_e->get(), "Tərəvəz");
    EXPECT_EQ(list()->frame, nullptr);
}

TEST_F(CardCategoryTest, EmptyEntryShowsTheWholeListOnFocus) {
    Texts many;
    // Gives 75 names, numbered 101 to 175. With 60 of them shown, the closing line must speak of
    // 15 more.
    for (int i = 1; i <= 75; ++i) many.push_back("Kateqoriya " + std::to_string(100 + i));
    categories(many);
    open_form();
    store().add_product_category("Sonradan yaranan");
    loop::give_focus(f.cat_e->entry_path());
    ASSERT_TRUE(run_until([&] { return list() && list()->frame; }));
    EXPECT_GE(list()->items.size(), 60u);
    EXPECT_TRUE(varokan::testing::shows_text(f.win, "… daha 15 nəticə — axtarışı dəqiqləşdirin"));
    EXPECT_EQ(offered("sonradan"), Texts{}) << "the list is read once, when the card opens";
}

}  // namespace
}  // namespace varokan::app::card_testing
