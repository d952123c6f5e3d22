/*
 * Puts halls, tables, bills and bill lines into the database by plain INSERTs, past the store's
 * order operations, so a test can start from any state, such as a paid bill or a voided line.
 * Bills and lines take default fields, lay the caller's over them and go through one general
 * insert; the id comes back for later calls.
 */
#include "tests/restaurant/store/order_fixture.h"

#include "store/editions.h"

namespace varokan::testing {

namespace {

// `base` is a copy, so the defaults can be changed freely. A key in both takes the value from
// `fields`, even null; other keys are added.
Record over(Record base, const Record& fields) {
    for (const auto& [key, value] : fields.items()) base[key] = value;
    return base;
}

}  // namespace

void OrderTest::insert(const std::string& table, const Record& row) {
    std::string columns, marks;
    Params values;
    for (const auto& [column, value] : row.items()) {
        // Names, marks and values grow in one walk, so the nth mark belongs to the nth column. The
        // row needs at least one column.
        columns += (columns.empty() ? "" : ", ") + column;
        marks += marks.empty() ? "?" : ", ?";
        values.push_back(value);
    }
    sql("INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")", values);
}

std::string OrderTest::hall(const std::string& name, int sort) {
    const std::string id = uid();
    sql("INSERT INTO rs_halls (id, name, sort) VALUES (?, ?, ?)", {id, name, sort});
    return id;
}

std::string OrderTest::table(const std::string& hall_id, const std::string& name, int sort) {
    const std::string id = uid();
    sql("INSERT INTO rs_tables (id, hall_id, name, sort) VALUES (?, ?, ?, ?)",
        {id, hall_id, name, sort});
    return id;
}

std::string OrderTest::bill(const Record& fields) {
    const Record row = over({{"id", uid()}, {"opened_at", "2025-03-01T12:00:00"}}, fields);
    insert("rs_orders", row);
    // Read from the merged row, since the caller may have given an id of its own.
    return text_of(row["id"]);
}

std::string OrderTest::bill_line(const std::string& oid, const Record& fields) {
    const Record row = over(
        {{"uid", uid()}, {"order_id", oid}, {"name", "Plov"}, {"price", 5.0}, {"qty", 1}}, fields);
    insert("rs_order_items", row);
    return text_of(row["uid"]);
}

Record OrderTest::line_field(const std::string& uid, const std::string& column) {
    return store->conn().scalar("SELECT " + column + " FROM rs_order_items WHERE uid = ?", {uid});
}

}  // namespace varokan::testing
