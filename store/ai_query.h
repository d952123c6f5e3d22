// The online question path's side of the database: the schema text that describes the
// edition database to the maker's AI relay (names and declared types only, never a stored
// value), and the read-only runner of the query the relay writes back.
//
// The runner opens a private read-only connection of its own on the database file, so the
// store's connection never carries its guards and a question window may run it on a worker
// thread while the window and the LAN server go on. The guard refuses every action but
// reading, the tables the schema text leaves out, and the columns that hold secrets (PIN
// hashes and salts, gift-card codes); a statement is stopped after its time limit.
//
// Threads: `ai_schema_text` on the thread that owns `conn`; `run_read_only_query` on any
// thread (its connection is its own, opened and closed within the call).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "store/record.h"

namespace varokan {

class Database;

// Tables never described and never read: these, and every name beginning with "sqlite_".
extern const Texts AI_BLOCK_TABLES;  // sqlite_sequence, meta, users
// Parts of a table name that keep the table out of the description and out of every query:
// "secret", "token", "session".
extern const Texts AI_HIDDEN_NAME_PARTS;
// The notes on what the tables and columns mean, appended to the schema text.
extern const char* const AI_HINTS;
// The refusals and failures of the runner (all raised as ValidationError).
extern const char* const AI_ONLY_SELECT;    // "Yalnız SELECT sorğusu icazəlidir"
extern const char* const AI_FORBIDDEN;      // "Sorğuda icazəsiz əmr var"
extern const char* const AI_TOO_LONG;       // "Sorğu çox uzun çəkdi"
extern const char* const AI_NOT_ALLOWED;    // "Bu məlumata icazə yoxdur"

// The default and the greatest number of rows a query hands back.
inline constexpr int64_t AI_DEFAULT_ROWS = 1000;
inline constexpr int64_t AI_MAX_ROWS = 5000;
// A query is stopped once it has run longer than this.
inline constexpr std::chrono::milliseconds AI_QUERY_LIMIT{10000};

// Whether a table of that name may be described and read.
bool ai_table_allowed(const std::string& table);
// Whether the column `column` of `table` holds a secret that no query may read.
bool ai_secret_column(const std::string& table, const std::string& column);

// The schema text of the database open on `conn` for edition `mode`: the first line naming
// the program and edition, one line per allowed table in name order with its columns and
// their declared types, an empty line and AI_HINTS.
std::string ai_schema_text(Database& conn, const std::string& mode);

// The statement text of `sql` (blanks and trailing ";" removed) when it passes the word
// checks; raises ValidationError AI_ONLY_SELECT or AI_FORBIDDEN otherwise, touching nothing.
std::string ai_checked_statement(const Record& sql);

// Runs `sql` on a private read-only connection to the database file `db_path` under the
// guard: {"cols": [...], "rows": [[...], ...], "more": bool} with at most `max_rows` rows
// (bounded to 0..AI_MAX_ROWS). Refusals and database failures raise ValidationError.
Record run_read_only_query(const std::string& db_path, const Record& sql,
                           int64_t max_rows = AI_DEFAULT_ROWS,
                           std::chrono::milliseconds limit = AI_QUERY_LIMIT);

}  // namespace varokan
