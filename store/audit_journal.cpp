// Reading the audit journal, and the technician's switches that hide sections and
// features for the whole shop.
#include <algorithm>
#include <cmath>
#include <string>

#include "store/data_store.h"
#include "store/errors.h"
#include "store/json_text.h"
#include "store/meta_table.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

// The row limit as a whole number; a fraction is cut off, anything else is refused.
int64_t whole_limit(const Record& limit) {
    if (limit.is_number_integer()) return limit.get<int64_t>();
    if (limit.is_number_float() && std::isfinite(limit.get<double>()))
        return static_cast<int64_t>(std::trunc(limit.get<double>()));
    if (limit.is_string()) {
        const std::string text = trim(limit.get<std::string>());
        size_t used = 0;
        try {
            const long long n = std::stoll(text, &used);
            if (used == text.size()) return n;
        } catch (const std::exception&) {
        }
    }
    throw ValidationError("Sətir sayı tam ədəd olmalıdır");
}

// The texts of a list, without repeats, in ascending order of their code points.
Record sorted_unique(const Record& list) {
    if (!list.is_null() && !list.is_array()) throw ValidationError("Siyahı gözlənilirdi");
    Texts texts;
    for (const Record& item : list) texts.push_back(text_of(item));
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    return Record(texts);
}

}  // namespace

Record DataStore::list_audit(const Record& start, const Record& end, const Record& q,
                             const Record& action, const Record& username, const Record& limit) {
    const int64_t rows = whole_limit(limit);
    std::string where;
    Params params;
    auto add = [&](const std::string& condition, std::initializer_list<Record> values) {
        where += (where.empty() ? " WHERE " : " AND ") + condition;
        params.insert(params.end(), values);
    };
    if (given(start)) add("created_at >= ?", {text_of(start)});
    if (given(end)) add("created_at < ?", {text_of(end)});
    if (given(action)) add("action = ?", {text_of(action)});
    if (given(username)) add("username = ?", {text_of(username)});
    if (given(q)) {
        // The search text keeps its LIKE wildcards: "%" and "_" match as they do in SQL.
        const std::string pattern = "%" + pylower(text_of(q)) + "%";
        add("(pylower(details) LIKE ? OR pylower(user) LIKE ? OR pylower(action) LIKE ?)",
            {pattern, pattern, pattern});
    }
    params.push_back(rows);
    return Record(
        conn().query("SELECT id, created_at, username, user, action, details "
                     "FROM audit_log" +
                         where + " ORDER BY id DESC LIMIT ?",
                     params));
}

Record DataStore::audit_actions() {
    return Record(conn().column("SELECT DISTINCT action FROM audit_log ORDER BY action"));
}

Record DataStore::set_service_toggles(const Record& views, const Record& features) {
    const Record stored = {{"views", sorted_unique(views)}, {"features", sorted_unique(features)}};
    write_meta(conn(), "service_off", json_line(stored));
    audit("Servis: menyu / funksiyalar", "söndürülüb: " + std::to_string(views.size()) +
                                             " bölmə, " + std::to_string(features.size()) +
                                             " imkan");
    return nullptr;
}

}  // namespace varokan
