// The floor plan as the setup edits it: halls, their tables and cabins, numbered tables
// added in bulk, and deletes that keep a table or hall with an open bill.
#include <gtest/gtest.h>

#include <functional>

#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/restaurant/store/order_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class HallTables : public OrderTest {
  protected:
    Texts names(const Records& rows) {
        Texts out;
        for (const Record& r : rows) out.push_back(text_of(r["name"]));
        return out;
    }
    // The whole floor plan, to show that a refusal changed nothing.
    std::string plan() { return Record(rs().rs_halls()).dump() + Record(rs().rs_tables()).dump(); }
};

// Each refusal is mixed in between successful saves, so the sort numbers and audit lines at the
// end also show that a refused save uses up nothing.
TEST_F(HallTables, HallNamesAreTrimmedAndUniqueIgnoringCase) {
    EXPECT_TRUE(rs().rs_halls().empty());
    EXPECT_TRUE(rs().rs_tables().empty());
    EXPECT_EQ(refusal([&] { rs().rs_save_hall("   "); }), "Zalın adını yazın");
    EXPECT_EQ(refusal([&] { rs().rs_save_hall(nullptr); }), "Zalın adını yazın");
    const std::string bar = rs().rs_save_hall("  Bar  ");
    // A new hall's id has 12 characters; the save returns it, and a later save given that id
    // renames the hall.
    EXPECT_EQ(bar.size(), 12u);
    EXPECT_EQ(rs().rs_halls(), (Records{{{"id", bar}, {"name", "Bar"}, {"sort", 1}}}));
    EXPECT_EQ(refusal([&] { rs().rs_save_hall("bar"); }), "\"bar\" adlı zal artıq var");
    EXPECT_EQ(rs().rs_save_hall("BAR", bar), bar);  // its own name in other letters
    // Capital I is small i, but capital dotted İ is not.
    const std::string icki = rs().rs_save_hall("içki");
    EXPECT_EQ(refusal([&] { rs().rs_save_hall("Içki"); }), "\"Içki\" adlı zal artıq var");
    const std::string dotted = rs().rs_save_hall("İçki");
    // A rename is checked against the other halls just as a new name is.
    EXPECT_EQ(refusal([&] { rs().rs_save_hall("içki", bar); }), "\"içki\" adlı zal artıq var");
    EXPECT_EQ(refusal([&] { rs().rs_save_hall("Terras", "yoxdur"); }), "Zal tapılmadı");
    EXPECT_EQ(names(rs().rs_halls()), (Texts{"BAR", "içki", "İçki"}));
    // Third in line although several saves were refused in between, so those took no number.
    EXPECT_EQ(rs().rs_halls()[2]["sort"], 3);
    // One line for each successful save, the rename to BAR included, and none for a refusal.
    EXPECT_EQ(audit_details("Front office: zal"), (Texts{"Bar", "BAR", "içki", "İçki"}));

    for (const std::string& id : {bar, icki, dotted}) rs().rs_delete_hall(id);
    rs().rs_save_hall("Zal");
    EXPECT_EQ(rs().rs_halls()[0]["sort"], 1);  // numbering starts again
    // A delete is audited with the hall's id, whereas a save is audited with its name.
    EXPECT_EQ(audit_details("Front office: zal silindi"), (Texts{bar, icki, dotted}));
}

