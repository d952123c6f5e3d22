// "Eynisini yarat" of a receipt line: the copy made at once in the retail shop (its
// record, its line below the source line, the audit entry, a refusal of the store), and
// through a stand-in product card in the other editions.
#include "tests/app/screens/receiving/receiving_fixture.h"

#include "app/screens/receiving/receipt_clone.h"
#include "store/product_fields.h"
#include "store/text_fold.h"

namespace varokan::app::receiving_test {
namespace {

// clone_record is checked by itself, without a window or a store. The source has no expiry and
// holds an id, stock and all four codes, so what is dropped, blanked, carried over and filled in
// can each be seen.
TEST(ReceiptCloneRules, TheCopyKeepsTheSettingsAndDropsCodesAndStock) {
    const Record source{{"id", "9"},          {"name", "Süd 1 l"},        {"category", "Süd"},
                        {"price", 1.6},       {"cost", 1.2},              {"stock", 40},
                        {"unit", "ədəd"},     {"barcode", "4760001"},     {"alt_barcodes", "4760002"},
                        {"box_barcode", "14760001"}, {"plu", "00012"},    {"weighed", 0},
                        {"vat_eligible", 1},  {"box_qty", 12}};
    const Record copy = clone_record(source);
    EXPECT_FALSE(copy.contains("id"));
    // The key must exist even where the source has no value for it. The copy is const, so the
    // lookups by [] further down cannot add a missing key and rely on finding it.
    for (const std::string& field : PRODUCT_FIELDS) EXPECT_TRUE(copy.contains(field)) << field;
    EXPECT_EQ(copy["name"], "Süd 1 l (kopya)");
    // The codes become empty strings rather than null or missing keys. The weighed setting is
    // still carried over although plu is cleared.
    for (const char* field : {"barcode", "alt_barcodes", "box_barcode", "plu"}) EXPECT_EQ(copy[field], "") << field;
    EXPECT_EQ(copy["stock"], 0);
    for (const char* field : {"category", "price", "cost", "unit", "weighed", "vat_eligible", "box_qty"})
        EXPECT_EQ(copy[field], source[field]) << field;
    // Null here differs from the "" of the cleared codes: null means that the source had nothing
    // to copy.
    EXPECT_TRUE(copy["expiry"].is_null()) << "a field the source lacks stays empty";

    // A 117-character name gives exactly 120: the name, a blank, "(" and "k".
    std::string long_name;
    while (char_count(long_name) < 116) long_name += "ə";
    // The last letter brings the name to 117 characters. In UTF-8 each "ə" takes two bytes, so the
    // name is 233 bytes long and a limit counted in bytes would cut it elsewhere. With the full "
    // (kopya)" it would be 125 characters, so only three of the suffix's eight fit.
    long_name += "x";
    const Record cut = clone_record(Record{{"name", long_name}});
    EXPECT_EQ(char_count(text_of(cut["name"])), CLONE_NAME_MAX);
    EXPECT_EQ(text_of(cut["name"]), long_name + " (k");
}

// Each of the three figures falls back separately: a filled field of the source line wins, a blank
// cost or price comes from the copy's record, and a blank quantity becomes 1. In the third case
// "2,5" and "4" stay while the blank cost becomes "2.5".
TEST(ReceiptCloneRules, TheCopysLineTakesTheSourceLinesFiguresOrItsOwn) {
    struct Case {
        const char *qty, *cost, *price;
        Texts want;  // qty, cost, price of the copy's line
    };
    const Record copy{{"id", "20"}, {"name", "X (kopya)"}, {"cost", 2.5}, {"price", 3.75}};
    // The typed text is kept as it stands: "1.20" does not become "1.2", and the comma in "2,5"
    // survives. Only figures taken from the record are turned from numbers into text.
    const Case cases[] = {{"12", "1.20", "1.60", {"12", "1.20", "1.60"}},
                          {"", "", "", {"1", "2.5", "3.75"}},
                          {"2,5", "", "4", {"2,5", "2.5", "4"}}};
    for (const Case& c : cases) {
        ReceivingLine src;
        src.qty = c.qty;
        src.cost = c.cost;
        src.price = c.price;
        const ReceivingLine ln = clone_line(src, copy);
        EXPECT_EQ((Texts{ln.qty, ln.cost, ln.price}), c.want) << c.qty << "|" << c.cost << "|" << c.price;
    }
}

class ReceiptCloneTest : public ReceivingTest {
  protected:
    // An entry without an action reads as an empty string, so it is passed over instead of raising
    // an error. The order of list_audit is kept.
    Records audit_of(const std::string& action) {
        Records out;
        for (const Record& r : store().list_audit())
            if (r.value("action", std::string()) == action) out.push_back(r);
        return out;
    }
    std::size_t product_count() { return store().products()->size(); }
};

TEST_F(ReceiptCloneTest, InTheShopTheCopyIsStoredAndItsLineStandsBelowTheSource) {
    open_new_receipt();
    screen()._recv_add_many(Records{milk, bread});
    // This reference is for filling in the line before the copy is made. Adding a line can move
    // the elements, so the checks afterwards read the receipt again.
    ReceivingLine& src = recv().recv_lines[0];
    src.qty = "12";
    src.cost = "1.20";
    src.price = "1.60";
    // The catalogue changed since the line was made: its values are copied.
    store().update_product(id_of(milk), Record{{"category", "Süd məhsulları"}});
    ASSERT_TRUE(screen().clone().available());
    screen()._recv_clone_product(recv().recv_lines[0]);

    const ReceivingLines& lines = recv().recv_lines;
    // The size is asserted before lines[1] and lines[2] are read, since indexing past the end is
    // undefined.
    ASSERT_EQ(lines.size(), 3u);
    const ReceivingLine& made = lines[1];
    EXPECT_EQ(text_of(made.product["name"]), "Süd Atena 1L (kopya)");
    // The new category can only come from the catalogue, because the line's own record was made
    // before the update.
    EXPECT_EQ(text_of(made.product["category"]), "Süd məhsulları");
    EXPECT_EQ(text_of(made.product["barcode"]), "");
    EXPECT_EQ(number_of(made.product["stock"]), 0.0);
    EXPECT_EQ((Texts{made.qty, made.cost, made.price}), (Texts{"12", "1.20", "1.60"}));
    EXPECT_EQ(line_pid(lines[2]), id_of(bread));
    EXPECT_EQ(row_ids()[1], _recv_key(made));
    // The selection holds the new row alone, so the source line does not stay selected beside it.
    EXPECT_EQ(screen().recv_tree()->selection(), Texts{_recv_key(made)});
    const Records audit = audit_of("Mal kopyalandı");
    ASSERT_EQ(audit.size(), 1u);
    // The search covers the whole entry as text, so it does not matter which field holds the two
    // names.
    EXPECT_NE(audit[0].dump().find("Süd Atena 1L → Süd Atena 1L (kopya)"), std::string::npos);
    // The copy is in the catalogue whatever becomes of the receipt.
    const std::string copy_id = line_pid(made);
    // Clearing destroys the line that made refers to, which is why its id was first taken into a
    // string of its own.
    recv().recv_lines.clear();
    EXPECT_FALSE(screen().products().cloned_record(copy_id).is_null());
}

TEST_F(ReceiptCloneTest, AGoneSourceLineGetsItsCopyAtTheEnd) {
    open_new_receipt();
    screen()._recv_add_many(Records{milk, bread});
    // The line is taken by value, because a reference would show bread after the erase below.
    const ReceivingLine gone = recv().recv_lines[0];
    recv().recv_lines.erase(recv().recv_lines.begin());
    screen()._recv_clone_product(gone);
    ASSERT_EQ(recv().recv_lines.size(), 2u);
    // Bread is at index 0 and the copy at index 1. Had it been put at the front, this would read
    // bread's name.
    EXPECT_EQ(text_of(recv().recv_lines[1].product["name"]), "Süd Atena 1L (kopya)");
}

TEST_F(ReceiptCloneTest, ARefusalOfTheStoreIsShownAndLeavesNoTrace) {
    open_new_receipt();
    screen()._recv_add_many(Records{milk, bread});
    auto& dialogs = dynamic_cast<varokan::testing::FakeDialogs&>(window->dialogs());
    // A line whose product the catalogue no longer lists is copied from its own record,
    // here with a price the store refuses to hold.
    const std::size_t before = product_count();
    // A copy of the line is altered, so the unknown id and the huge price never enter the receipt
    // itself.
    ReceivingLine src = recv().recv_lines[0];
    src.product["id"] = "yox";
    src.product["price"] = 1e15;
    screen()._recv_clone_product(src);
    EXPECT_EQ(product_count(), before);
    ASSERT_FALSE(dialogs.messages.empty());
    // rfind with position 0 is a test for a prefix: kind and title are fixed, while the wording of
    // the reason is left open.
    EXPECT_EQ(dialogs.messages.back().rfind("warning|Eynisini yarat|", 0), 0u) << dialogs.messages.back();
    EXPECT_EQ(recv().recv_lines.size(), 2u);
    EXPECT_TRUE(audit_of("Mal kopyalandı").empty());
}

TEST_F(ReceiptCloneTest, ElsewhereACardWithTheNameOpensAndItsProductLandsBelowTheLine) {
    window->mode_for_test = "aptek";
    std::vector<ProductFormRequest> asked;
    std::string saved_id;
    // The lambda holds saved_id by reference, so one card serves both halves: it answers with an
    // empty id, meaning nothing was saved, until saved_id is set further down.
    CardSave save = [&](const ProductFormRequest&) { return saved_id; };
    open_new_receipt();
    screen()._recv_add_many(Records{milk, bread});
    EXPECT_FALSE(screen().clone().available()) << "without a card there is nothing to open";
    recv().product_form = stand_in_card(asked, save);
    ASSERT_TRUE(screen().clone().available());

    // Closed without saving: nothing changes.
    screen()._recv_clone_product(recv().recv_lines[0]);
    ASSERT_EQ(asked.size(), 1u);
    // The comparison is of the whole record: the card gets the name alone, without " (kopya)" and
    // without the category or prices that the shop's copy carries over.
    EXPECT_EQ(asked[0].preset, (Record{{"name", "Süd Atena 1L"}}));
    EXPECT_TRUE(asked[0].hide_stock);
    EXPECT_TRUE(asked[0].barcode.empty());
    EXPECT_EQ(recv().recv_lines.size(), 2u);

    // The product is put into the store first, as a card that saved would have done, so that the
    // id it returns can be found there.
    saved_id = store().add_product(Record{{"name", "Süd Atena 1L"}, {"cost", 1.1}, {"price", 1.8}});
    screen()._recv_clone_product(recv().recv_lines[0]);
    ASSERT_EQ(recv().recv_lines.size(), 3u);
    EXPECT_EQ(line_pid(recv().recv_lines[1]), saved_id);
    EXPECT_EQ(row_ids()[1], saved_id);
    EXPECT_EQ(screen().recv_tree()->selection(), Texts{saved_id});
    // The copying entry belongs to the shop's own path, so a product saved through the card adds
    // none.
    EXPECT_TRUE(audit_of("Mal kopyalandı").empty());
}

}  // namespace
}  // namespace varokan::app::receiving_test
