// The floor plan: the halls and the tables and cabins in them, as the front office reads
// them and as the setup edits them. Names are unique ignoring case (Unicode lower case,
// without Azerbaijani tailoring): among halls, and among the tables of one hall.
#include <cmath>
#include <cstdlib>
#include <optional>

#include "restaurant/store/percents.h"
#include "restaurant/store/restoran_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

const std::vector<std::pair<std::string, std::string>> RS_TABLE_KINDS = {{"table", "Stol"},
                                                                         {"cabin", "Kabinet"}};

namespace {

constexpr int MAX_SEATS = 200;
constexpr int64_t MAX_ADDED_TABLES = 100;

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// Does any row of `rows` other than `own_id` carry `name`, compared in lower case?
bool name_taken(const Records& rows, const std::string& name, const std::string& own_id) {
    const std::string key = pylower(name);
    for (const Record& r : rows)
        if (text_of(r["id"]) != own_id && pylower(text_of(r["name"])) == key) return true;
    return false;
}

// Seats as typed: nothing (or zero) is 0, otherwise a decimal number with a point or a
// comma, cut toward zero to a whole number, 0 to 200.
int64_t seats_of(const Record& given) {
    if (!truth_of(given)) return 0;
    std::string text = given.is_boolean() ? std::string("?") : text_of(given);
    for (char& c : text)
        if (c == ',') c = '.';
    // Only plain decimal notation: no hexadecimal form.
    const bool hex = text.find_first_of("xX") != std::string::npos;
    const std::optional<double> n = hex ? std::nullopt : decimal_number(text);
    if (!n) throw ValidationError("Yer sayı rəqəm olmalıdır");
    const double whole = std::trunc(*n);
    if (whole < 0 || whole > MAX_SEATS)
        throw ValidationError("Yer sayı 0 ilə 200 arasında olmalıdır");
    return static_cast<int64_t>(whole);
}

// How many tables to add: a whole number, or a text holding one.
int64_t count_of(const Record& given) {
    if (given.is_number_integer()) return given.get<int64_t>();
    if (given.is_number_float() && std::isfinite(given.get<double>()))
        return static_cast<int64_t>(std::trunc(given.get<double>()));
    const std::string text = given.is_string() ? trim(given.get<std::string>()) : std::string();
    const size_t sign = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    if (text.size() == sign || text.find_first_not_of("0123456789", sign) != std::string::npos)
        throw ValidationError("Say tam ədəd olmalıdır");
    // Any number too long to read is far outside the allowed range anyway.
    const int64_t magnitude =
        text.size() - sign > 9 ? MAX_ADDED_TABLES + 1 : std::stoll(text.substr(sign));
    return text[0] == '-' ? -magnitude : magnitude;
}

std::string kind_of(const Record& given) {
    const std::string kind = text_of(given);
    for (const auto& [key, title] : RS_TABLE_KINDS)
        if (key == kind) return key;
    return "table";
}

}  // namespace

Records RestoranStore::rs_tables(const Record& hall_id) {
    const std::string sql =
        "SELECT t.id, t.hall_id, t.name, t.seats, t.kind, t.sort, h.name AS hall_name "
        "FROM rs_tables t JOIN rs_halls h ON h.id = t.hall_id ";
    const std::string order = " ORDER BY h.sort, t.sort, t.rowid";
    if (hall_id.is_null() || text_of(hall_id).empty()) return conn().query(sql + order);
    return conn().query(sql + "WHERE t.hall_id = ?" + order, {text_of(hall_id)});
}

std::string RestoranStore::rs_save_hall(const Record& name, const Record& hid) {
    const std::string clean = trim(text_of(name));
    if (clean.empty()) throw ValidationError("Zalın adını yazın");
    const std::string own = text_of(hid);
    std::string id = own;
    Database& db = conn();
    db.transaction([&] {
        if (name_taken(rs_halls(), clean, own))
            throw ValidationError(quoted(clean) + " adlı zal artıq var");
        if (!own.empty()) {
            // A rename of a hall that is gone would save nothing: say so.
            if (db.run("UPDATE rs_halls SET name = ? WHERE id = ?", {clean, own}) == 0)
                throw ValidationError("Zal tapılmadı");
            return;
        }
        id = uid();
        const Record sort = db.scalar("SELECT COALESCE(MAX(sort), 0) + 1 FROM rs_halls");
        db.run("INSERT INTO rs_halls (id, name, sort) VALUES (?, ?, ?)", {id, clean, sort});
    });
    audit("Front office: zal", clean);
    return id;
}

