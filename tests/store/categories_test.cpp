/*
 * Tests the product category operations of the store: the merged list, adding, finding similar
 * names, bulk moves, renaming and merging. A category lives in up to three places, namely the
 * products' own column, the stored list under product_categories and the rules under cat_rules,
 * and the tests check that an operation changes the right ones together. They prepare and inspect
 * these through raw SQL and meta writes, so that a result is judged by what is stored as well as
 * by what the store returns. Calls that should do nothing are checked by an unchanged audit count
 * and, for moves and merges, an unchanged products version.
 */
#include <gtest/gtest.h>

#include "store/errors.h"
#include "store/meta_table.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
using varokan::testing::StoreTest;

namespace {

const char* const NAME_LENGTH_ERROR = "Kateqoriyanın adı 1–40 simvol olmalıdır";

class CategoryTest : public StoreTest {
  protected:
    // The base fixture has to be set up before open, and both before any helper, since the helpers
    // go through store.
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
    }
    std::string add(const std::string& name, const std::string& category) {
        return store->add_product(varokan::testing::product(name, 1.0, category));
    }
    // Writes the text as it is, past the checks of add_product_category, so a test can store
    // repeats, blanks or text that is not JSON.
    void store_list(const std::string& text) {
        write_meta(store->conn(), "product_categories", text);
    }
    // Gives an empty string while no list has been stored, which differs from a stored empty list.
    std::string stored_text() { return text_of(store->get_meta("product_categories", "")); }
    // Reads the table itself, so a move that only changed the products held in memory would be
    // caught.
    std::string category_of(const std::string& id) {
        return text_of(store->conn().scalar("SELECT category FROM products WHERE id = ?", {id}));
    }
    // The flag is set by SQL behind the store's back, so the products must be reloaded for the
    // store to see it.
    void archive(const std::string& id) {
        store->conn().transaction(
            [&] { store->conn().run("UPDATE products SET archived = 1 WHERE id = ?", {id}); });
        store->reload_products();
    }
    // The newest audit row as "action | details".
    std::string last_audit() {
        Record row = store->conn().query_one(
            "SELECT action, details FROM audit_log ORDER BY id DESC LIMIT 1");
        return row.is_null() ? "" : text_of(row["action"]) + " | " + text_of(row["details"]);
    }
    int64_t audit_rows() {
        return store->conn().scalar("SELECT COUNT(*) FROM audit_log").get<int64_t>();
    }
};

}  // namespace

// The key folds the dotted and dotless i together, so IŞIQ, işıq and İŞIQ all give isiq. A run of
// blanks and punctuation becomes one space, as with the ampersand in the third case, and none is
// left at the ends. Null has the same key as empty text.
TEST(CategoryKey, FoldsAzerbaijaniLettersCaseAndPunctuation) {
    const std::pair<Record, std::string> cases[] = {
        {"Süd Məhsulları", "sud mehsullari"},
        {"SÜD-MƏHSULLARI", "sud mehsullari"},
        {"  Meyvə & Tərəvəz ", "meyve terevez"},
        {"IŞIQ", "isiq"},
        {"işıq", "isiq"},
        {"Isiq", "isiq"},
        {"İŞIQ", "isiq"},
        {"İçkilər", "ickiler"},
        {"Çay/Qəhvə", "cay qehve"},
        {"Ət_və_toyuq", "et ve toyuq"},
        {"Şirniyyat №2", "sirniyyat 2"},
        {"½ kq", "½ kq"},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& [name, key] : cases) EXPECT_EQ(DataStore::category_key(name), key) << name;
}

