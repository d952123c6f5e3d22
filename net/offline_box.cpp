/*
 * Keeps undelivered operations, remembered values and the sale journal in one SQLite file, and
 * carries them through a damaged file, an interrupted write and a change of server address.
 * Opening has a fixed order: a half-made write is undone, the file is checked, a damaged one is
 * copied aside and removed, and only then are tables made and old journal rows dropped. Later
 * reads and writes go through with_db, so each stands alone or joins the caller's transaction.
 * Delivery order rests on the seq column, which both queuing and merging continue from the highest
 * number present.
 */
#include "net/offline_box.h"

#include <unicode/utf8.h>

#include <filesystem>

#include "net/net_log.h"
#include "net/product_cache_file.h"
#include "net/tagged_json.h"
#include "store/clock.h"
#include "store/damaged_file.h"
#include "store/db_files.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/json_text.h"

namespace varokan::net {

namespace fs = std::filesystem;

namespace {

const char* const TABLES =
    "CREATE TABLE IF NOT EXISTS outbox (id TEXT PRIMARY KEY, seq INTEGER, created_at TEXT, "
    "name TEXT, payload TEXT, error TEXT DEFAULT '', tries INTEGER DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS kv (k TEXT PRIMARY KEY, v TEXT);"
    "CREATE TABLE IF NOT EXISTS journal (id TEXT PRIMARY KEY, shift_id TEXT, created_at TEXT, "
    "data TEXT);";

// The box keeps values in the link's tagged form, so bytes and dates come back as they went.
std::string stored_text(const Record& value) { return json_line(encode_tagged(value)); }

Record read_stored(const Record& text) { return decode_tagged(_jload(text)); }

// The first `count` characters (not bytes) of UTF-8 text.
std::string first_chars(const std::string& text, int count) {
    // U8_FWD_1 steps over a whole code point, so the cut does not split a letter: with a count of
    // 2, "əli" (4 bytes) gives "əl" (3 bytes).
    int32_t i = 0;
    const auto n = static_cast<int32_t>(text.size());
    for (int taken = 0; i < n && taken < count; ++taken) U8_FWD_1(text.data(), i, n);
    return text.substr(0, static_cast<size_t>(i));
}

// Only these two codes mean that the file's content is broken. Other errors, such as a busy
// database, must not match, or a healthy box would be set aside and begun anew.
bool unreadable_as_database(const DbError& e) {
    return e.code() == 26 /* SQLITE_NOTADB */ || e.code() == 11 /* SQLITE_CORRUPT */;
}

// Gives null instead of throwing when the payload has another shape: args of [[], 12.5] give 12.5,
// while [[]] gives null.
Record total_of(const Record& payload) {
    if (!payload.is_object()) return nullptr;
    const Record& args = member(payload, "args");
    if (!args.is_array() || args.size() < 2) return nullptr;
    return args[1];
}

}  // namespace

std::string offline_box_path(const std::string& host, int port, const std::string& mode) {
    const fs::path folder = fs::path(data_dir()) / "net_cache";
    // SQLite makes a missing database file but not a missing folder, so this has to come before
    // the first connection.
    fs::create_directories(folder);
    return (folder / ("offline_" + product_cache_name(host, port, mode) + ".db")).string();
}

std::unique_ptr<Database> open_box_connection(const std::string& path) { return db_connect(path); }

OfflineBox::OfflineBox(const std::string& host, int port, const std::string& mode)
    : OfflineBox(offline_box_path(host, port, mode)) {}

OfflineBox::OfflineBox(std::string path) : path_(std::move(path)) {
    begin_anew_if_damaged();
    open_tables();
}

std::string OfflineBox::path() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return path_;
}

// Changes only the name that later connections open. Unlike move_to it moves no rows, and it
// neither checks the new file nor makes its tables.
void OfflineBox::set_path(const std::string& path) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    path_ = path;
}

