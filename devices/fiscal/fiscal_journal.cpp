/*
 * Keeps the outcomes of register documents as rows of one SQLite table and answers which are still
 * open. A send takes two steps: `begin_send` or `claim_send` leaves an "unknown" row, and `log`
 * then turns that same row into its outcome. `write` serves them all, and `link` too. Updates
 * touch only "fail" and "unknown" rows; an "ok", "skip" or "del" row stays as it is, and a later
 * result for that sale and kind goes to another row. Writing methods take `lock_` before they open
 * a connection; reading ones take no lock.
 */
#include "devices/fiscal/fiscal_journal.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "devices/fiscal/fiscal_json.h"
#include "store/clock.h"
#include "store/database.h"

namespace varokan::fiscal {

const char* const Z_KIND = "z";

namespace {

const char* const CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS docs ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " sale_id TEXT NOT NULL,"
    " kind TEXT NOT NULL,"
    " status TEXT NOT NULL,"
    " long_id TEXT,"
    " short_id TEXT,"
    " doc_number TEXT,"
    " parent_sale_id TEXT,"
    " params TEXT,"
    " response TEXT,"
    " error TEXT,"
    " tries INTEGER DEFAULT 1,"
    " total REAL DEFAULT 0,"
    " created_at TEXT,"
    " updated_at TEXT)";
const char* const CREATE_INDEX = "CREATE INDEX IF NOT EXISTS docs_sale ON docs(sale_id)";

// Added to journals made before refunds could wait for their sale: what a waiting refund
// is built from (JSON), empty on every other record.
void add_refund_basis(Database& db) {
    // CREATE_TABLE has no such column, so a new journal gets it here as well. SQLite's ADD COLUMN
    // fails on a column that exists, hence the look first.
    for (const Record& column : db.query("PRAGMA table_info(docs)"))
        if (column["name"] == "refund_basis") return;
    db.exec("ALTER TABLE docs ADD COLUMN refund_basis TEXT");
}

// The text left on a record while the register has it and no answer came back.
const char* const AWAITING_ANSWER =
    "Vergi kassasının cavabı alınmadı — sənəd vergi kassasında ola bilər";

// Empty text is stored as NULL, which `note` allows for when it compares errors.
Record text_or_null(const std::string& s) { return s.empty() ? Record() : Record(s); }

// The register's id under `key` as the journal keeps it: a text, or nothing when absent.
Record id_of(const Record& answer, const char* key) {
    const Record& v = member(answer, key);
    if (v.is_null()) return nullptr;
    return text_of(v);
}

std::optional<Record> first_row(Database& db, const std::string& sql, const Params& params) {
    Record row = db.query_one(sql, params);
    if (row.is_null()) return std::nullopt;
    return row;
}

// A "link" row carries the ids of the document it stems from, so a sale made of leftover goods
// resolves like one that was sent itself. With several accepted rows the highest id wins.
std::optional<Record> find_parent(Database& db, const std::string& sale_id) {
    return first_row(db,
                     "SELECT * FROM docs WHERE sale_id = ? AND status = 'ok' AND kind IN "
                     "('sale', 'link') ORDER BY id DESC LIMIT 1",
                     {sale_id});
}

// Has the sale an open record of `kind` ("fail" or "unknown") and no accepted one?
bool is_unsent(Database& db, const std::string& sale_id, const std::string& kind) {
    // One accepted row outweighs the open ones: a sale with a "fail" and an "ok" row of the same
    // kind is not unsent, while an "ok" row of another kind changes nothing.
    return !db.query_one(
                  "SELECT 1 FROM docs d WHERE sale_id = ? AND kind = ? AND status IN ('fail', "
                  "'unknown') AND NOT EXISTS (SELECT 1 FROM docs o WHERE o.sale_id = d.sale_id "
                  "AND o.kind = d.kind AND o.status = 'ok') LIMIT 1",
                  {sale_id, kind})
                .is_null();
}

// A skipped "link" counts too, so being kept off the register passes from a sale to its leftovers
// and on to theirs.
bool is_skipped(Database& db, const std::string& sale_id) {
    return !db.query_one(
                  "SELECT 1 FROM docs WHERE sale_id = ? AND kind IN ('sale', 'link') "
                  "AND status = 'skip' LIMIT 1",
                  {sale_id})
                .is_null();
}

}  // namespace

FiscalJournal::FiscalJournal(const std::string& data_dir)
    : path_((std::filesystem::path(data_dir) / "fiscal.db").string()) {
    auto db = open();
    // Table, index and added column come in one transaction, so a failure part way does not leave
    // a table without `refund_basis`.
    db->transaction([&] {
        db->exec(CREATE_TABLE);
        db->exec(CREATE_INDEX);
        add_refund_basis(*db);
    });
}

std::unique_ptr<Database> FiscalJournal::open() const {
    auto db = std::make_unique<Database>(path_);
    // SQLite keeps the busy time-out per connection, so each new one needs it set; without it a
    // statement that meets another connection's lock fails at once.
    sqlite3_busy_timeout(db->handle(), BUSY_TIMEOUT_MS);
    return db;
}

// The caller must already hold the lock and a transaction, because the look-up and the write are
// separate statements. On an update only `params` survives a null argument. Ids, response, error,
// parent and total are overwritten, so a caller that completes a send passes `parent` and `total`
// again, or they become NULL and 0.
void FiscalJournal::write(Database& db, const std::string& sale_id, const std::string& kind,
                          const std::string& status, const Record& params, const Record& res,
                          const std::string& err, const std::string& parent, double total,
                          bool starts_attempt) const {
    const std::string now_text = iso_seconds(now());
    const Record answer = res.is_object() ? res : Record::object();
    // These ten values follow the column order that both statements share. The INSERT then adds
    // sale, kind and creation time, the UPDATE adds the step for `tries` and the row id; a change
    // of order has to be made in all three places.
    Params values = {status,
                     id_of(answer, "long_id"),
                     id_of(answer, "short_id"),
                     id_of(answer, "doc_number"),
                     text_or_null(parent),
                     params.is_null() ? Record() : Record(json_text(params)),
                     answer.empty() ? Record() : Record(json_text(answer)),
                     text_or_null(err),
                     total,
                     now_text};
    Record open_row = db.query_one(
        "SELECT id, status FROM docs WHERE sale_id = ? AND kind = ? AND status IN ('fail', "
        "'unknown') ORDER BY id LIMIT 1",
        {sale_id, kind});
    if (open_row.is_null()) {
        values.insert(values.end(), {sale_id, kind, now_text});
        // `tries` is not listed, so a new row starts at the column default of 1.
        db.run(
            "INSERT INTO docs (status, long_id, short_id, doc_number, parent_sale_id, params, "
            "response, error, total, updated_at, sale_id, kind, created_at) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
            values);
        return;
    }
    // The attempt behind an "unknown" record was counted when it was handed over; the
    // result written next completes that attempt. Any other write is an attempt of its own.
    const bool new_attempt = starts_attempt || open_row["status"] != "unknown";
    // A first send inserts its row with `tries` 1, and its `log` finds "unknown" and adds 0. A
    // resend after "fail" adds 1 in `begin_send`, giving 2, and its `log` again adds 0. A waiting
    // refund starts at 0, so its first send makes it 1.
    values.push_back(new_attempt ? 1 : 0);
    values.push_back(open_row["id"]);
    db.run(
        "UPDATE docs SET status=?, long_id=?, short_id=?, doc_number=?, parent_sale_id=?, "
        "params=COALESCE(?, params), response=?, error=?, total=?, updated_at=?, "
        "tries=tries+? WHERE id=?",
        values);
}

void FiscalJournal::log(const std::string& sale_id, const std::string& kind,
                        const std::string& status, const Record& params, const Record& res,
                        const std::string& err, const std::string& parent, double total) {
    std::lock_guard<std::mutex> hold(lock_);
    auto db = open();
    db->transaction(
        [&] { write(*db, sale_id, kind, status, params, res, err, parent, total, false); });
}

void FiscalJournal::begin_send(const std::string& sale_id, const std::string& kind,
                               const Record& params, const std::string& parent, double total) {
    // An empty object is stored as the text `{}`, not as NULL, so the COALESCE in `write` replaces
    // the params of an earlier attempt instead of keeping them.
    const Record sent = params.is_null() ? Record::object() : params;
    std::lock_guard<std::mutex> hold(lock_);
    auto db = open();
    db->transaction([&] {
        write(*db, sale_id, kind, "unknown", sent, nullptr, AWAITING_ANSWER, parent, total, true);
    });
}

bool FiscalJournal::claim_send(const std::string& sale_id, const std::string& kind,
                              const Record& params, const std::string& parent, double total,
                              bool over_unknown) {
    const Record sent = params.is_null() ? Record::object() : params;
    std::lock_guard<std::mutex> hold(lock_);
    auto db = open();
    bool claimed = false;
    db->transaction([&] {
        // An accepted row blocks whatever the flag says. An "unknown" row blocks while
        // `over_unknown` is false, which binds 0 and makes `? = 0` true; when set it binds 1, and
        // the new send takes over that row. A "fail" row does not block.
        const Record held = db->query_one(
            "SELECT 1 FROM docs WHERE sale_id = ? AND kind = ? AND (status = 'ok' OR "
            "(status = 'unknown' AND ? = 0)) LIMIT 1",
            {sale_id, kind, over_unknown ? 1 : 0});
        if (!held.is_null()) return;
        write(*db, sale_id, kind, "unknown", sent, nullptr, AWAITING_ANSWER, parent, total, true);
        claimed = true;
    });
    return claimed;
}

std::optional<Record> FiscalJournal::doc_of(const std::string& sale_id,
                                            const std::string& kind) const {
    auto db = open();
    std::string sql = "SELECT * FROM docs WHERE sale_id = ? AND status = 'ok'";
    Params params = {sale_id};
    // With no kind given, an accepted row of any kind counts, a refund or a link included.
    if (!kind.empty()) {
        sql += " AND kind = ?";
        params.push_back(kind);
    }
    return first_row(*db, sql + " ORDER BY id DESC LIMIT 1", params);
}

std::optional<Record> FiscalJournal::parent_of(const std::string& sale_id) const {
    auto db = open();
    return find_parent(*db, sale_id);
}

Records FiscalJournal::pending() const {
    auto db = open();
    // The same test as in `is_unsent`, over the whole table. The two must agree, or a document
    // could be listed here while `unsent` denies it.
    return db->query(
        "SELECT * FROM docs d WHERE status IN ('fail', 'unknown') AND kind != ? AND NOT "
        "EXISTS (SELECT 1 FROM docs o WHERE o.sale_id = d.sale_id AND o.kind = d.kind AND "
        "o.status = 'ok') ORDER BY id",
        {Z_KIND});
}

Records FiscalJournal::resend_order() const {
    Records unsent = pending();
    // A stable partition keeps the id order inside both groups: rows 3 (refund), 5 (sale) and 7
    // (sale) come out as 5, 7, 3.
    std::stable_partition(unsent.begin(), unsent.end(),
                          [](const Record& rec) { return rec["kind"] != "refund"; });
    return unsent;
}

bool FiscalJournal::unsent(const std::string& sale_id, const std::string& kind) const {
    auto db = open();
    return is_unsent(*db, sale_id, kind);
}

ParentState FiscalJournal::hold_refund(const std::string& refund_id,
                                       const std::string& parent_sale_id, const Record& basis,
                                       const std::string& note, double total) {
    std::lock_guard<std::mutex> hold(lock_);
    auto db = open();
    ParentState state = ParentState::None;
    db->transaction([&] {
        if (find_parent(*db, parent_sale_id)) {
            state = ParentState::Accepted;
            return;
        }
        // `state` is still None here, so a sale that was never sent, was skipped or was discarded
        // gets no waiting refund.
        if (!is_unsent(*db, parent_sale_id, "sale")) return;
        state = ParentState::Unsent;
        // The refund's own open record, when it waits already, stays as it is.
        if (is_unsent(*db, refund_id, "refund")) return;
        const std::string now_text = iso_seconds(now());
        // The row is open from the start, so the later send updates it through `write` instead of
        // adding another. `write` does not touch `refund_basis`, which therefore outlives the
        // attempts.
        db->run(
            "INSERT INTO docs (sale_id, kind, status, parent_sale_id, refund_basis, error, "
            "tries, total, created_at, updated_at) VALUES (?, 'refund', 'fail', ?, ?, ?, 0, ?, "
            "?, ?)",
            {refund_id, parent_sale_id, json_text(basis), note, total, now_text, now_text});
    });
    return state;
}

void FiscalJournal::note(const Record& id, const std::string& err) {
    std::lock_guard<std::mutex> hold(lock_);
    auto db = open();
    // The text comparison keeps `updated_at` from moving when the same error is noted again. NULL
    // needs its own test, because `NULL <> 'x'` is not true in SQL.
    db->run(
        "UPDATE docs SET error = ?, updated_at = ? WHERE id = ? AND status IN ('fail', "
        "'unknown') AND (error IS NULL OR error <> ?)",
        {err, iso_seconds(now()), id, err});
}

Records FiscalJournal::recent(int limit) const {
    auto db = open();
    return db->query("SELECT * FROM docs ORDER BY id DESC LIMIT ?", {limit});
}

bool FiscalJournal::skipped(const std::string& sale_id) const {
    auto db = open();
    return is_skipped(*db, sale_id);
}

void FiscalJournal::mark_skip(const std::string& sale_id, double total) {
    // `log` takes `lock_` itself and std::mutex is not recursive, so this method must not hold it.
    // An open "sale" row turns into the "skip" row and so leaves the unsent list.
    log(sale_id, "sale", "skip", nullptr, nullptr, "", "", total);
}

void FiscalJournal::link(const std::string& new_sale_id, const std::string& parent_sale_id) {
    std::lock_guard<std::mutex> hold(lock_);
    auto db = open();
    db->transaction([&] {
        // Tested before acceptance, so a parent with both a skipped and an accepted row passes on
        // the skip.
        if (is_skipped(*db, parent_sale_id)) {
            write(*db, new_sale_id, "link", "skip", nullptr, nullptr, "", parent_sale_id, 0, false);
            return;
        }
        auto parent = find_parent(*db, parent_sale_id);
        if (!parent) return;
        // The ids are copied, so a chain needs no walking back: if B links to A and C links to B,
        // C holds A's ids while its `parent_sale_id` names B.
        Record ids = {{"long_id", (*parent)["long_id"]},
                      {"short_id", (*parent)["short_id"]},
                      {"doc_number", (*parent)["doc_number"]}};
        write(*db, new_sale_id, "link", "ok", nullptr, ids, "", parent_sale_id, 0, false);
    });
}

int FiscalJournal::discard(const std::vector<int64_t>& ids, const std::string& note) {
    const std::string now_text = iso_seconds(now());
    std::lock_guard<std::mutex> hold(lock_);
    auto db = open();
    int count = 0;
    db->transaction([&] {
        // The status test in the UPDATE leaves closed rows out of the count. An id listed twice
        // counts once, since the first pass has already set "del".
        for (int64_t id : ids)
            count += db->run(
                "UPDATE docs SET status = 'del', error = ?, updated_at = ? "
                "WHERE id = ? AND status IN ('fail', 'unknown')",
                {note, now_text, id});
    });
    return count;
}

}  // namespace varokan::fiscal
