/*
 * Exercises opening restaurant bills and the floor view built from them. The fixture seeds two
 * halls, three tables, a waiter and a 10% service setting. The tests then open bills through the
 * store's restaurant interface and read the stored rows back with plain SQL, so that both the
 * returned id and the written values are checked. Expected times and bill numbers rest on the
 * current time reading 2025-03-01T12:30:15. Several tests place rows directly, to reach states
 * such as a paid bill or a table without a hall.
 */
#include <gtest/gtest.h>

#include "store/editions.h"
#include "store/errors.h"
#include "tests/restaurant/store/order_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class OrderOpening : public OrderTest {
  protected:
    void SetUp() override {
        OrderTest::SetUp();
        // The sort numbers run against the order of creation, for halls and for tables in the main
        // hall. A floor listed by insertion would therefore fail the expected order Masa 2, Masa
        // 1, Masa 5.
        terrace = hall("Terras", 2);
        main_hall = hall("Əsas zal", 1);
        t5 = table(terrace, "Masa 5");
        t1 = table(main_hall, "Masa 1", 2);
        t2 = table(main_hall, "Masa 2", 1);
        aysel = staff("Aysel", "waiter");
        sql("INSERT OR REPLACE INTO meta (key, value) VALUES ('rs_service_pct', '10')");
    }
    Record row(const std::string& oid) {
        return store->conn().query_one("SELECT * FROM rs_orders WHERE id = ?", {oid});
    }
    std::string open_with(const Record& fields) {
        // A key left out becomes null. Guests differ: left out they become 1, while a key that
        // holds null is passed on as null, which one of the cases below depends on.
        auto arg = [&](const char* key) { return fields.contains(key) ? fields[key] : Record(); };
        return rs().rs_open_order(t1, aysel,
                                  fields.contains("guests") ? fields["guests"] : Record(1),
                                  arg("oid"), arg("at"), arg("number"), arg("service_pct"));
    }

    std::string terrace, main_hall, t5, t1, t2;
    Record aysel;
};

TEST_F(OrderOpening, AFreeTableGetsABillOfTheDayForTheActingWaiter) {
    // Number 57 belongs to the day before, so it must not carry over: the first bill of 1 March
    // gets 1 and the next, on the other table, gets 2.
    bill({{"number", 57}, {"opened_at", "2025-02-28T22:00:00"}, {"status", "paid"}});
    Record forged = aysel;
    forged["id"] = "someone";
    forged["name"] = "Kamran";
    const std::string oid = rs().rs_open_order(t1, forged, 3);
    EXPECT_EQ(oid.size(), 12u);
    const Record b = row(oid);
    EXPECT_EQ(b["number"], 1);
    EXPECT_EQ(b["table_id"], t1);
    EXPECT_EQ(b["table_name"], "Masa 1");
    EXPECT_EQ(b["hall_name"], "Əsas zal");
    EXPECT_EQ(b["waiter_name"], "Aysel");  // the token's owner, not the name written
    EXPECT_NE(b["waiter_id"], "someone");
    EXPECT_EQ(b["guests"], 3);
    EXPECT_EQ(b["status"], "open");
    EXPECT_EQ(b["opened_at"], "2025-03-01T12:30:15");
    EXPECT_EQ(b["service_pct"], 10.0);
    // A later change of the setting leaves the open bill as it was.
    sql("UPDATE meta SET value = '15' WHERE key = 'rs_service_pct'");
    EXPECT_EQ(rs().rs_order(oid)["service_pct"], 10.0);
    EXPECT_EQ(row(rs().rs_open_order(t2, aysel))["number"], 2);
}

