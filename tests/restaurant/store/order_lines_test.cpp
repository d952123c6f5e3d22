/*
 * Checks how lines get onto an open bill and change there: adding, merging, pricing, quantity and
 * notes. Each test starts from one empty bill, two products and a waiter's session, calls the
 * store and then reads the stored rows back with SQL. Two kinds of caller recur. The front office
 * passes neither line id nor time and gets an error for a late write, while a terminal passes its
 * own line id or time and has its late writes on a paid bill dropped without one. States such as
 * paid or sent are set by a direct UPDATE, so no payment or kitchen step has to run first.
 */
#include <gtest/gtest.h>

#include "store/errors.h"
#include "tests/restaurant/store/order_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class OrderLines : public OrderTest {
  protected:
    void SetUp() override {
        OrderTest::SetUp();
        plov = dish("Plov", 8.5);
        tea = dish("Çay", 1.5, "bar", "goods");
        aysel = staff("Aysel", "waiter");
        // The bill starts without lines, so a test that counts rows counts only its own adds.
        oid = bill();
    }
    // Not limited to one bill: a size check also notices a line that landed on another bill. In id
    // order back() is the newest line.
    Records lines() { return store->conn().query("SELECT * FROM rs_order_items ORDER BY id"); }
    // A terminal's add of `pid` with its own line id and the given extras.
    std::string term_add(const std::string& pid, const std::string& line_uid,
                         const Record& extra = Record::object(), const Record& who = nullptr) {
        // A key missing from `extra` is passed on as a null Record, so a case names only the
        // fields it is about.
        auto arg = [&](const char* key) { return extra.contains(key) ? extra[key] : Record(); };
        // The line id is always passed, which is what sets this apart from a front office add. The
        // quantity is fixed at 1, and a null `who` means the waiter.
        return rs().rs_add_item(oid, pid, who.is_null() ? aysel : who, 1, line_uid, arg("at"),
                                arg("price"), arg("name"), arg("station"));
    }

    std::string plov, tea, oid;
    Record aysel;
};

TEST_F(OrderLines, TheSameDishMergesIntoTheNewestEqualUnsentLine) {
    const std::string first = rs().rs_add_item(oid, plov, aysel);
    // An add that merges returns the uid of the line it grew, so equal uids mean one row: 1 + 1
    // gives the 2.0 below.
    EXPECT_EQ(rs().rs_add_item(oid, plov, aysel), first);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0]["qty"], 2.0);
    const Record line = lines()[0];
    EXPECT_EQ(line["name"], "Plov");
    EXPECT_EQ(line["price"], 8.5);
    EXPECT_EQ(line["station"], "kitchen");
    EXPECT_EQ(line["added_by"], "Aysel");
    EXPECT_EQ(line["created_at"], "2025-03-01T12:30:15");
    EXPECT_EQ(line["sent"], 0);

    // A note stops merges; a sent line takes none either.
    rs().rs_set_item_note(first, "soğansız", nullptr, aysel);
    const std::string second = rs().rs_add_item(oid, plov, aysel);
    EXPECT_NE(second, first);
    sql("UPDATE rs_order_items SET sent = 1 WHERE uid = ?", {second});
    // Neither older line can take this add, the first because of its note and the second because
    // it is sent, so a third row appears.
    const std::string third = rs().rs_add_item(oid, plov, aysel);
    EXPECT_EQ(lines().size(), 3u);
    // Of two mergeable lines the newer takes the next one.
    rs().rs_set_item_note(first, "  ", nullptr, aysel);
    // The blank note is stored as empty, so the first line can merge again and two lines match.
    // The third gets the half portion, 1 + 0.5 = 1.5, and the first stays at 2.
    EXPECT_EQ(rs().rs_add_item(oid, plov, aysel, 0.5), third);
    EXPECT_EQ(line_field(third, "qty"), 1.5);
    EXPECT_EQ(line_field(first, "qty"), 2.0);
}

TEST_F(OrderLines, ATerminalsLineIsItsOwnAndARepeatAddsNothing) {
    rs().rs_add_item(oid, plov, aysel);
    // An equal unsent line already stands on the bill, yet a line that brings its own id gets its
    // own row. Its time is cut to whole seconds.
    EXPECT_EQ(term_add(plov, "term-line-01", {{"at", "2025-03-01T11:00:00.5"}}), "term-line-01");
    // The repeat returns the same id and leaves the quantity at 1, so a terminal can send an add
    // again without doubling it.
    EXPECT_EQ(term_add(plov, "term-line-01"), "term-line-01");
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(line_field("term-line-01", "qty"), 1.0);
    EXPECT_EQ(line_field("term-line-01", "created_at"), "2025-03-01T11:00:00");

    // After the bill was paid a terminal's late add is dropped; the front office's is refused.
    sql("UPDATE rs_orders SET status = 'paid' WHERE id = ?", {oid});
    // The answer is the line id, just as for a stored line, so only the row count below shows that
    // nothing was written.
    EXPECT_EQ(term_add(plov, "term-line-02"), "term-line-02");
    EXPECT_EQ(refusal([&] { rs().rs_add_item(oid, plov, aysel); }), "Bu hesab artıq bağlanıb");
    EXPECT_EQ(lines().size(), 2u);
    EXPECT_EQ(refusal([&] { rs().rs_add_item("nothing", plov, aysel); }), "Hesab tapılmadı");
}

