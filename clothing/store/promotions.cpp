// Seasonal percent promotions: kept, switched, listed with their state of today, offered to
// the selling side while they run, and matched to a product by their scope.
#include <algorithm>
#include <cstdio>

#include "clothing/store/geyim_store.h"
#include "store/audit_rules.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/json_text.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::clothing {

namespace {

const char* const BAD_DATES = "Tarixləri GG.AA.İİİİ şəklində yazın (məs. 01.07.2026)";

// "d.m.yyyy" (day and month of one or two digits) of a real calendar day.
Day read_day(const Record& v) {
    // A missing date takes the same path as an unreadable one and gets the same message.
    const std::optional<Day> day = v.is_null() ? std::nullopt : parse_day(text_of(v));
    if (!day) throw ValidationError(BAD_DATES);
    return *day;
}

// Returns null for an unknown code. The loop must bind by reference: the pointer leads into
// GY_PROMO_SCOPES itself, and a copy would be gone after the return.
const std::string* scope_label(const std::string& code) {
    for (const auto& [c, label] : GY_PROMO_SCOPES)
        if (c == code) return &label;
    return nullptr;
}

// Anything but an array lists nothing, so a promotion with damaged values matches no product.
bool listed(const Record& values, const Record& v) {
    return values.is_array() && std::find(values.begin(), values.end(), v) != values.end();
}

}  // namespace

// The state is worked out at each call and not stored, so it changes with the date by itself. Days
// are compared as text, which works because ISO dates sort in calendar order. The last day still
// counts: with an end of 2026-08-31 the state is "on" that day and "done" on the next. Being
// switched off outranks the dates.
Records GeyimStore::gy_promos() {
    const std::string today = iso_date(now());
    Records out;
    for (Record& row : conn().query("SELECT * FROM gy_promos ORDER BY start_day DESC, created_at DESC")) {
        const std::string vals = text_of(row["vals"]);
        row["vals"] = Record::parse(vals.empty() ? "[]" : vals);
        std::string state = "on";
        if (number_of(row["active"]) == 0)
            state = "off";
        else if (today < text_of(row["start_day"]))
            state = "wait";
        else if (today > text_of(row["end_day"]))
            state = "done";
        row["state"] = state;
        out.push_back(std::move(row));
    }
    return out;
}

// Without the feature no promotion is offered, whatever is stored. Otherwise only those in state
// "on" remain, which means switched on and within their days.
Records GeyimStore::gy_active_promos() {
    if (!feature("promo_discount")) return {};
    Records running = gy_promos();
    std::erase_if(running, [](const Record& p) { return p["state"] != "on"; });
    return running;
}