TEST_F(OrderOpening, RepeatsAreHarmless) {
    const std::string oid = rs().rs_open_order(t1, aysel, 2);
    // The same table again, by another waiter with other guests: the same bill.
    EXPECT_EQ(rs().rs_open_order(t1, staff("Kamran", "manager"), 6), oid);
    EXPECT_EQ(row(oid)["guests"], 2);
    // A terminal's repeated call with its own id: that id, even after the bill was paid.
    const std::string term = open_with({{"oid", "term00000001"}, {"number", 905}});
    EXPECT_EQ(term, "term00000001");
    // Paid and moved to the other table, the bill can be found again by its id alone. The repeat
    // must neither insert a third row nor replace number 905 with 906.
    sql("UPDATE rs_orders SET status = 'paid', table_id = ? WHERE id = ?", {t2, term});
    EXPECT_EQ(open_with({{"oid", "term00000001"}, {"number", 906}}), term);
    EXPECT_EQ(count("rs_orders"), 2);
    EXPECT_EQ(row(term)["number"], 905);
}

TEST_F(OrderOpening, ATerminalsOwnBillOnAnOccupiedTableIsASecondBill) {
    const std::string first = rs().rs_open_order(t1, aysel);
    // The 09:00 opening lies before the first bill's 12:30:15, although this row is inserted
    // later. That makes the two orderings checked below pick different bills.
    const std::string second = open_with({{"oid", "term00000002"}, {"at", "2025-03-01T09:00:00"}});
    EXPECT_EQ(count("rs_orders WHERE table_id = ? AND status = 'open'", {t1}), 2);
    // The floor shows the one inserted first; the table's open bill is the one opened first.
    for (const Record& t : rs().rs_floor())
        if (t["id"] == t1) {
            EXPECT_EQ(t["order"]["id"], first);
        }
    EXPECT_EQ(rs().rs_open_order_of(t1), second);
}

TEST_F(OrderOpening, WhatATerminalPassesIsTakenAsTheBillsValues) {
    struct Case {
        Record fields;
        const char* column;
        Record want;
    };
    // Null or anything below 1 gives one guest, and 2.7 is cut to 2. Number 0 or null asks for the
    // day's next number. A service of 0 is a real value and stays 0, while null falls back to the
    // setting of 10.
    const std::vector<Case> cases = {
        {{{"guests", nullptr}}, "guests", 1},
        {{{"guests", 0}}, "guests", 1},
        {{{"guests", -3}}, "guests", 1},
        {{{"guests", 2.7}}, "guests", 2},
        {{{"guests", "4"}}, "guests", 4},
        {{{"number", 905}}, "number", 905},
        {{{"number", 0}}, "number", 1},
        {{{"number", nullptr}}, "number", 1},
        {{{"service_pct", 0}}, "service_pct", 0.0},
        {{{"service_pct", nullptr}}, "service_pct", 10.0},
        {{{"service_pct", 12.5}}, "service_pct", 12.5},
        {{{"at", "2025-03-01T11:05:07.123456"}}, "opened_at", "2025-03-01T11:05:07"},
    };
    for (const Case& c : cases) {
        Record fields = c.fields;
        fields["oid"] = uid();
        const std::string oid = open_with(fields);
        EXPECT_EQ(row(oid)[c.column], c.want) << c.fields.dump();
        // Emptying the table lets numbering start over. Otherwise the bill stored as 905 would
        // keep the following cases from getting number 1.
        sql("DELETE FROM rs_orders");
    }
}