TEST_F(OrderLines, ALineForAMergedAwayBillGoesOnTheSurvivingBill) {
    const std::string survivor = bill();
    // The alias row alone redirects the add: the old bill was not closed or removed, and the line
    // still goes to the survivor.
    sql("INSERT INTO rs_order_alias (src, dst) VALUES (?, ?)", {oid, survivor});
    const std::string line = rs().rs_add_item(oid, plov, aysel);
    EXPECT_EQ(line_field(line, "order_id"), survivor);
}

TEST_F(OrderLines, OnlyDishesAndGoodsAreSold) {
    const std::string flour = dish("Un", 1.0, "kitchen", "raw");
    const std::string dough = dish("Xəmir", 2.0, "kitchen", "semi");
    // Raw and semi-finished products are in the catalogue, yet they get the same refusal as an id
    // that does not exist.
    for (const std::string& pid : {flour, dough, std::string("no-such-product")})
        EXPECT_EQ(refusal([&] { rs().rs_add_item(oid, pid, aysel); }),
                  "Bu məhsul menyuda satılmır");
    EXPECT_EQ(refusal([&] { rs().rs_add_item(oid, plov, aysel, 0); }),
              "Məhsulun sayı düzgün deyil");
    EXPECT_EQ(refusal([&] { rs().rs_add_item(oid, plov, aysel, -1); }),
              "Məhsulun sayı düzgün deyil");
    EXPECT_EQ(refusal([&] { rs().rs_add_item(oid, plov, aysel, "iki"); }),
              "Məhsulun sayı düzgün deyil");
    // A record with just a name carries no staff session, so the failure is a PermissionError and
    // not a message about the line.
    EXPECT_THROW(rs().rs_add_item(oid, plov, Record{{"name", "Aysel"}}), PermissionError);
    EXPECT_TRUE(lines().empty());
    // The second add merges into the first, hence the equal uids. C++ does not fix which argument
    // runs first, but both orders end at 1.23456 + 1, stored as 2.235.
    EXPECT_EQ(rs().rs_add_item(oid, tea, aysel, 1.23456), rs().rs_add_item(oid, tea, aysel));
    EXPECT_EQ(lines()[0]["qty"], 2.235);
    EXPECT_EQ(lines()[0]["station"], "bar");
}

