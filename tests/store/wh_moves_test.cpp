// Moves between the warehouse and the shop floor, and taking them back by an edit or a
// cancel while the goods are still where the move put them.
#include "store/wh_moves.h"

#include <gtest/gtest.h>

#include "store/errors.h"
#include "store/warehouse_stock.h"
#include "tests/store/stock_fixture.h"

namespace varokan {
namespace {

using testing::StockFixture;

// The tests start with warehouse mode on and one product, flour, whose whole stock of 10 lies in
// the warehouse at a cost of 1.5. The shop floor holds 0 of it until something is moved out.
class WhMovesTest : public StockFixture {
  protected:
    void SetUp() override {
        StockFixture::SetUp();
        store->set_meta("warehouse_on", "1");
        flour = goods("Un", 10, 1.5, 10, "kq");
    }
    // The product's stock and warehouse part as a sale or another screen left them.
    void set(const std::string& id, double stock, double wh) {
        // The update goes straight to the table, past the store, so the products have to be
        // reloaded before the next move or cancel can count with the new numbers.
        sql("UPDATE products SET stock = ?, wh_stock = ? WHERE id = ?", {stock, wh, id});
        store->reload_products();
    }
    // The quantity is a Record and not a double, so that a case can also pass text such as "on"
    // and reach the check for numbers.
    static Record lines(std::initializer_list<std::pair<std::string, Record>> list) {
        Record out = Record::array();
        for (const auto& [pid, q] : list) out.push_back({{"product_id", pid}, {"quantity", q}});
        return out;
    }
    std::string flour;
};

TEST_F(WhMovesTest, AMoveChangesOnlyTheWarehousePart) {
    // The note is passed with spaces around it and is expected back trimmed.
    const std::string id = store->wh_move(lines({{flour, 10}}), "out", " rəfə ", "Nigar", "nigar");
    EXPECT_DOUBLE_EQ(column(flour, "wh_stock"), 0);
    EXPECT_DOUBLE_EQ(column(flour, "stock"), 10);
    EXPECT_DOUBLE_EQ(column(flour, "cost"), 1.5);
    EXPECT_DOUBLE_EQ(store_qty(*store->product_by_id(flour)), 10);
    const Record d = store->get_stock_doc(id);
    EXPECT_EQ(d["kind"], "wh_out");
    EXPECT_EQ(d["doc_no"], "1");
    EXPECT_EQ(d["note"], "rəfə");
    EXPECT_EQ(d["supplier"], "");
    // The total is valued at cost: 10 moved at 1.5 gives 15.
    EXPECT_DOUBLE_EQ(d["total"].get<double>(), 15);
    const Record& line = d["items"][0];
    // The product's total stock does not change, hence a delta of 0. old_stock and new_stock
    // follow the warehouse part in a move, here from 10 down to 0, while the product's stock stays
    // 10.
    EXPECT_DOUBLE_EQ(line["delta"].get<double>(), 0);
    EXPECT_DOUBLE_EQ(line["old_stock"].get<double>(), 10);
    EXPECT_DOUBLE_EQ(line["new_stock"].get<double>(), 0);
    EXPECT_DOUBLE_EQ(line["cost"].get<double>(), 1.5);
    EXPECT_EQ(audit_details("Anbardan mağazaya"), Texts{"1 mal, 15.00 ₼ (maya ilə)"});
    // Back in: only the exact "out" moves out.
    for (const char* direction : {"in", "", "OUT"}) {
        const std::string back = store->wh_move(lines({{flour, 1}}), direction);
        EXPECT_EQ(store->get_stock_doc(back)["kind"], "wh_in") << direction;
    }
    // The three moves of the loop brought back 1 each, on top of the 0 left by the move out.
    EXPECT_DOUBLE_EQ(column(flour, "wh_stock"), 3);
    // Numbers run separately for each kind: this is the fourth wh_in, and the wh_out that came
    // before it took number 1 of its own series.
    EXPECT_EQ(store->get_stock_doc(store->wh_move(lines({{flour, 1}}), "in"))["doc_no"], "4");
}

TEST_F(WhMovesTest, RefusalsComeBeforeAnythingIsWritten) {
    // Salt has -3 on the shop floor and nothing in the warehouse. The second product has 1500000
    // of its 2000000 in the warehouse, which shows that large amounts are written out in full in
    // the message. The third is archived, and a new move treats it as not found.
    const std::string salt = goods("Duz", -3, 1, 0);
    const std::string big = goods("Mismar", 2000000, 0.01, 1500000);
    const std::string gone = goods("Köhnə", 5, 1, 5);
    store->archive_products(Record::array({gone}));
    struct Case {
        Record items;
        const char* direction;
        std::string message;
    };
    // Each case breaks one rule and expects the message for it. 0.0004 counts as no quantity at
    // all, a second line for the same product is refused instead of being added up, and a good
    // first line does not let a bad second one through. The limit for a move out is the warehouse
    // part, for a move in the shop-floor part.
    const Case cases[] = {
        {Record::array(), "out", "Sənəd boşdur"},
        {lines({{flour, 0.0004}}), "out", "Un: say 0-dan böyük olmalıdır"},
        {lines({{flour, 1}, {flour, 2}}), "out", "Un: sənəddə iki dəfə var"},
        {lines({{"nope", 1}}), "out", "Məhsul tapılmadı: nope"},
        {lines({{gone, 1}}), "out", "Məhsul tapılmadı: " + gone},
        {lines({{flour, 1}, {flour + "x", 1}}), "out", "Məhsul tapılmadı: " + flour + "x"},
        {lines({{flour, 10.5}}), "out", "Un: anbarda cəmi 10 kq var"},
        {lines({{flour, 0.5}}), "in", "Un: mağazada cəmi 0 kq var"},
        {lines({{salt, 1}}), "in", "Duz: mağazada cəmi -3 ədəd var"},
        {lines({{big, 1600000}}), "out", "Mismar: anbarda cəmi 1500000 ədəd var"},
        {lines({{flour, "on"}}), "out", "Un: say rəqəmlə yazılmalıdır"},
        {lines({{flour, 4760001234567.0}}), "out", "Un: say çox böyükdür (ən çoxu 1000000000)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal_of([&] { store->wh_move(c.items, c.direction); }), c.message);
    // With warehouse mode off that comes first, before the lines are looked at.
    store->set_meta("warehouse_on", "0");
    // An empty list would give "Sənəd boşdur" with the mode on, so getting WAREHOUSE_OFF here
    // proves the order of the two checks.
    EXPECT_EQ(refusal_of([&] { store->wh_move(Record::array(), "out"); }), WAREHOUSE_OFF);
    // Checked after all the refusals together: no document was left behind, and flour still has
    // its 10 in the warehouse.
    EXPECT_EQ(count("stock_docs"), 0);
    EXPECT_DOUBLE_EQ(column(flour, "wh_stock"), 10);
}

TEST_F(WhMovesTest, GoodsSoldOrMovedOnSinceBlockTheEditAndTheCancel) {
    // Moving out 5 of 10 leaves 5 in the warehouse and 5 on the shop floor. With the stock then
    // set to 7, the floor holds 7 - 5 = 2, too few to take the 5 back.
    const std::string out = store->wh_move(lines({{flour, 5}}), "out");
    set(flour, 7, 5);  // 3 sold from the shop floor
    // The edit asks for the same 5 again and is still refused, because the old move must be taken
    // back in full before the new lines count.
    EXPECT_EQ(refusal_of([&] {
                  store->edit_wh_move(out, lines({{flour, 5}}));
              }),
              "Mal artıq satılıb / yerini dəyişib:\n• Un: mağazada çatmır\n\nDüzəltmək olmaz.");
    // Unlike edit_wh_move, which throws, cancel_wh_move returns its refusal as a value. It also
    // names the quantity left, where the edit only says that there is not enough.
    EXPECT_EQ(cancel_wh_move(*store, store->get_stock_doc(out), "Admin"),
              "Mal artıq satılıb / yerini dəyişib:\n• Un: mağazada 2 qalıb\n\nSənədi ləğv etmək "
              "olmaz.");
    // The same in the other direction: 4 go into the warehouse and 3 come out again, so 1 is left
    // there, and taking back the 4 would need all of them.
    const std::string rice = goods("Düyü", 10, 1, 0);
    const std::string in = store->wh_move(lines({{rice, 4}}), "in");
    store->wh_move(lines({{rice, 3}}), "out");
    EXPECT_EQ(refusal_of([&] {
                  store->edit_wh_move(in, lines({{rice, 4}}));
              }),
              "Mal artıq satılıb / yerini dəyişib:\n• Düyü: anbarda çatmır\n\nDüzəltmək olmaz.");
    EXPECT_EQ(cancel_wh_move(*store, store->get_stock_doc(in), "Admin"),
              "Mal artıq satılıb / yerini dəyişib:\n• Düyü: anbarda 1 qalıb\n\nSənədi ləğv etmək "
              "olmaz.");
    EXPECT_EQ(store->get_stock_doc(out)["status"], "completed");
    EXPECT_DOUBLE_EQ(column(rice, "wh_stock"), 1);
    // The helper's argument runs on into a WHERE clause, so this counts only the cancelled
    // documents.
    EXPECT_EQ(count("stock_docs WHERE status = 'cancelled'"), 0);
}

TEST_F(WhMovesTest, AnEditTakesTheOldMoveBackAndKeepsItsNumberAndDate) {
    set(flour, 10, 7);
    const std::string sugar = goods("Şəkər", 4, 2, 4);
    const std::string tea = goods("Çay", 6, 3, 6);
    // This leaves 7 - 5 = 2 of flour and 4 - 1 = 3 of sugar in the warehouse. The edit below can
    // take 7 of flour only because 2 + 5 are available once the old move is undone.
    const std::string out = store->wh_move(lines({{flour, 5}, {sugar, 1}}), "out");
    EXPECT_DOUBLE_EQ(column(flour, "wh_stock"), 2);
    const Record old = store->get_stock_doc(out);
    store->set_actor("admin1", "Admin Bir");
    // 7 of flour: the 5 given back count; sugar dropped returns to 4; tea is new.
    const std::string id =
        store->edit_wh_move(out, lines({{flour, 7}, {tea, 2}}), "düzəldildi", "x", "y");
    EXPECT_DOUBLE_EQ(column(flour, "wh_stock"), 0);
    EXPECT_DOUBLE_EQ(column(sugar, "wh_stock"), 4);
    EXPECT_DOUBLE_EQ(column(tea, "wh_stock"), 4);
    EXPECT_DOUBLE_EQ(column(flour, "stock"), 10);
    const Record fresh = store->get_stock_doc(id);
    EXPECT_EQ(fresh["doc_no"], old["doc_no"]);
    EXPECT_EQ(fresh["created_at"], old["created_at"]);
    EXPECT_EQ(fresh["kind"], "wh_out");
    // The edit was called with "x" and "y" as names, but the acting user set before it is the one
    // recorded.
    EXPECT_EQ(fresh["user"], "Admin Bir");
    EXPECT_EQ(fresh["items"].size(), 2u);
    // The new line starts from the warehouse part after the old move was taken back, 2 + 5 = 7,
    // not from the 2 that stood there before the edit.
    EXPECT_DOUBLE_EQ(fresh["items"][0]["old_stock"].get<double>(), 7);
    const Record was = store->get_stock_doc(out);
    EXPECT_EQ(was["status"], "cancelled");
    // An edit cancels the old document and writes a new one. The suffix after the name tells such
    // a cancel from one made by hand, which records the bare name.
    EXPECT_EQ(was["cancelled_by"], "Admin Bir (düzəliş)");
    EXPECT_FALSE(text_of(was["cancelled_at"]).empty());
    EXPECT_EQ(audit_details("Sənəd düzəldildi"), Texts{"Anbardan mağazaya № 1: 2 mal"});
    // The new version took over number 1, so the edit used up no number and the next move out gets
    // 2.
    EXPECT_EQ(store->next_stock_doc_no("wh_out"), "2");
    // The old version, a cancelled move and another kind are no longer editable.
    EXPECT_EQ(refusal_of([&] { store->edit_wh_move(out, lines({{flour, 1}})); }), NOT_EDITABLE);
    EXPECT_EQ(refusal_of([&] {
                  store->edit_wh_move("yoxdur", lines({{flour, 1}}));
              }),
              NOT_EDITABLE);
    // A write-off is also a stock document, so its id is found, but its kind keeps it out of
    // edit_wh_move.
    const std::string wo =
        store->add_stock_doc("writeoff", lines({{tea, 1}}), nullptr, "", "sınıb");
    EXPECT_EQ(refusal_of([&] { store->edit_wh_move(wo, lines({{tea, 1}})); }), NOT_EDITABLE);
    EXPECT_EQ(refusal_of([&] { store->edit_wh_move(id, Record::array()); }), "Sənəd boşdur");
}

TEST_F(WhMovesTest, OnlyTheFirstEightGoodsAreListed) {
    Record items = Record::array();
    Texts ids;
    for (int i = 1; i <= 9; ++i) {
        ids.push_back(goods("Mal " + std::to_string(i), 5, 1, 5));
        items.push_back({{"product_id", ids.back()}, {"quantity", 5}});
    }
    const std::string out = store->wh_move(items, "out");
    // Each product keeps 4 on the shop floor against the 5 moved there, so all nine block the
    // cancel and the list has one entry more than it may show.
    for (const std::string& id : ids) set(id, 4, 0);
    const std::string text = text_of(cancel_wh_move(*store, store->get_stock_doc(out), "A"));
    // The closing sentence follows the eighth product directly; nothing in the text says that the
    // list was cut.
    EXPECT_NE(text.find("• Mal 8: mağazada 4 qalıb\n\nSənədi"), std::string::npos) << text;
    EXPECT_EQ(text.find("Mal 9"), std::string::npos) << text;
}

TEST_F(WhMovesTest, ACancelPutsTheGoodsBackAlsoOfArchivedProducts) {
    const std::string sugar = goods("Şəkər", 4, 2, 4);
    const std::string out = store->wh_move(lines({{flour, 5}, {sugar, 4}}), "out");
    store->archive_products(Record::array({sugar}));
    // A null result means the cancel went through. Sugar was archived after the move, and although
    // a new move would refuse it as not found, its 4 still return to the warehouse.
    EXPECT_TRUE(cancel_wh_move(*store, store->get_stock_doc(out), "Kamran").is_null());
    EXPECT_DOUBLE_EQ(column(flour, "wh_stock"), 10);
    EXPECT_DOUBLE_EQ(column(sugar, "wh_stock"), 4);
    const Record d = store->get_stock_doc(out);
    EXPECT_EQ(d["status"], "cancelled");
    EXPECT_EQ(d["cancelled_by"], "Kamran");
}

TEST_F(WhMovesTest, WithWarehouseModeOffAMoveIsNeitherEditedNorCancelled) {
    const std::string out = store->wh_move(lines({{flour, 5}}), "out");
    // set_warehouse(false) does more than switch the setting off: it also clears the warehouse
    // parts, so the 5 left in the warehouse are 0 at the end of the test. Writing the warehouse_on
    // value directly, as the refusals test does, leaves them alone.
    store->set_warehouse(false);
    EXPECT_EQ(refusal_of([&] { store->edit_wh_move(out, lines({{flour, 2}})); }), WAREHOUSE_OFF);
    EXPECT_EQ(cancel_wh_move(*store, store->get_stock_doc(out), "A"), WAREHOUSE_OFF);
    EXPECT_EQ(store->get_stock_doc(out)["status"], "completed");
    EXPECT_DOUBLE_EQ(column(flour, "wh_stock"), 0);
    EXPECT_EQ(count("stock_docs"), 1);
}

}  // namespace
}  // namespace varokan
