// A restaurant store with halls, tables and bills written straight into their tables, for
// the tests of the order operations (what the tests look at is the operations' own work).
#pragma once

#include <string>

#include "tests/restaurant/store/restoran_fixture.h"

namespace varokan::testing {

class OrderTest : public RestoranTest {
  protected:
    // A hall, and a table in it; both return the new id.
    std::string hall(const std::string& name, int sort = 0);
    std::string table(const std::string& hall_id, const std::string& name, int sort = 0);
    // A bill row: `fields` over the defaults (a new id, open, opened at 12:00 today).
    std::string bill(const Record& fields = Record::object());
    // A line row of bill `oid`: `fields` over the defaults (Plov at 5 × 1, a new uid).
    std::string bill_line(const std::string& oid, const Record& fields = Record::object());
    // One column of the line with that uid.
    Record line_field(const std::string& uid, const std::string& column);
    // Inserts `row` (column → value) into `table`.
    void insert(const std::string& table, const Record& row);
};

}  // namespace varokan::testing