// Çörək və un is both stored and used, yet appears once, at its stored place. The product with a
// blank category adds no blank entry. Bakaleya and Digər would sort alike by code point or by
// alphabet; the next test tells the two apart.
TEST_F(CategoryTest, MergedListPutsStoredNamesFirstThenUsedOnesInCodePointOrder) {
    EXPECT_TRUE(store->product_categories().empty());
    store_list("[\"Meyvə-tərəvəz\", \"Çörək və un\"]");
    add("Çörək", "Çörək və un");
    add("Düyü", "Bakaleya");
    add("Sabun", "Digər");
    add("Boş", "");
    EXPECT_EQ(store->product_categories(),
              (Texts{"Meyvə-tərəvəz", "Çörək və un", "Bakaleya", "Digər"}));
}

// By code point Məişət and Uşaq would come before bakaleya, and Ət would come last. The expected
// order ignores case and puts each Azerbaijani letter in its own place, so Ç follows b and Ə comes
// before İ.
TEST_F(CategoryTest, UsedNamesSortInTheAlphabet) {
    for (const char* c : {"Ət və kolbasa", "Məişət", "İçkilər", "Çörək və un", "Şirniyyat",
                          "Uşaq məhsulları", "bakaleya"})
        add(std::string("mal ") + c, c);
    EXPECT_EQ(store->product_categories(),
              (Texts{"bakaleya", "Çörək və un", "Ət və kolbasa", "İçkilər", "Məişət", "Şirniyyat",
                     "Uşaq məhsulları"}));
}

// The stored repeat and the blank go, but süd stays beside Süd because they differ in case.
TEST_F(CategoryTest, OnlyExactRepeatsAreDropped) {
    store_list("[\"Süd\", \"Süd\", \"\"]");
    add("Ayran", "süd");
    add("Qatıq", "Süd");
    EXPECT_EQ(store->product_categories(), (Texts{"Süd", "süd"}));
}

TEST_F(CategoryTest, UnreadableOrNonListStoredValueReadsAsEmpty) {
    add("Sabun", "Digər");
    for (const char* text : {"[", "{\"a\": 1}", "5", "\"Süd\"", "", "[]"}) {
        store_list(text);
        EXPECT_EQ(store->product_categories(), (Texts{"Digər"})) << text;
    }
    // Adding over an unreadable list starts a new one instead of failing, and the old text is
    // replaced.
    store_list("not json");
    EXPECT_EQ(store->add_product_category("Süd"), "Süd");
    EXPECT_EQ(stored_text(), "[\"Süd\"]");
}

// Only the ends are trimmed: the double space inside Ev  əşyaları is kept, unlike in a bulk move.
// İçkilər is merely used by a product, so it is listed but not written into the stored list.
TEST_F(CategoryTest, AddTrimsAndStoresInCreationOrder) {
    add("Çay", "İçkilər");
    EXPECT_EQ(store->add_product_category("  Şirniyyat  "), "Şirniyyat");
    EXPECT_EQ(store->add_product_category("Ev  əşyaları"), "Ev  əşyaları");
    EXPECT_EQ(stored_text(), "[\"Şirniyyat\", \"Ev  əşyaları\"]");
    EXPECT_EQ(store->product_categories(), (Texts{"Şirniyyat", "Ev  əşyaları", "İçkilər"}));
    EXPECT_EQ(last_audit(), "Kateqoriya yaradıldı | Ev  əşyaları");
}