void OfflineBox::move_to(const std::string& to) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    // Without this test the box would find its own file at the target, merge it into itself and
    // then remove it.
    if (to == path_) return;
    std::error_code ec;
    if (!fs::exists(to, ec)) {
        // Throws on failure before path_ changes, so the box goes on with its old file.
        fs::rename(path_, to);
        path_ = to;
        return;
    }
    struct Rows {
        Records outbox, kv, journal;
    };
    // All rows are read into memory first, so unless the caller already holds a block of this box,
    // its connection is closed before the other box is opened.
    const Rows rows = with_db([](Database& db) {
        return Rows{db.query("SELECT id, seq, created_at, name, payload, error, tries FROM outbox ORDER BY seq"),
                    db.query("SELECT k, v FROM kv"),
                    db.query("SELECT id, shift_id, created_at, data FROM journal")};
    });
    // The constructor gives the target the usual damage check and makes any table it lacks before
    // rows are added.
    OfflineBox there(to);
    there.with_db([&](Database& db) {
        // Taken once, before the loop, so this box's rows keep their order and gaps behind those
        // already there: with a highest seq of 7, rows 1 and 3 become 8 and 10.
        const auto last = static_cast<long long>(number_of(db.scalar("SELECT COALESCE(MAX(seq), 0) FROM outbox")));
        // An id already queued there is skipped, so the same operation is not queued twice. Copied
        // rows keep their error text and tries.
        for (const Record& r : rows.outbox)
            db.run("INSERT OR IGNORE INTO outbox(id, seq, created_at, name, payload, error, tries) "
                   "VALUES (?,?,?,?,?,?,?)",
                   {r["id"], last + static_cast<long long>(number_of(r["seq"])), r["created_at"], r["name"],
                    r["payload"], r["error"], r["tries"]});
        // This box's values and journal are the newer ones.
        for (const Record& r : rows.kv) db.run("INSERT OR REPLACE INTO kv(k, v) VALUES (?, ?)", {r["k"], r["v"]});
        for (const Record& r : rows.journal)
            db.run("INSERT OR REPLACE INTO journal(id, shift_id, created_at, data) VALUES (?,?,?,?)",
                   {r["id"], r["shift_id"], r["created_at"], r["data"]});
    });
    // Removed only after the merge has committed, so the rows are in at least one of the files at
    // every moment.
    fs::remove(path_, ec);
    path_ = to;
}

// A box that is no database any more would fail every later operation, and its queued
// sales would be lost with it: its bytes are copied aside first, then a new box is begun.
void OfflineBox::begin_anew_if_damaged() {
    if (!fs::exists(path_)) return;
    finish_interrupted_write();
    try {
        // Damage can show in two ways, a false result or an unreadable-file error, and both lead
        // on to the copy below. Any other database error is rethrown and leaves the file in place.
        if (db_file_passes_check(path_)) return;
    } catch (const DbError& e) {
        if (!unreadable_as_database(e)) throw;
    }
    // The copy must exist before anything is removed, since the file may hold the only record of
    // undelivered sales.
    set_aside_ = set_aside_damaged(path_, "offline");
    if (!set_aside_)
        throw DbError(26, "Oflayn qutu faylı zədəlidir və onun surəti çıxarıla bilmədi: " + path_);
    net_log("Oflayn qutu faylı zədəlidir; surəti " + *set_aside_ + " faylına çıxarıldı, yeni qutu açıldı");
    fs::remove(path_);
    // A journal left behind could be taken by SQLite for an unfinished write of the new box and
    // rolled back into it.
    fs::remove(path_ + "-journal");
}

// A program that died in the middle of a write (a power cut, a kill) leaves the write's
// journal beside the box: the first connection that may write undoes the half-made
// transaction from it, which the read-only check of damage cannot do. A file found unreadable
// here is left to that check.
void OfflineBox::finish_interrupted_write() {
    std::error_code ec;
    if (!fs::exists(path_ + "-journal", ec)) return;
    // Any read of the file is enough, because SQLite rolls back a leftover journal before it reads
    // the content.
    try {
        (void)open_box_connection(path_)->scalar("SELECT COUNT(*) FROM sqlite_master");
    } catch (const DbError& e) {
        if (!unreadable_as_database(e)) throw;
    }
}

void OfflineBox::open_tables() {
    // The cut-off is compared with created_at as text, which follows time order for ISO times. An
    // empty created_at sorts before every cut-off, so such a row goes at the next opening.
    const std::string cut_off = iso_micro(now() - std::chrono::hours(24 * JOURNAL_DAYS));
    with_db([&](Database& db) {
        db.exec(TABLES);
        db.run("DELETE FROM journal WHERE created_at < ?", {cut_off});
    });
}

std::string OfflineBox::put(const std::string& name, const Record& args, const Record& kwargs,
                            const std::string& oid, const Record& by) {
    const std::string id = oid.empty() ? uid() : oid;
    Record payload = Record::object();
    // Null becomes an empty array or object, so a stored payload has both keys whatever the caller
    // passed.
    payload["args"] = args.is_null() ? Record::array() : args;
    payload["kwargs"] = kwargs.is_null() ? Record::object() : kwargs;
    if (by.is_object()) payload["by"] = by;
    // Encoded before the block opens, so a failure here touches no connection and writes nothing.
    const std::string text = stored_text(payload);
    with_db([&](Database& db) {
        // The highest number is read in the transaction that inserts, under the lock, so two
        // threads sharing this box cannot take the same one. With rows 1 and 3 left the next is 4;
        // an emptied outbox starts again at 1, which is harmless because seq only orders rows
        // queued together.
        const auto seq = static_cast<long long>(
                             number_of(db.scalar("SELECT COALESCE(MAX(seq), 0) FROM outbox"))) + 1;
        db.run("INSERT OR IGNORE INTO outbox(id, seq, created_at, name, payload) VALUES (?,?,?,?,?)",
               {id, seq, iso_seconds(now()), name, text});
    });
    return id;
}

