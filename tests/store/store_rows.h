// Small helpers the store tests share: statements run straight on a store's connection,
// rows written straight into its tables, single values read back from them, and the
// refusal text of a call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "store/data_store.h"

namespace varokan::testing {

// ---- statements behind the store's back ----

// Runs one statement in a transaction of its own.
void run_sql(DataStore& store, const std::string& statement, const Params& params = {});
// The number of rows of "table" or of "table WHERE condition".
int64_t count_rows(DataStore& store, const std::string& table_and_condition,
                   const Params& params = {});
// The details of the journal rows of `action`, oldest first.
Texts audit_details(DataStore& store, const std::string& action);

// ---- rows written straight into the tables ----

// One row of `table`: the columns and their values are those of `columns`, in its order.
void insert_row(DataStore& store, const std::string& table, const Record& columns);
// A customer with the phone 0501234567, created 2025-01-01T10:00:00. The columns of
// `more` are added, or replace these.
void insert_customer(DataStore& store, const std::string& id, const std::string& name,
                     const Record& more = Record::object());
// A shift of Kassir Bir (kassir1) opened 2025-03-01T08:00:00. The columns of `more` are
// added, or replace these.
void insert_shift(DataStore& store, const std::string& id, const Record& more = Record::object());
// A sold gift card of `nominal` with `balance` left on it, created 2025-01-01T10:00:00.
// The columns of `more` are added, or replace these.
void insert_gift_card(DataStore& store, const std::string& code, double nominal, double balance,
                      const Record& more = Record::object());
// Sets the stock of product `id` in the table; the store's product list is not reloaded.
void set_stock(DataStore& store, const std::string& id, double stock);
// Adds `product` through the store, then writes `columns` straight into its row (what the
// product form does not set, such as the stock) and reloads the product list.
std::string add_product_with(DataStore& store, const Record& product, const Record& columns);

// ---- values read straight from the tables ----

double stock_of(DataStore& store, const std::string& product_id);
double bonus_of(DataStore& store, const std::string& customer_id);
// The balance and status of a gift card; null when there is no such card.
Record gift_card_state(DataStore& store, const std::string& code);
// The safe's balance now.
double safe_balance_now(DataStore& store);
// Every row of every table, by table name: a picture of the whole database to compare
// before and after calls that must change nothing.
Record all_rows(DataStore& store);

// ---- damaged files ----

// Overwrites the first 64 bytes of the pages that hold the tables or indexes `names` (their
// first pages) of the closed database file at `path`: the file still opens, but fails its
// integrity check and those pages no longer read.
void damage_pages(const std::string& path, const Texts& names);

// ---- refusals ----

// The text of the ValidationError `call` throws; fails the test when it throws none.
std::string refusal(const std::function<void()>& call);
// The text of the ValidationError `call` throws, or `accepted` when it throws none (the
// test does not fail for that by itself).
std::string refusal_or(const std::function<void()>& call, const std::string& accepted = "");
// Expects `call` to throw a ValidationError with exactly `message`.
void expect_refused(const std::function<void()>& call, const std::string& message);

}  // namespace varokan::testing