TEST_F(CategoryTest, AddRefusesBadLengthsAndCaseRepeats) {
    add("Çörək", "Çörək və un");
    store_list("[\"Süd\", \"içkilər\"]");
    // Counted after the setup, so that the comparison below covers the refused calls alone.
    const int64_t rows = audit_rows();
    // ÇÖRƏK VƏ UN clashes with a name known only from a product, süd with a stored one, so both
    // sources are searched. Both clash by case alone.
    const std::pair<std::string, const char*> refused[] = {
        {"", NAME_LENGTH_ERROR},
        {"   ", NAME_LENGTH_ERROR},
        {std::string(41, 'a'), NAME_LENGTH_ERROR},
        {"ÇÖRƏK VƏ UN", "Bu kateqoriya artıq var"},
        {" süd ", "Bu kateqoriya artıq var"},
    };
    for (const auto& [name, message] : refused) {
        try {
            store->add_product_category(name);
            ADD_FAILURE() << name << " was accepted";
        } catch (const ValidationError& e) {
            EXPECT_STREQ(e.what(), message) << name;
        }
    }
    EXPECT_EQ(stored_text(), "[\"Süd\", \"içkilər\"]");
    EXPECT_EQ(audit_rows(), rows);
    EXPECT_THROW(store->add_product_category(nullptr), ValidationError);

    // Forty characters, also non-ASCII ones, fit; Sud and İçkilər only share a key.
    const std::string forty = "Ə" + std::string(39, 'b');
    // The name is 40 characters but 41 bytes in UTF-8, as Ə takes two, so the limit must count
    // characters.
    EXPECT_EQ(store->add_product_category(forty), forty);
    EXPECT_EQ(store->add_product_category("Sud"), "Sud");
    EXPECT_EQ(store->add_product_category("İçkilər"), "İçkilər");
}

// Süd, süd and Sud share a key and form one group. süd leads with 10 products; Süd and Sud tie at
// 3 and keep their list order. A name without products still counts as a member, as İçkilər with 0
// does, while Çay and Tək have no partner and are left out.
TEST_F(CategoryTest, SimilarNamesGroupLargestFirstKeepingListOrderOnTies) {
    store_list("[\"Süd\", \"Çay\", \"süd\", \"Sud\", \"İçkilər\", \"içkilər\", \"Tək\"]");
    for (int i = 0; i < 3; ++i) add("a", "Süd");
    for (int i = 0; i < 10; ++i) add("b", "süd");
    for (int i = 0; i < 3; ++i) add("c", "Sud");
    add("d", "içkilər");
    add("e", "Çay");
    EXPECT_EQ(store->similar_categories(), Record::parse(R"([[["süd", 10], ["Süd", 3], ["Sud", 3]],
                                [["içkilər", 1], ["İçkilər", 0]]])"));
}

TEST_F(CategoryTest, BulkMoveNormalisesAndReusesTheExistingForm) {
    store_list("[\"Süd məhsulları\"]");
    const std::string a = add("Ayran", "Digər"), b = add("Kefir", "Digər");
    const std::string gone = add("Qatıq", "Digər");
    archive(gone);
    const int64_t ver = store->products_ver();
    // Five ids give 2: the repeated one counts once, and the archived and unknown ones are skipped
    // without an error. The name loses its extra spaces and then takes the spelling already in the
    // list.
    EXPECT_EQ(
        store->set_products_category(Record::array({a, b, a, gone, "nope"}), "  SÜD   MƏHSULLARI "),
        2);
    EXPECT_EQ(category_of(a), "Süd məhsulları");
    EXPECT_EQ(category_of(b), "Süd məhsulları");
    EXPECT_EQ(category_of(gone), "Digər");
    EXPECT_GT(store->products_ver(), ver);
    EXPECT_EQ(last_audit(), "Kateqoriya dəyişdi (toplu) | 2 mal → Süd məhsulları");

    // A blank name is no refusal here; it moves the product to Digər.
    EXPECT_EQ(store->set_products_category(Record::array({a}), "   "), 1);
    EXPECT_EQ(category_of(a), "Digər");
    EXPECT_EQ(store->set_products_category(Record::array({b}), "Yeni   ad"), 1);
    EXPECT_EQ(category_of(b), "Yeni ad");
    EXPECT_EQ(stored_text(), "[\"Süd məhsulları\"]");  // the stored list is not touched
}

// The name has 42 characters. Cutting it to 40 leaves 39 letters and a space, and the space must
// go as well, hence 39.
TEST_F(CategoryTest, BulkMoveCutsLongNamesWithoutATrailingSpace) {
    const std::string a = add("Ayran", "Digər");
    store->set_products_category(Record::array({a}), std::string(39, 'x') + " yz");
    EXPECT_EQ(category_of(a), std::string(39, 'x'));
}