void RestoranStore::rs_delete_hall(const std::string& hid) {
    Database& db = conn();
    db.transaction([&] {
        const Record open = db.scalar(
            "SELECT 1 FROM rs_orders o JOIN rs_tables t ON t.id = o.table_id "
            "WHERE t.hall_id = ? AND o.status = 'open' LIMIT 1",
            {hid});
        if (!open.is_null())
            throw ValidationError("Bu zalda açıq stol var — əvvəlcə hesabları bağlayın");
        db.run("DELETE FROM rs_tables WHERE hall_id = ?", {hid});
        db.run("DELETE FROM rs_halls WHERE id = ?", {hid});
    });
    audit("Front office: zal silindi", hid);
}

std::string RestoranStore::rs_save_table(const std::string& hall_id, const Record& name,
                                         const Record& seats, const Record& kind,
                                         const Record& tid) {
    const std::string clean = trim(text_of(name));
    if (clean.empty()) throw ValidationError("Stolun adını yazın");
    const std::string type = kind_of(kind);
    const int64_t places = seats_of(seats);
    const std::string own = text_of(tid);
    std::string id = own;
    Database& db = conn();
    db.transaction([&] {
        // An edited table stays in its own hall, so its name is checked there.
        const Record stored_hall =
            own.empty() ? Record() : db.scalar("SELECT hall_id FROM rs_tables WHERE id = ?", {own});
        if (!own.empty() && stored_hall.is_null()) throw ValidationError("Stol tapılmadı");
        const std::string hall = own.empty() ? hall_id : text_of(stored_hall);
        if (own.empty() && db.scalar("SELECT 1 FROM rs_halls WHERE id = ?", {hall}).is_null())
            throw ValidationError("Zal tapılmadı");
        if (name_taken(rs_tables(hall), clean, own))
            throw ValidationError("Bu zalda " + quoted(clean) + " artıq var");
        if (!own.empty()) {
            db.run("UPDATE rs_tables SET name = ?, seats = ?, kind = ? WHERE id = ?",
                   {clean, places, type, own});
            return;
        }
        id = uid();
        const Record sort =
            db.scalar("SELECT COALESCE(MAX(sort), 0) + 1 FROM rs_tables WHERE hall_id = ?", {hall});
        db.run(
            "INSERT INTO rs_tables (id, hall_id, name, seats, kind, sort) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {id, hall, clean, places, type, sort});
    });
    return id;
}

Texts RestoranStore::rs_add_tables(const std::string& hall_id, const Record& count,
                                   const Record& prefix, const Record& seats) {
    const int64_t wanted = count_of(count);
    if (wanted < 1 || wanted > MAX_ADDED_TABLES)
        throw ValidationError("Say 1 ilə 100 arasında olmalıdır");
    Texts ids;
    // All the tables or none: a refusal part way leaves the hall as it was.
    conn().transaction([&] {
        std::set<std::string> used;
        for (const Record& t : rs_tables(hall_id)) used.insert(pylower(text_of(t["name"])));
        for (int64_t n = 1; static_cast<int64_t>(ids.size()) < wanted; ++n) {
            const std::string candidate = text_of(prefix) + " " + std::to_string(n);
            // Compared as it will be stored, so a prefix with blanks skips taken names.
            if (used.count(pylower(trim(candidate)))) continue;
            ids.push_back(rs_save_table(hall_id, candidate, seats, "table", nullptr));
        }
    });
    audit("Front office: stollar", std::to_string(wanted) + " stol əlavə edildi");
    return ids;
}

void RestoranStore::rs_delete_table(const std::string& tid) {
    Database& db = conn();
    db.transaction([&] {
        if (!rs_open_order_of(tid).is_null()) throw ValidationError("Stolda açıq hesab var");
        db.run("DELETE FROM rs_tables WHERE id = ?", {tid});
    });
}

}  // namespace varokan::restaurant