TEST_F(OrderLines, APriceComesFromTheCatalogueUnlessTheStaffHoldsThePriceRight) {
    const Record cashier = staff("Nigar", "cashier");
    const std::string old_dish = dish("Köhnə dolma", 4.0);
    sql("UPDATE products SET archived = 1 WHERE id = ?", {old_dish});
    // The UPDATE went past the store, so the products are loaded again for it to see the dish as
    // archived.
    store->reload_products();
    struct Case {
        const char* label;
        std::string pid;
        Record extra;
        Record who;
        double want;
    };
    // A waiter's price is ignored in favour of the catalogue's, even for an archived dish (4.0,
    // not 1). A cashier's price is kept, and 0 counts as a given price; only a missing one falls
    // back to the catalogue, or to 0 when the product is unknown.
    const std::vector<Case> cases = {
        {"waiter's own price", plov, {{"price", 0.01}}, aysel, 8.5},
        {"cashier's own price", plov, {{"price", 0}}, cashier, 0.0},
        {"cashier, no price given", plov, Record::object(), cashier, 8.5},
        {"taken off sale, waiter", old_dish, {{"price", 1}, {"name", "Dolma"}}, aysel, 4.0},
        {"unknown product, cashier", "gone", {{"price", 3.4}, {"name", "Dolma"}}, cashier, 3.4},
        {"unknown product, cashier, no price", "gone", {{"name", "Dolma"}}, cashier, 0.0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case needs a fresh line id, because a repeated one would return the earlier line
        // with the earlier price.
        const std::string line = term_add(c.pid, "line-" + std::to_string(n++), c.extra, c.who);
        EXPECT_EQ(line_field(line, "price"), c.want) << c.label;
    }
    // The front office's own add never takes a price: the catalogue's stands.
    rs().rs_add_item(oid, tea, staff("Kamran", "manager"), 1, nullptr, nullptr, 0.2);
    EXPECT_EQ(lines().back()["price"], 1.5);
    // A product found nowhere is not sold by a waiter at a price of the terminal's.
    EXPECT_EQ(refusal([&] {
                  term_add("gone", "line-x", {{"price", 0.01}, {"name", "Dolma"}});
              }),
              "Bu məhsul menyuda satılmır");
    // The right to set a price stops at zero: a cashier may give 0, as above, but nothing below
    // it.
    EXPECT_EQ(refusal([&] {
                  term_add(plov, "line-y", {{"price", -2}}, cashier);
              }),
              "Qiymət düzgün deyil");
}

TEST_F(OrderLines, NameAndStationOfATerminalsLine) {
    const std::string own = term_add(plov, "line-1", {{"name", "Başqa ad"}, {"station", "grill"}});
    EXPECT_EQ(line_field(own, "name"), "Plov");      // the product's name wins
    EXPECT_EQ(line_field(own, "station"), "grill");  // a passed station wins
    // With no product to take a name from, the terminal's name is kept and the station falls back
    // to the kitchen. The manager is needed because a waiter may not sell an unknown product.
    const std::string gone =
        term_add("gone", "line-2", {{"name", "Dolma"}}, staff("Kamran", "manager"));
    EXPECT_EQ(line_field(gone, "name"), "Dolma");
    EXPECT_EQ(line_field(gone, "station"), "kitchen");
}

TEST_F(OrderLines, QuantityOfAnUnsentLineIsSetToThreeDecimalsOrTheLineGoes) {
    // Pairs of the quantity passed and the quantity stored, where null means the row is gone.
    // Rounding comes before the zero check: 0.0004 becomes 0.000 and removes the line just as 0
    // does.
    const std::vector<std::pair<Record, Record>> cases = {
        {2.34567, 2.346}, {"3", 3.0}, {0, nullptr}, {-1, nullptr}, {0.0004, nullptr}};
    for (const auto& [qty, want] : cases) {
        const std::string line = rs().rs_add_item(oid, plov, aysel);
        rs().rs_set_item_qty(line, qty, nullptr, aysel);
        EXPECT_EQ(line_field(line, "qty"), want) << qty;
        // Without this the next add could merge into the line left by this case.
        sql("DELETE FROM rs_order_items");
    }
    const std::string line = rs().rs_add_item(oid, plov, aysel);
    EXPECT_EQ(refusal([&] { rs().rs_set_item_qty(line, "çox", nullptr, aysel); }),
              "Məhsulun sayı düzgün deyil");
    sql("UPDATE rs_order_items SET sent = 1");
    EXPECT_EQ(refusal([&] { rs().rs_set_item_qty(line, 3, nullptr, aysel); }),
              "Mətbəxə göndərilib — yalnız ləğv etmək olar");
    EXPECT_EQ(refusal([&] { rs().rs_set_item_note(line, "isti", nullptr, aysel); }),
              "Mətbəxə göndərilib — qeydi dəyişmək olmaz");
    // Still the 1 from the add: none of the three refused calls wrote anything before it failed.
    EXPECT_EQ(line_field(line, "qty"), 1.0);
    // The old integer row id names a line too.
    sql("UPDATE rs_order_items SET sent = 0");
    rs().rs_set_item_qty(line_field(line, "id"), 4, nullptr, aysel);
    EXPECT_EQ(line_field(line, "qty"), 4.0);
}

TEST_F(OrderLines, LateChangesFromATerminalAreDroppedQuietly) {
    const std::string line = rs().rs_add_item(oid, plov, aysel);
    // A line that is gone: a late quantity does nothing, a late note is refused.
    rs().rs_set_item_qty("gone-line", 2, "2025-03-01T12:00:00", aysel);
    EXPECT_EQ(
        refusal([&] { rs().rs_set_item_note("gone-line", "x", "2025-03-01T12:00:00", aysel); }),
        "Sətir tapılmadı");
    // The time argument makes the difference: with it the same call is dropped in silence, without
    // it the caller gets the error.
    EXPECT_EQ(refusal([&] { rs().rs_set_item_qty("gone-line", 2, nullptr, aysel); }),
              "Sətir tapılmadı");
    sql("UPDATE rs_orders SET status = 'paid' WHERE id = ?", {oid});
    rs().rs_set_item_qty(line, 5, "2025-03-01T12:00:00", aysel);
    rs().rs_set_item_note(line, "isti", "2025-03-01T12:00:00", aysel);
    // Both calls above returned without an error, so the unchanged row is the only sign that they
    // were dropped.
    EXPECT_EQ(line_field(line, "qty"), 1.0);
    EXPECT_EQ(line_field(line, "note"), "");
    EXPECT_EQ(refusal([&] { rs().rs_set_item_qty(line, 5, nullptr, aysel); }),
              "Bu hesab artıq bağlanıb");
}

TEST_F(OrderLines, ANoteIsTrimmedAndCutAndBlanksClearIt) {
    const std::string line = rs().rs_add_item(oid, plov, aysel);
    std::string long_note;
    for (int i = 0; i < 100; ++i) long_note += "ə";
    // Blanks are trimmed before the cut. If the cut came first, the three spaces would use up
    // places and only 77 letters would remain.
    rs().rs_set_item_note(line, "   " + long_note, nullptr, aysel);
    EXPECT_EQ(line_field(line, "note"), long_note.substr(0, 160));  // 80 letters of 2 bytes
    rs().rs_set_item_note(line, "    ", nullptr, aysel);
    EXPECT_EQ(line_field(line, "note"), "");
    rs().rs_set_item_note(line, nullptr, nullptr, aysel);
    EXPECT_EQ(line_field(line, "note"), "");
}

}  // namespace