// Archived, unknown and absent ids all come to nothing to move, so neither the version nor the
// audit log may change.
TEST_F(CategoryTest, BulkMoveOfNoActiveProductWritesNothing) {
    const std::string a = add("Ayran", "Digər");
    archive(a);
    const int64_t ver = store->products_ver(), rows = audit_rows();
    EXPECT_EQ(store->set_products_category(Record::array({a, "nope"}), "Süd"), 0);
    EXPECT_EQ(store->set_products_category(Record::array(), "Süd"), 0);
    EXPECT_EQ(category_of(a), "Digər");
    EXPECT_EQ(store->products_ver(), ver);
    EXPECT_EQ(audit_rows(), rows);
}

TEST_F(CategoryTest, RenameMovesProductsRuleAndStoredName) {
    store_list("[\"Süd\", \"Ət\", \"Qatıq\"]");
    write_meta(store->conn(), "cat_rules", R"({"Süd": {"percent": 5}, "Çay": {"percent": 2}})");
    const std::string a = add("Ayran", "Süd"), b = add("Kefir", "Süd"), c = add("Çay", "Çay");
    archive(b);
    // The new name is already in the list. It takes the place of Süd, and its own later entry
    // goes, so the list has no repeat.
    EXPECT_EQ(store->rename_category(" Süd ", " Qatıq "), 2);
    EXPECT_EQ(category_of(a), "Qatıq");
    EXPECT_EQ(category_of(b), "Qatıq");  // archived products move too
    EXPECT_EQ(category_of(c), "Çay");
    EXPECT_EQ(stored_text(), "[\"Qatıq\", \"Ət\"]");
    EXPECT_EQ(Record::parse(text_of(store->get_meta("cat_rules"))),
              Record::parse(R"({"Çay": {"percent": 2}, "Qatıq": {"percent": 5}})"));
    EXPECT_EQ(last_audit(), "Kateqoriyanın adı dəyişdi | Süd → Qatıq (2 mal)");
    EXPECT_EQ(store->product_categories(), (Texts{"Qatıq", "Ət", "Çay"}));
}

// When both names have a rule, neither is overwritten and the old name's rule stays where it is. A
// was never in the stored list, yet the new name B is written there.
TEST_F(CategoryTest, RenameKeepsTheNewNamesOwnRuleAndStoresAnUnstoredOldName) {
    write_meta(store->conn(), "cat_rules", R"({"A": {"percent": 1}, "B": {"percent": 9}})");
    add("x", "A");
    EXPECT_EQ(store->rename_category("A", "B"), 1);
    EXPECT_EQ(Record::parse(text_of(store->get_meta("cat_rules"))),
              Record::parse(R"({"A": {"percent": 1}, "B": {"percent": 9}})"));
    EXPECT_EQ(stored_text(), "[\"B\"]");
}