TEST_F(HallTables, SeatsAsTyped) {
    const std::string h = rs().rs_save_hall("Zal");
    // Fractions are cut off before the range of 0 to 200 is checked, so -0.5 passes as 0 and 200.5
    // as 200, while -1 and 201 are refused. An empty string or null means 0, but blanks alone are
    // no number; the opening cash of a shift takes blanks as zero.
    const std::vector<std::pair<Record, Record>> cases = {
        {nullptr, 0},
        {"", 0},
        {0, 0},
        {"4,5", 4},
        {"12.9", 12},
        {"-0.5", 0},
        {" 7 ", 7},
        {200, 200},
        {"200", 200},
        {3.99, 3},
        {"   ", "Yer sayı rəqəm olmalıdır"},
        {"abc", "Yer sayı rəqəm olmalıdır"},
        {"nan", "Yer sayı rəqəm olmalıdır"},
        {"inf", "Yer sayı rəqəm olmalıdır"},
        {"0x10", "Yer sayı rəqəm olmalıdır"},
        {true, "Yer sayı rəqəm olmalıdır"},
        {"-1", "Yer sayı 0 ilə 200 arasında olmalıdır"},
        {"201", "Yer sayı 0 ilə 200 arasında olmalıdır"},
        {200.5, 200},
    };
    int n = 0;
    for (const auto& [seats, want] : cases) {
        SCOPED_TRACE(seats.dump());
        // A new name each time, so that a duplicate name cannot be the reason for a refusal.
        const std::string name = "Stol " + std::to_string(++n);
        // A text in the second column is the expected refusal, a number the seats expected in
        // storage.
        if (want.is_string()) {
            EXPECT_EQ(refusal([&] { rs().rs_save_table(h, name, seats); }), text_of(want));
            continue;
        }
        const std::string id = rs().rs_save_table(h, name, seats);
        // A new table goes to the end of its hall, so the last row is the one just saved.
        EXPECT_EQ(rs().rs_tables(h).back()["id"], id);
        EXPECT_EQ(rs().rs_tables(h).back()["seats"], want);
    }
}

TEST_F(HallTables, TableNamesAreUniqueWithinTheirHallAndEditsKeepHallAndPlace) {
    const std::string zal = rs().rs_save_hall("Zal"), terras = rs().rs_save_hall("Terras");
    EXPECT_TRUE(rs().rs_tables(zal).empty());
    const std::string t1 = rs().rs_save_table(zal, " Stol 1 ");
    const std::string t2 = rs().rs_save_table(zal, "VIP", 6, "cabin");
    // The same name is free in another hall. The kind divan is not kept: the table is stored as a
    // plain table, as checked below.
    const std::string other = rs().rs_save_table(terras, "Stol 1", "2", "divan");
    EXPECT_EQ(refusal([&] { rs().rs_save_table(zal, "stol 1"); }), "Bu zalda \"stol 1\" artıq var");
    EXPECT_EQ(refusal([&] { rs().rs_save_table(zal, "  "); }), "Stolun adını yazın");
    // The name is checked before the seats, the seats before the duplicate.
    EXPECT_EQ(refusal([&] { rs().rs_save_table(zal, "", "x"); }), "Stolun adını yazın");
    // Both the seats and the name are wrong here; the message shows which check comes first.
    EXPECT_EQ(refusal([&] { rs().rs_save_table(zal, "VIP", "x"); }), "Yer sayı rəqəm olmalıdır");
    EXPECT_EQ(refusal([&] { rs().rs_save_table("yoxdur", "Stol 9"); }), "Zal tapılmadı");
    EXPECT_EQ(refusal([&] { rs().rs_save_table(zal, "Stol 9", 4, "table", "yoxdur"); }),
              "Stol tapılmadı");
    // An edit is checked in the table's own hall, whatever hall the caller names.
    EXPECT_EQ(refusal([&] { rs().rs_save_table(terras, "VIP", 4, "table", t1); }),
              "Bu zalda \"VIP\" artıq var");
    // Terras has a Stol 1 of its own, yet the edit passes: the table belongs to Zal, where the
    // only match is the table itself.
    EXPECT_EQ(rs().rs_save_table(terras, "STOL 1", "8", "cabin", t1), t1);
    const Records tables = rs().rs_tables();
    ASSERT_EQ(tables.size(), 3u);
    // Name, seats and kind have changed; hall and sort are those of the first save.
    EXPECT_EQ(tables[0], (Record{{"id", t1},
                                 {"hall_id", zal},
                                 {"name", "STOL 1"},
                                 {"seats", 8},
                                 {"kind", "cabin"},
                                 {"sort", 1},
                                 {"hall_name", "Zal"}}));
    EXPECT_EQ(tables[1]["id"], t2);
    EXPECT_EQ(tables[1]["sort"], 2);
    EXPECT_EQ(tables[2]["id"], other);
    EXPECT_EQ(tables[2]["sort"], 1);  // the first of its own hall
    EXPECT_EQ(tables[2]["kind"], "table");
    // An empty hall id lists all halls, like no argument.
    EXPECT_EQ(rs().rs_tables(""), tables);
    EXPECT_EQ(audit_details("Front office: zal").size(), 2u);  // table saves write none
}

