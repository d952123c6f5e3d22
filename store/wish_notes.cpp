// The wish list (goods customers asked for that the shop lacks, one entry per goods with
// a request count) and the shop's notes and reminders (one JSON list in meta `notes_json`).
#include <algorithm>
#include <cmath>

#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/sale_discount_check.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

constexpr size_t WISH_NAME_CHARS = 120;
constexpr size_t WISH_NOTE_CHARS = 200;
constexpr size_t WISH_MERGED_NOTE_CHARS = 300;
const char* const NOTE_JOIN = " · ";
// SQLite's limit on the placeholders of one statement is far above this.
constexpr size_t DELETE_BATCH = 500;

const char* const NOTES_KEY = "notes_json";
constexpr size_t NOTE_TEXT_CHARS = 500;
constexpr size_t NOTE_DUE_CHARS = 10;
constexpr size_t NOTES_KEPT = 300;
constexpr int DONE_NOTE_KEEP_DAYS = 60;
const char* const NOTES_FULL =
    "300 açıq qeyd var: yenisini yazmaq üçün köhnələrdən birini bitirin və ya silin";

// A caller's text with its runs of white space made single blanks, cut to `limit` characters.
std::string tidy(const Record& v, size_t limit) {
    return cut_chars(collapse_spaces(text_of(v)), limit);
}

// The stored note with a new request's note added, unless it says nothing new.
std::string merged_note(const std::string& stored, const std::string& added) {
    if (added.empty() || stored.find(added) != std::string::npos) return stored;
    return cut_chars(stored.empty() ? added : stored + NOTE_JOIN + added, WISH_MERGED_NOTE_CHARS);
}

// One id of a wish-list entry: a whole number or the text of one.
int64_t wish_id(const Record& v) {
    const char* const refusal = "Sətrin nömrəsi tam ədəd olmalıdır";
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9e15)
            throw ValidationError(refusal);
        return static_cast<int64_t>(d);
    }
    if (!v.is_string()) throw ValidationError(refusal);
    const std::string text = trim(v.get<std::string>());
    size_t pos = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (pos == text.size() || text.size() > 18) throw ValidationError(refusal);
    for (size_t i = pos; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') throw ValidationError(refusal);
    return std::stoll(text);
}

std::vector<int64_t> wish_ids(const Record& ids) {
    std::vector<int64_t> out;
    if (ids.is_array()) {
        for (const Record& v : ids) out.push_back(wish_id(v));
    } else {
        out.push_back(wish_id(ids));
    }
    return out;
}

std::string placeholders(size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += i ? ", ?" : "?";
    return out;
}

std::string note_id(const Record& note) { return text_of(member(note, "id")); }

// The first note of `notes` with that id, or null.
Record note_with_id(const Record& notes, const std::string& id) {
    for (const Record& n : notes)
        if (note_id(n) == id) return n;
    return nullptr;
}

// The first non-empty text among the values.
std::string first_text(std::initializer_list<Record> values) {
    for (const Record& v : values)
        if (!text_of(v).empty()) return text_of(v);
    return "";
}

// Done notes whose done time is older than the cut-off are dropped; a done note without
// a done time stays.
Record without_old_done(const Record& notes, const std::string& cutoff) {
    Record kept = Record::array();
    for (const Record& n : notes) {
        const std::string done_at = first_text({member(n, "done_at"), "9"});
        if (!(truth_of(member(n, "done")) && done_at < cutoff)) kept.push_back(n);
    }
    return kept;
}

// The list cut to `count` notes by dropping its oldest done notes (the first in saved
// order); open notes are never dropped, so the list may stay longer.
Record without_oldest_done(const Record& notes, size_t count) {
    size_t surplus = notes.size() > count ? notes.size() - count : 0;
    Record kept = Record::array();
    for (const Record& n : notes) {
        if (surplus > 0 && truth_of(member(n, "done"))) {
            --surplus;
            continue;
        }
        kept.push_back(n);
    }
    return kept;
}

}  // namespace

// ---- wish list ----