TEST_F(OrderOpening, BadInputIsRefusedAndNothingIsWritten) {
    const std::vector<std::pair<Record, std::string>> cases = {
        {{{"guests", "çox"}}, "Qonaq sayı düzgün deyil"},
        {{{"guests", 501}}, "Qonaq sayı düzgün deyil"},
        {{{"number", "bir"}}, "Hesabın nömrəsi düzgün deyil"},
        {{{"service_pct", "on"}}, "Xidmət haqqı rəqəm olmalıdır"},
        {{{"service_pct", -5}}, "Xidmət haqqı 0 ilə 100% arasında olmalıdır"},
        {{{"at", "dünən axşam"}},
         "Vaxt düzgün yazılmayıb (məsələn 2025-03-01T12:30:15): dünən axşam"},
    };
    for (const auto& [fields, message] : cases) {
        try {
            open_with(fields);
            ADD_FAILURE() << fields.dump();
        } catch (const ValidationError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
    try {
        rs().rs_open_order("no-such-table", aysel);
        ADD_FAILURE();
    } catch (const ValidationError& e) {
        EXPECT_STREQ(e.what(), "Stol tapılmadı");
    }
    // A record with just a name and a role gives no right to open a bill, even when the role it
    // claims is manager.
    EXPECT_THROW(rs().rs_open_order(t1, Record{{"name", "Aysel"}, {"role", "manager"}}),
                 PermissionError);
    // Covers the refusals above together: a single row written before a check failed would show
    // here.
    EXPECT_EQ(count("rs_orders"), 0);
}

TEST_F(OrderOpening, TheFloorShowsEveryTableWithItsOpenBillSumAndUnsentCount) {
    const std::string b1 = rs().rs_open_order(t1, aysel);
    bill_line(b1, {{"price", 8.5}, {"qty", 2}});
    bill_line(b1, {{"price", 1.5}, {"qty", 1}, {"sent", 1}});
    // The voided 100.00 stays out of the sum: 8.5 × 2 + 1.5 × 1 = 18.5. Unsent counts lines, not
    // portions, so the first line with quantity 2 gives 1.
    bill_line(b1, {{"price", 100.0}, {"qty", 1}, {"void", 1}});
    const std::string b5 = rs().rs_open_order(t5, aysel);
    bill_line(b5, {{"void", 1}, {"sent", 1}});
    bill({{"table_id", t2}, {"status", "paid"}});
    bill({{"table_id", "gone"}});  // a bill of a table no longer listed shows nowhere
    // A table whose hall does not exist must be left out of the floor, so three names are
    // expected, not four.
    sql("INSERT INTO rs_tables (id, hall_id, name) VALUES ('lost', 'no-such-hall', 'Masa 9')");

    const Records floor = rs().rs_floor();
    Texts names;
    for (const Record& t : floor) names.push_back(t["name"]);
    EXPECT_EQ(names, (Texts{"Masa 2", "Masa 1", "Masa 5"}));  // hall sort, then table sort
    EXPECT_EQ(floor[0]["hall_name"], "Əsas zal");
    EXPECT_TRUE(floor[0]["order"].is_null());  // only its paid bill
    const Record& open = floor[1]["order"];
    EXPECT_EQ(open["id"], b1);
    EXPECT_EQ(open["waiter_name"], "Aysel");
    EXPECT_DOUBLE_EQ(open["sum"].get<double>(), 18.5);
    EXPECT_EQ(open["unsent"], 1);
    EXPECT_EQ(floor[2]["order"]["sum"], 0.0);
    EXPECT_EQ(floor[2]["order"]["unsent"], 0);

    EXPECT_EQ(rs().rs_floor(terrace).size(), 1u);
    EXPECT_TRUE(rs().rs_floor("no-such-hall").empty());
}

TEST_F(OrderOpening, ATableWithTwoOpenBillsShowsTheFirstWithTheOtherBesideIt) {
    const std::string first =
        rs().rs_open_order(t1, aysel, 2, "term0000000a", "2025-03-01T12:00:00", 901);
    // Both bills carry number 901, so the ids tell them apart. Here the first inserted is also the
    // first opened, unlike in the test with the 09:00 bill.
    const std::string second =
        rs().rs_open_order(t1, aysel, 2, "term0000000b", "2025-03-01T12:05:00", 901);
    bill_line(second, {{"price", 4.0}, {"qty", 2}});
    Record shown;
    for (const Record& t : rs().rs_floor())
        if (t["id"] == t1) shown = t["order"];
    // Stops the test if the table was not listed or had no bill, since the lines below index into
    // the object.
    ASSERT_TRUE(shown.is_object());
    EXPECT_EQ(shown["id"], first);
    ASSERT_EQ(shown["others"].size(), 1u);
    EXPECT_EQ(shown["others"][0]["id"], second);
    EXPECT_DOUBLE_EQ(shown["others"][0]["sum"].get<double>(), 8.0);
    EXPECT_FALSE(shown["others"][0].contains("others"));
}

}  // namespace
