// The seller bonus rule dialog of the products' menu: its defaults from the first
// product's rule, the typed values it accepts and refuses, a rule set for three products
// and removed again, with the audit rows; and the rule's one-line text.
#include "app/screens/sellers/seller_bonus_rule.h"
#include "tests/app/screens/sellers/sellers_fixture.h"

namespace varokan::app::sellers_test {
namespace {

// Drives the bonus rule dialog from typed text to the stored rule. The tests open it for one or
// more products, type a value, and read the outcome from seller_bonus_items, which is keyed by
// product id and holds either a pct or an amt. An accepted value closes the window and raises done
// by one, while a refused one gives a warning and leaves the window open. Saving an empty field
// removes the rule.
TEST_F(SellerRuleTest, TypedValuesAreReadOrRefused) {
    // The limits are inclusive: 100 percent is accepted and 100.01 is not, and an amount of 100000
    // passes where 200000 fails. A decimal comma, a percent sign and outer spaces are tolerated.
    const struct {
        std::string typed, kind, warning;
        Record stored;
    } cases[] = {
        {"2,5", "％  Faiz", "", Record{{"pct", 2.5}}},
        {"5%", "％  Faiz", "", Record{{"pct", 5.0}}},
        {"  7 ", "₼  Hər ədədə məbləğ", "", Record{{"amt", 7.0}}},
        {"100", "％  Faiz", "", Record{{"pct", 100.0}}},
        {"100000", "₼  Hər ədədə məbləğ", "", Record{{"amt", 100000.0}}},
        {"abc", "％  Faiz", "Rəqəm yazın.", nullptr},
        {"-1", "₼  Hər ədədə məbləğ", "Səhv dəyər", nullptr},
        {"100.01", "％  Faiz", "Səhv dəyər", nullptr},
        {"200000", "₼  Hər ədədə məbləğ", "Səhv dəyər", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // All cases share one fixture, so old messages are cleared to make at(0) this case's
        // warning, and done is compared with its value before the case.
        dialogs->messages.clear();
        const int before = done;
        ui::Toplevel* win = open({products[0]});
        ASSERT_NE(win, nullptr);
        type_and_save(win, c.typed, c.kind);
        const Record rule = db().seller_bonus_items().value(text_of(products[0]["id"]), Record());
        if (c.warning.empty()) {
            EXPECT_EQ(done, before + 1);
            EXPECT_FALSE(win->exists());
            EXPECT_EQ(rule, c.stored);
        } else {
            EXPECT_EQ(dialogs->messages.at(0), "warning|Satıcı bonusu|" + c.warning);
            EXPECT_TRUE(win->exists()) << "the dialog stays open";
            EXPECT_EQ(done, before);
            // A refused value leaves the window open, so it is destroyed here before the next case
            // opens its own.
            win->destroy();
        }
    }
}

// A rule set for three products at once from the first one's defaults, then removed.
TEST_F(SellerRuleTest, ARuleForThreeProductsSetAndRemoved) {
    // Only the first product has a rule, so the 1.5 shown for all three can come from no other.
    db().set_seller_bonus_item(text_of(products[0]["id"]), "amt", 1.5);
    ui::Toplevel* win = open(products);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(kind(win)->get(), "₼  Hər ədədə məbləğ") << "the first product's rule";
    EXPECT_EQ(entry(win)->get(), "1.5");
    EXPECT_TRUE(varokan::testing::shows_text(win, "\U0001F9D1\u200D\U0001F4BC  3 mal"));
    loop::screenshot("seller_bonus_rule_dialog", "");
    // No kind is passed, so the amount kind filled in from the first rule stays in force and 0,5
    // is stored as amt 0.5.
    type_and_save(win, "0,5");
    const Record rules = db().seller_bonus_items();
    ASSERT_EQ(rules.size(), 3u);
    for (const Record& p : products) EXPECT_EQ(rules[text_of(p["id"])], (Record{{"amt", 0.5}}));
    win = open(products);
    type_and_save(win, "");
    EXPECT_TRUE(db().seller_bonus_items().empty());
    // Each save writes one audit row for the whole group, not one per product. The rule set
    // directly on the database above leaves none.
    EXPECT_EQ(audits(), (Texts{"3 mal: 0.50 ₼ / ədəd", "3 mal: silindi"}));
    EXPECT_EQ(done, 2);
}

TEST_F(SellerRuleTest, EscapeChangesNothing) {
    ui::Toplevel* win = open({products[1]});
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(kind(win)->get(), "％  Faiz");
    EXPECT_EQ(entry(win)->get(), "");
    // Something is typed first so that Escape has an unsaved value to discard.
    entry(win)->insert("0", "9");
    ui::Tk::get().call({"event", "generate", entry(win)->entry_path(), "<Escape>"});
    // The pending events must be handled before the window's state is checked.
    loop::settle();
    EXPECT_FALSE(win->exists());
    EXPECT_TRUE(db().seller_bonus_items().empty());
    EXPECT_TRUE(audits().empty());
    EXPECT_EQ(done, 0);
}

TEST(SellerRuleText, OneLinePerRule) {
    // Amounts keep two decimals, while a percentage drops needless zeros, so 5.0 reads 5%.
    EXPECT_EQ(_seller_bonus_txt(Record{{"amt", 1.5}}), "1.50 ₼ / ədəd");
    EXPECT_EQ(_seller_bonus_txt(Record{{"pct", 5.0}}), "5%");
    EXPECT_EQ(_seller_bonus_txt(Record{{"pct", 2.5}}), "2.5%");
    EXPECT_EQ(_seller_bonus_txt(Record::object()), "");
    EXPECT_EQ(_seller_bonus_txt(nullptr), "");
}

}  // namespace
}  // namespace varokan::app::sellers_test
