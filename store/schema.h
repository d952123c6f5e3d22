// The database creation script and the table of column additions that the migration walks.
//
// Threads: any thread; fixed texts.
#pragma once

#include <vector>

namespace varokan {

// One multi-statement text of CREATE TABLE IF NOT EXISTS and CREATE INDEX IF NOT EXISTS
// statements: 22 tables, each followed by its indexes (24 in all). Running it on a database
// that already has everything changes nothing. Every table is created in its current form
// without the columns that COLUMN_ADDITIONS marks as not in the script; those always come
// from the migration, so on every database they stand after the script's columns.
extern const char* const SCHEMA;

// One row of the migration's column additions: when `table` lacks `column`, the migration
// runs "ALTER TABLE <table> ADD COLUMN <column> <declaration>". `in_script` tells whether
// SCHEMA already creates the column (with the same declaration) on a new database.
struct ColumnAddition {
    const char* table;
    const char* column;
    const char* declaration;
    bool in_script;
};

// The 44 additions in the order the migration applies them.
extern const std::vector<ColumnAddition> COLUMN_ADDITIONS;

class Database;

// The schema version stored under the meta key `schema_version`: 0 when there is no such
// row. A row whose value is null, empty or not a whole number throws SchemaError, which
// names the file: the opening cannot tell which columns the file has.
long stored_schema_version(Database& db);

}  // namespace varokan