// An empty id adds a promotion, any other edits the one it names. Returns the id in both cases.
std::string GeyimStore::gy_save_promo(const Record& data, const Record& pid) {
    const std::string name = trim(field_text(data, "name"));
    if (char_count(name) < 2) throw ValidationError("Endirimin adını yazın (məs. Yay endirimi)");
    std::string pct_text = field_text(data, "pct");
    // Accepts the usual ways of typing a percentage: "12,5%" becomes "12.5" before it is read.
    replace_all(pct_text, ",", ".");
    replace_all(pct_text, "%", "");
    double pct = 0;
    if (!read_decimal(pct_text, pct)) throw ValidationError("Faizi rəqəmlə yazın");
    // Both limits are excluded. Written as a negation, the test also refuses a value that is not a
    // number, for which every comparison is false.
    if (!(pct > 0 && pct < 100)) throw ValidationError("Faiz 1 ilə 99 arasında olmalıdır");
    const Day start = read_day(member(data, "start_day"));
    const Day end = read_day(member(data, "end_day"));
    // Equal dates pass and give a promotion of one day.
    if (end < start) throw ValidationError("Bitmə tarixi başlanğıcdan əvvəl ola bilməz");
    const Record& scope_given = member(data, "scope");
    const std::string scope = field_given(scope_given) ? text_of(scope_given) : "all";
    // The label serves twice: null marks an unknown scope, and its text opens the message about an
    // empty list below.
    const std::string* label = scope_label(scope);
    if (!label) throw ValidationError("Endirimin aid olduğu malları seçin");
    const Record& vals_given = member(data, "vals");
    const Record vals = vals_given.is_array() ? vals_given : Record::array();
    if (scope != "all" && vals.empty()) throw ValidationError(*label + ": ən azı birini seçin");
    const Record& active_given = member(data, "active");
    // A missing flag means switched on; only a given false value switches off.
    const int active = active_given.is_null() || truth_of(active_given) ? 1 : 0;
    const std::string id = text_of(pid);
    // An edit of a promotion that is not there would be logged as made and change nothing.
    if (!id.empty() && conn().scalar("SELECT 1 FROM gy_promos WHERE id = ?", {id}).is_null())
        throw ValidationError("Endirim tapılmadı");

    // The order must match the first seven placeholders of both statements below. The update then
    // adds the id for its WHERE, the insert adds the id and the creation time.
    const Params values = {name, py_round(pct, 2), iso_text(start), iso_text(end), scope, json_line(vals), active};
    std::string saved = id;
    conn().transaction([&] {
        if (!id.empty()) {
            Params p = values;
            p.push_back(id);
            conn().run("UPDATE gy_promos SET name=?, pct=?, start_day=?, end_day=?, scope=?, "
                       "vals=?, active=? WHERE id=?",
                       p);
            return;
        }
        saved = uid();
        Params p = values;
        p.push_back(saved);
        p.push_back(iso_seconds(now()));
        conn().run("INSERT INTO gy_promos(name, pct, start_day, end_day, scope, vals, active, id, "
                   "created_at) VALUES (?,?,?,?,?,?,?,?,?)",
                   p);
    });
    audit("Mövsüm endirimi",
          name + ": −" + _fmt(pct) + "% · " + day_text(start) + " – " + day_text(end));
    return saved;
}

void GeyimStore::gy_delete_promo(const std::string& pid) {
    // Read before the delete, since the log entry needs the name. An id that is not there gives
    // null, and nothing is logged.
    const Record name = conn().scalar("SELECT name FROM gy_promos WHERE id = ?", {pid});
    conn().transaction([&] { conn().run("DELETE FROM gy_promos WHERE id = ?", {pid}); });
    if (!name.is_null()) audit("Mövsüm endirimi silindi", text_of(name));
}

// Changes the flag alone. Switching on does not make a promotion run outside its days: gy_promos
// then reports "wait" or "done".
void GeyimStore::gy_toggle_promo(const std::string& pid, bool active) {
    conn().transaction(
        [&] { conn().run("UPDATE gy_promos SET active = ? WHERE id = ?", {active ? 1 : 0, pid}); });
}

// Judges the scope only; dates and the switch are not looked at, so callers should pass promotions
// from gy_active_promos. A missing scope counts as "all".
bool promo_matches(const Record& pr, const Record& product, const Record& var, const Record& model) {
    const Record& scope_given = member(pr, "scope");
    const std::string scope = field_given(scope_given) ? text_of(scope_given) : "all";
    const Record& vals = member(pr, "vals");
    if (scope == "all") return true;
    if (scope == "cat") return listed(vals, member(product, "category"));
    // The scopes below need a variant and its model, so a product without them can match only by
    // "all" or "cat", which are answered above.
    if (var.is_null() || var.empty() || model.is_null() || model.empty()) return false;
    if (scope == "model") return listed(vals, member(var, "m"));
    if (scope == "season") return listed(vals, member(model, "season"));
    if (scope == "brand") return listed(vals, member(model, "brand"));
    // An unknown scope matches nothing, so it cannot discount the whole shop.
    return false;
}

}  // namespace varokan::clothing