TEST_F(HallTables, AddedTablesTakeTheFreeNumbersInTurn) {
    const std::string empty = rs().rs_save_hall("Zal");
    const Texts three = rs().rs_add_tables(empty, 3);
    EXPECT_EQ(names(rs().rs_tables(empty)), (Texts{"Stol 1", "Stol 2", "Stol 3"}));
    // The ids come back in the order of the tables, and the defaults are 4 seats and the kind
    // table.
    for (size_t i = 0; i < three.size(); ++i) {
        const Record t = rs().rs_tables(empty)[i];
        EXPECT_EQ(t["id"], three[i]);
        EXPECT_EQ(t["seats"], 4);
        EXPECT_EQ(t["kind"], "table");
    }
    // The whole batch is one audit line.
    EXPECT_EQ(audit_details("Front office: stollar"), (Texts{"3 stol əlavə edildi"}));

    const std::string h = rs().rs_save_hall("Terras");
    for (const char* name : {"Stol 1", "stol 3", "Kabinet 2"}) rs().rs_save_table(h, name);
    // Number 1 is taken, and 3 as well since case is ignored, so the three new tables get 2, 4 and
    // 5. Kabinet 2 does not block Stol 2, because the whole name is compared.
    rs().rs_add_tables(h, "3");
    EXPECT_EQ(names(rs().rs_tables(h)),
              (Texts{"Stol 1", "stol 3", "Kabinet 2", "Stol 2", "Stol 4", "Stol 5"}));
    // Gives Kabinet 1 and, with 2 in use, Kabinet 3.
    rs().rs_add_tables(h, 2, "Kabinet", "6");
    EXPECT_EQ(names(rs().rs_tables(h)).back(), "Kabinet 3");
    // A prefix typed with blanks still skips the names in use.
    rs().rs_add_tables(h, 2, " Stol");
    EXPECT_EQ(names(rs().rs_tables(h)).back(), "Stol 7");
    // Three saved by hand, then batches of 3, 2 and 2.
    EXPECT_EQ(rs().rs_tables(h).size(), 10u);
}

TEST_F(HallTables, AddingTablesRefusesBadCountsAndSeatsBeforeWriting) {
    const std::string h = rs().rs_save_hall("Zal");
    // Unlike seats, a count is not cut to a whole number, so 2.5 is refused, and empty or null
    // does not stand for zero. A number too long for 64 bits is still a number and gets the
    // message about the range.
    const std::vector<std::pair<Record, std::string>> refused = {
        {0, "Say 1 ilə 100 arasında olmalıdır"},
        {101, "Say 1 ilə 100 arasında olmalıdır"},
        {"-2", "Say 1 ilə 100 arasında olmalıdır"},
        {"99999999999999999999", "Say 1 ilə 100 arasında olmalıdır"},
        {"abc", "Say tam ədəd olmalıdır"},
        {"2.5", "Say tam ədəd olmalıdır"},
        {"", "Say tam ədəd olmalıdır"},
        {nullptr, "Say tam ədəd olmalıdır"},
    };
    for (const auto& [count, message] : refused)
        EXPECT_EQ(refusal([&] { rs().rs_add_tables(h, count); }), message) << count.dump();
    // Two valid tables with invalid seats: none may be written, not even the first.
    EXPECT_EQ(refusal([&] { rs().rs_add_tables(h, 2, "Stol", "çox"); }),
              "Yer sayı rəqəm olmalıdır");
    EXPECT_TRUE(rs().rs_tables(h).empty());
    EXPECT_TRUE(audit_details("Front office: stollar").empty());
    // 100 is the largest count allowed, and blanks around it are ignored.
    EXPECT_EQ(rs().rs_add_tables(h, " 100 ").size(), 100u);
    EXPECT_EQ(rs().rs_tables(h).back()["name"], "Stol 100");
    EXPECT_EQ(rs().rs_tables(h).back()["sort"], 100);
}