std::vector<QueuedCall> OfflineBox::pending() {
    return with_db([](Database& db) {
        std::vector<QueuedCall> calls;
        for (const Record& row : db.query("SELECT id, name, payload, error, tries FROM outbox ORDER BY seq"))
            calls.push_back({text_of(row["id"]), text_of(row["name"]), read_stored(row["payload"]),
                             text_of(row["error"]), static_cast<int>(number_of(row["tries"]))});
        return calls;
    });
}

void OfflineBox::done(const std::string& oid) {
    with_db([&](Database& db) { db.run("DELETE FROM outbox WHERE id = ?", {oid}); });
}

void OfflineBox::fail(const std::string& oid, const std::string& error) {
    with_db([&](Database& db) {
        db.run("UPDATE outbox SET error = ?, tries = tries + 1 WHERE id = ?",
               {first_chars(error, ERROR_CHARS), oid});
    });
}

std::pair<int, int> OfflineBox::counts() {
    return with_db([](Database& db) {
        // With no sale queued COUNT gives 0 but SUM gives null, so the second figure relies on
        // number_of reading null as 0. Three queued sales, one with an error, give (3, 1).
        const Record row = db.query_one(
            "SELECT COUNT(*) AS n, SUM(CASE WHEN error <> '' THEN 1 ELSE 0 END) AS bad "
            "FROM outbox WHERE name = 'add_sale'");
        return std::pair<int, int>(static_cast<int>(number_of(row["n"])),
                                   static_cast<int>(number_of(row["bad"])));
    });
}

std::vector<FailedCall> OfflineBox::failed() {
    // Only the query runs in the block; payloads are decoded after it, so one that cannot be read
    // does not undo the block.
    const Records rows = with_db([](Database& db) {
        return db.query("SELECT id, name, created_at, error, tries, payload FROM outbox "
                        "WHERE error <> '' ORDER BY seq");
    });
    std::vector<FailedCall> out;
    for (const Record& row : rows) {
        FailedCall call{text_of(row["id"]), text_of(row["name"]), text_of(row["created_at"]),
                        text_of(row["error"]), static_cast<int>(number_of(row["tries"])), nullptr};
        if (call.name == "add_sale") try {
                call.total = total_of(read_stored(row["payload"]));
            } catch (const std::exception&) {
                call.total = nullptr;  // an unreadable payload loses only its total
            }
        out.push_back(std::move(call));
    }
    return out;
}

void OfflineBox::j_put(const Record& record) {
    const std::string id = record.is_object() ? text_of(member(record, "id")) : "";
    // Records without an id would all share one row, each replacing the one before.
    if (id.empty()) throw ValidationError("Jurnal qeydinin id-si yoxdur");
    const std::string text = stored_text(record);
    // The shift and time are copied out of the record into columns so that j_shift and the
    // clean-up at opening can select rows without decoding them.
    with_db([&](Database& db) {
        db.run("INSERT OR REPLACE INTO journal(id, shift_id, created_at, data) VALUES (?,?,?,?)",
               {id, text_of(member(record, "shift_id")), text_of(member(record, "created_at")), text});
    });
}

Record OfflineBox::j_get(const std::string& id) {
    const Record text =
        with_db([&](Database& db) { return db.scalar("SELECT data FROM journal WHERE id = ?", {id}); });
    return text.is_null() ? Record() : read_stored(text);
}

Records OfflineBox::j_shift(const std::string& shift_id) {
    const Records texts = with_db([&](Database& db) {
        return db.column("SELECT data FROM journal WHERE shift_id = ? ORDER BY created_at", {shift_id});
    });
    Records out;
    for (const Record& text : texts) out.push_back(read_stored(text));
    return out;
}

Record OfflineBox::kv_get(const std::string& key, const Record& fallback) {
    const Records found =
        with_db([&](Database& db) { return db.column("SELECT v FROM kv WHERE k = ?", {key}); });
    // The absence of a row, not the value, selects the fallback, so a key stored as null does not
    // count as missing.
    if (found.empty()) return fallback;
    return read_stored(found[0]);
}

void OfflineBox::kv_set(const std::string& key, const Record& value) {
    const std::string text = stored_text(value);
    with_db([&](Database& db) { db.run("INSERT OR REPLACE INTO kv(k, v) VALUES (?, ?)", {key, text}); });
}

}  // namespace varokan::net