Record DataStore::wish_add(const Record& name, const Record& note, const Record& by_user) {
    const std::string item = tidy(name, WISH_NAME_CHARS);
    if (item.empty()) throw ValidationError("Malın adını yazın");
    const std::string added = tidy(note, WISH_NOTE_CHARS);
    const std::string at = iso_seconds(now());
    Record id;
    conn().transaction([&] {
        // The same goods by the Azerbaijani fold ("Şəkər" and "şəkər", "İÇKİ" and "içki"),
        // which the database's own lower() (A-Z only) cannot tell; the oldest entry takes it.
        const std::string key = sfold(item);
        Record found;
        for (const Record& row : conn().query("SELECT id, name, note FROM wish_items ORDER BY id"))
            if (sfold(text_of(row["name"])) == key) {
                found = row;
                break;
            }
        if (!found.is_null()) {
            conn().run(
                "UPDATE wish_items SET times = times + 1, last_at = ?, note = ? WHERE id = ?",
                {at, merged_note(text_of(found["note"]), added), found["id"]});
            id = found["id"];
            return;
        }
        conn().run(
            "INSERT INTO wish_items(name, note, created_at, last_at, by_user) "
            "VALUES (?, ?, ?, ?, ?)",
            {item, added, at, at, first_text({by_user, actor_full_name(), actor_username()})});
        id = conn().scalar("SELECT last_insert_rowid()");
    });
    return id;
}

Record DataStore::wish_list() {
    return Record(conn().query("SELECT * FROM wish_items ORDER BY times DESC, last_at DESC"));
}

Record DataStore::wish_count() { return conn().scalar("SELECT COUNT(*) FROM wish_items"); }

Record DataStore::wish_delete(const Record& ids) {
    // The wish list is the Admin's to clear; the program's own work (nobody acting) passes.
    if (!trim(actor_username()).empty() && !actor_is_admin(*this))
        throw PermissionError("Sorğuları yalnız Admin silə bilər.");
    const std::vector<int64_t> wanted = wish_ids(ids);
    if (wanted.empty()) return 0;
    int64_t deleted = 0;
    conn().transaction([&] {
        for (size_t start = 0; start < wanted.size(); start += DELETE_BATCH) {
            const size_t n = std::min(DELETE_BATCH, wanted.size() - start);
            Params params(wanted.begin() + start, wanted.begin() + start + n);
            deleted +=
                conn().run("DELETE FROM wish_items WHERE id IN (" + placeholders(n) + ")", params);
        }
    });
    return deleted;
}

// ---- notes ----

Record DataStore::notes_list() {
    Record notes = Record::array();
    for (const Record& n : stored_list(get_meta(NOTES_KEY, "")))
        if (n.is_object() && !note_id(n).empty()) notes.push_back(n);
    return notes;
}

Record DataStore::note_save(const Record& note) {
    const std::string text = trim(text_of(member(note, "text")));
    if (text.empty()) throw ValidationError("Qeyd boşdur");
    const Record notes = notes_list();
    const std::string id = first_text({member(note, "id"), uid()});
    const Record old = note_with_id(notes, id);
    const std::string at = iso_seconds(now());
    const bool done = truth_of(member(note, "done"));
    Record saved = {{"id", id},
                    {"text", cut_chars(text, NOTE_TEXT_CHARS)},
                    {"due", cut_chars(text_of(member(note, "due")), NOTE_DUE_CHARS)},
                    {"done", done},
                    {"created", first_text({member(old, "created"), at})},
                    // The signed-in user acting (over the LAN: the caller's session), not a
                    // name the caller claims; the given name only where nobody acts.
                    {"user", first_text({member(old, "user"), actor_full_name(), member(note, "user")})}};
    if (done && !truth_of(member(old, "done")))
        saved["done_at"] = at;
    else if (done && !text_of(member(old, "done_at")).empty())
        saved["done_at"] = member(old, "done_at");

    Record list = Record::array();
    for (const Record& n : notes)
        if (note_id(n) != id) list.push_back(n);
    list.push_back(saved);
    const std::string cutoff = iso_micro(now() - std::chrono::hours(24 * DONE_NOTE_KEEP_DAYS));
    const Record kept = without_oldest_done(without_old_done(list, cutoff), NOTES_KEPT);
    // A full list of open notes takes no new one: dropping an open note would lose it.
    if (old.is_null() && kept.size() > NOTES_KEPT) throw ValidationError(NOTES_FULL);
    set_meta(NOTES_KEY, json_line(kept));
    return saved;
}

Record DataStore::note_delete(const Record& nid) {
    const std::string id = text_of(nid);
    Record list = Record::array();
    for (const Record& n : notes_list())
        if (note_id(n) != id) list.push_back(n);
    set_meta(NOTES_KEY, json_line(list));
    return nullptr;
}

}  // namespace varokan
