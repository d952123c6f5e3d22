/*
 * Turns stored settings and raw answer values into the strings and column layouts that the window,
 * the workbook and the order message need. The chips and the updated recent list read the stored
 * value through one tolerant parser, so a damaged value costs the history and nothing else. Answer
 * values pass through one formatter on their way into the order text, which is then encoded into
 * the chat link. Missing headings, titles and cells have fallbacks here, so callers need not check
 * for them first.
 */
#include "app/screens/ai_report/ai_report_texts.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "app/screens/receipt/whatsapp.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

constexpr size_t MAX_RECENT_CHIPS = 4, MAX_CHIPS = 10, MAX_RECENT = 8, NAME_CHARS = 60;
constexpr const char* NO_TITLE = "AI hesabat";
constexpr const char* QTY_HEADING = "Sifariş et";
// Counted from 0, so 5 is the sixth column; used only when no heading equals `QTY_HEADING`.
constexpr size_t QTY_COLUMN = 5;

bool listed(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// The texts of a stored recent list, in order; nothing for a value that is no JSON list.
std::vector<std::string> stored_recent(const Record& stored) {
    std::vector<std::string> out;
    if (!stored.is_string()) return out;
    const std::string text = stored.get<std::string>();
    // Parsing with exceptions turned off gives a discarded value for broken JSON, which then fails
    // the list test below.
    const Record list = Record::parse(text.empty() ? "[]" : text, nullptr, false);
    if (!list.is_array()) return out;
    for (const Record& q : list)
        if (q.is_string()) out.push_back(q.get<std::string>());
    return out;
}

// The letter test is Unicode-wide, so letters such as "ə" and "ş" stay in the file name.
bool kept_in_name(char32_t c) {
    return u_isalnum(static_cast<UChar32>(c)) || c == U' ' || c == U'-' || c == U'_';
}

}  // namespace

std::vector<std::string> ai_examples_for(const std::string& mode) {
    std::vector<std::string> ex;
    if (mode == "aptek") ex = AI_EXAMPLES_APTEK();
    ex.insert(ex.end(), AI_EXAMPLES().begin(), AI_EXAMPLES().end());
    return ex;
}

std::vector<AiChip> ai_chips(const Record& stored, const std::vector<std::string>& examples) {
    std::vector<AiChip> chips;
    for (const std::string& q : stored_recent(stored)) {
        if (chips.size() == MAX_RECENT_CHIPS) break;
        // A recent question that is also an example is skipped here, as the loop below may add it.
        // With five stored questions of which one is an example, the other four become recent
        // chips and leave room for six examples.
        if (!listed(examples, q)) chips.push_back({q, true});
    }
    for (const std::string& q : examples) {
        if (chips.size() == MAX_CHIPS) break;
        chips.push_back({q, false});
    }
    return chips;
}

std::string ai_recent_after(const Record& stored, const std::string& q) {
    Record list = Record::array({q});
    // Leaving out the old copy moves a repeated question to the front. With eight stored and a new
    // one asked, the first seven stay and the last drops out.
    for (const std::string& old : stored_recent(stored))
        if (old != q && list.size() < MAX_RECENT) list.push_back(old);
    return list.dump();
}

std::string _ai_fmt(const Record& v) {
    if (v.is_null()) return "";
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The size is tested before the fraction, so 2000.0 gets two decimals while 12.0 falls
        // through to the last line and becomes "12".
        if (std::fabs(d) >= 1000) return money_text(d, MoneyForm{' ', false, false});
        if (d != std::trunc(d)) return money_text(d, MoneyForm{});
        return std::to_string(static_cast<long long>(d));
    }
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    return v.dump();
}

ColumnDefs ai_columns(const Texts& headings, int w) {
    const Texts cols = headings.empty() ? Texts{"—"} : headings;
    // Needs a second heading to name the text column; a single empty heading takes the general
    // path below. For a 1180 px window the text column is 1020 px wide.
    if (cols.front().empty() && cols.size() > 1)
        return {{"c0", "", 50, "center", false}, {"c1", cols[1], std::max(600, w - 160), "w", true}};
    // Shares the width less 80 px evenly, within 90 to 260. At 1180 px, ten columns get 110 each,
    // four would get 275 and are held to 260, and twenty would get 55 and are raised to 90.
    const int colw = std::max(90, std::min(260, (w - 80) / std::max<int>(1, static_cast<int>(cols.size()))));
    ColumnDefs out;
    for (size_t i = 0; i < cols.size(); ++i)
        out.push_back({"c" + std::to_string(i), cols[i], colw, i == 0 ? "w" : "e", i == 0});
    return out;
}

std::string ai_export_name(const std::string& title, Day today) {
    const std::string source = title.empty() ? NO_TITLE : title;
    std::string kept;
    size_t count = 0;
    for (size_t at = 0; at < source.size() && count < NAME_CHARS;) {
        const size_t start = at;
        // `next_code_point` moves `at` past the character, so `start` to `at` covers all its bytes
        // and no letter is cut in two. Dropped characters do not count towards the 60: "Satış:
        // may" becomes "Satış may".
        if (kept_in_name(next_code_point(source, at))) {
            kept.append(source, start, at - start);
            ++count;
        }
    }
    kept = trim(kept);
    return (kept.empty() ? NO_TITLE : kept) + " " + day_text(today) + ".xlsx";
}

int ai_export_width(const std::string& heading) {
    // Four characters give 10, raised to 12; twenty give 26; fifty give 56, lowered to 45.
    return std::clamp(static_cast<int>(char_count(heading)) + 6, 12, 45);
}

std::string ai_order_message(const std::string& shop, const Texts& cols, const Records& rows,
                             Day today) {
    const auto named = std::find(cols.begin(), cols.end(), QTY_HEADING);
    const size_t qty = named != cols.end() ? static_cast<size_t>(named - cols.begin()) : QTY_COLUMN;
    const std::string name = trim(shop);
    std::string text = "Salam! " + (name.empty() ? "" : name + " — ") + "sifariş (" +
                       day_text(today) + "):\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        const Record& row = rows[i];
        const Record none;
        const Record& product = row.is_array() && !row.empty() ? row[0] : none;
        // A row too short for the quantity column, or no list at all, still gets its numbered
        // line, with the missing part blank.
        const Record& amount = row.is_array() && qty < row.size() ? row[qty] : none;
        text += "\n" + std::to_string(i + 1) + ". " + _ai_fmt(product) + " — " + _ai_fmt(amount);
    }
    return text + "\n\nTəşəkkür edirik!";
}

std::string ai_order_link(const std::string& number, const std::string& message) {
    return "https://wa.me/" + number + "?text=" + url_query_encode(message);
}

}  // namespace varokan::app