TEST_F(HallTables, AnOpenBillKeepsItsTableAndHall) {
    const std::string zal = rs().rs_save_hall("Zal");
    const std::string busy = rs().rs_save_table(zal, "Stol 1");
    const std::string free_table = rs().rs_save_table(zal, "Stol 2");
    // The table_id is what holds the table; the names are copies the bill keeps for itself.
    bill({{"table_id", busy}, {"table_name", "Stol 1"}, {"hall_name", "Zal"}});
    const std::string before = plan();
    EXPECT_EQ(refusal([&] { rs().rs_delete_table(busy); }), "Stolda açıq hesab var");
    EXPECT_EQ(refusal([&] { rs().rs_delete_hall(zal); }),
              "Bu zalda açıq stol var — əvvəlcə hesabları bağlayın");
    EXPECT_EQ(plan(), before);
    EXPECT_TRUE(audit_details("Front office: zal silindi").empty());
    // The open bill at Stol 1 holds only that table and the hall, so its neighbour can go.
    rs().rs_delete_table(free_table);
    EXPECT_EQ(names(rs().rs_tables()), (Texts{"Stol 1"}));

    // Paid and void bills do not hold anything; they keep the names they were opened with.
    sql("UPDATE rs_orders SET status = 'paid'");
    // A second bill at the same table, void this time, so both kinds of finished bill are present
    // when the hall goes.
    bill({{"table_id", busy}, {"status", "void"}});
    rs().rs_delete_hall(zal);
    EXPECT_TRUE(rs().rs_halls().empty());
    // Deleting the hall removes its tables with it.
    EXPECT_EQ(count("rs_tables"), 0);
    // The text after the table name is a condition, so this counts the bills that still carry the
    // names of the deleted table and hall.
    EXPECT_EQ(count("rs_orders WHERE table_name = 'Stol 1' AND hall_name = 'Zal'"), 1);
}

TEST_F(HallTables, OnlyAnAdministratorEditsTheFloorOverTheLan) {
    const std::string zal = rs().rs_save_hall("Zal");
    const std::string t = rs().rs_save_table(zal, "Stol 1");
    const Caller cashier{"kassir1", false}, admin{"admin1", true};
    // The order matters when the administrator runs the list: the table and hall are deleted last,
    // after the steps that need them.
    const std::vector<std::pair<std::string, Record>> writes = {
        {"rs_save_hall", {{"name", "Terras"}}},
        {"rs_save_table", {{"hall_id", zal}, {"name", "Stol 2"}}},
        {"rs_add_tables", {{"hall_id", zal}, {"count", 2}}},
        {"rs_delete_table", {{"tid", t}}},
        {"rs_delete_hall", {{"hid", zal}}},
    };
    const std::string before = plan();
    // The arguments are the ones that succeed for the administrator below, so each refusal is
    // about the caller.
    for (const auto& [name, args] : writes)
        EXPECT_THROW(call_operation(*store, cashier, name, nullptr, args), PermissionError) << name;
    EXPECT_EQ(plan(), before);
    for (const auto& [name, args] : writes) call_operation(*store, admin, name, nullptr, args);
    // Zal is gone together with the tables just added to it, which leaves the hall created by the
    // first call.
    EXPECT_EQ(names(rs().rs_halls()), (Texts{"Terras"}));
}

}  // namespace