TEST_F(CategoryTest, RenameRefusalsAndNoOps) {
    const std::string a = add("Ayran", "Süd");
    for (const std::string& bad : {std::string("  "), std::string(41, 'q')}) {
        try {
            store->rename_category("Süd", bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const ValidationError& e) {
            EXPECT_STREQ(e.what(), NAME_LENGTH_ERROR);
        }
    }
    const int64_t rows = audit_rows();
    // A blank old name, or a new name equal to the old one once trimmed, returns 0 instead of
    // throwing. The bad new names above do throw.
    EXPECT_EQ(store->rename_category("  ", "Yeni"), 0);
    EXPECT_EQ(store->rename_category("Süd", " Süd"), 0);
    EXPECT_EQ(category_of(a), "Süd");
    EXPECT_EQ(stored_text(), "");
    EXPECT_EQ(audit_rows(), rows);
}

TEST_F(CategoryTest, MergeMovesSourcesIntoTarget) {
    store_list("[\"Süd\", \"süd\", \"Ət\", \"Sud\"]");
    const std::string a = add("a", "süd"), b = add("b", "Sud"), c = add("c", "Süd");
    const std::string d = add("d", "Ət");
    archive(b);
    // Of the five sources the blank, the target itself and the second süd drop out, leaving süd
    // and Sud. Each has one product, and the archived one counts, so the result is 2. Süd is not a
    // source and keeps its product, although it has the same key.
    EXPECT_EQ(store->merge_categories(" Süd məhsulları ",
                                      Record::array({"süd", "", "Sud", "Süd məhsulları", "süd"})),
              2);
    EXPECT_EQ(category_of(a), "Süd məhsulları");
    EXPECT_EQ(category_of(b), "Süd məhsulları");
    EXPECT_EQ(category_of(c), "Süd");
    EXPECT_EQ(category_of(d), "Ət");
    EXPECT_EQ(stored_text(), "[\"Süd\", \"Ət\", \"Süd məhsulları\"]");
    EXPECT_EQ(last_audit(), "Kateqoriyalar birləşdirildi | süd, Sud → Süd məhsulları (2 mal)");

    // A target already stored keeps its place.
    EXPECT_EQ(store->merge_categories("Süd", Record::array({"Süd məhsulları"})), 2);
    EXPECT_EQ(stored_text(), "[\"Süd\", \"Ət\"]");
}

TEST_F(CategoryTest, MergeGivesTheTargetTheFirstSourceRuleUnlessItHasOne) {
    struct Case {
        const char* rules;
        const char* after;
    };
    const Case cases[] = {
        // The target without a rule takes the first source's that has one; the later
        // source's rule stays behind.
        {R"({"Meyve": {"disc": 5, "bonus": 0}, "MEYVƏ": {"disc": 7, "bonus": 1}})",
         R"({"MEYVƏ": {"disc": 7, "bonus": 1}, "Meyvə": {"disc": 5, "bonus": 0}})"},
        // The target's own rule is kept.
        {R"({"Meyvə": {"disc": 2, "bonus": 0}, "Meyve": {"disc": 5, "bonus": 0}})",
         R"({"Meyvə": {"disc": 2, "bonus": 0}, "Meyve": {"disc": 5, "bonus": 0}})"},
        {R"({"Çay": {"disc": 3, "bonus": 0}})", R"({"Çay": {"disc": 3, "bonus": 0}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rules);
        write_meta(store->conn(), "cat_rules", c.rules);
        // Every round shares one store. The merge empties Meyve, so a new product is needed each
        // time, and exactly one is moved.
        add("a", "Meyve");
        EXPECT_EQ(store->merge_categories("Meyvə", Record::array({"Meyve", "MEYVƏ"})), 1);
        EXPECT_EQ(Record::parse(text_of(store->get_meta("cat_rules"))), Record::parse(c.after));
    }
}

TEST_F(CategoryTest, MergeIntoNothingIsRefused) {
    store_list("[\"Süd\", \"süd\"]");
    const std::string a = add("a", "Süd");
    const int64_t ver = store->products_ver(), rows = audit_rows();
    // A blank target or no source left: nothing moves, nothing is written, no error.
    struct Case {
        Record target, sources;
    };
    // The first three have a blank or null target; the last has a target but is left with no
    // source once the target and the blank are taken out.
    for (const Case& c : {Case{"  ", Record::array({"Süd"})}, Case{"", Record::array({"süd"})},
                          Case{nullptr, Record::array({"Süd"})}, Case{"Süd", Record::array({"Süd", ""})}}) {
        EXPECT_EQ(store->merge_categories(c.target, c.sources), 0) << text_of(c.target);
    }
    EXPECT_EQ(category_of(a), "Süd");
    EXPECT_EQ(stored_text(), "[\"Süd\", \"süd\"]");
    EXPECT_EQ(store->products_ver(), ver);
    EXPECT_EQ(audit_rows(), rows);
}
