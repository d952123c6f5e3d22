// Goods, documents and expenses tables: the receiving tabs and line-table columns, the
// type-ahead limit, the expenses periods, the documents journal's first entry, the stock
// document tabs and kinds, and the units of measure.
#include <algorithm>

#include "app/fixed_tables/tables.h"
#include "store/clock.h"

namespace varokan::app {

const Texts& RECV_TABS() {
    static const Texts tabs = {"Yeni qəbul", "Qaimələr"};
    return tabs;
}

std::string recv_tab_of(const std::string& kept) {
    return contains(RECV_TABS(), kept) ? kept : "Qaimələr";
}

std::string suggest_more_line(int total) {
    if (total <= SUGGEST_MAX) return "";
    return "… daha " + std::to_string(total - SUGGEST_MAX) + " nəticə — axtarışı dəqiqləşdirin";
}

const Table<std::optional<std::string>>& RECV_COLS() {
    static const Table<std::optional<std::string>> cols = {
        {"q", "qty"},   {"c", "cost"},       {"m", std::nullopt},
        {"p", "price"}, {"t", std::nullopt}, {"g", "gift"},
    };
    return cols;
}

bool recv_editable(std::string_view col) { return lookup(RECV_COLS(), col) != nullptr; }

const Texts& RECV_NAV_COLS() {
    static const Texts cols = {"q", "c", "m", "p", "t", "g"};
    return cols;
}

const Texts& RECV_CHAIN() {
    static const Texts cols = {"q", "c"};
    return cols;
}

const Texts& RECV_TEXT_COLS() {
    static const Texts cols;
    return cols;
}

std::string recv_nav_step(const std::string& col, int step) {
    const Texts& cols = RECV_NAV_COLS();
    long at = 0;
    for (std::size_t i = 0; i < cols.size(); ++i)
        if (cols[i] == col) at = static_cast<long>(i);
    at = std::clamp(at + step, 0L, static_cast<long>(cols.size()) - 1);
    return cols[static_cast<std::size_t>(at)];
}

std::optional<std::string> recv_chain_next(const std::string& col) {
    const Texts& chain = RECV_CHAIN();
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        if (chain[i] == col) return chain[i + 1];
    return std::nullopt;
}

long first_of_month(long day) { return day_number(month_start(day_of_number(day))); }

long first_of_previous_month(long day) {
    return day_number(prev_month(month_start(day_of_number(day))));
}

long monday_of(long day) { return day_number(week_start(day_of_number(day))); }

const Texts& EXPENSE_PERIODS() {
    static const Texts periods = {"Bu gün",   "Son 7 gün",  "Bu ay",
                                  "Keçən ay", "Son 30 gün", "Hamısı"};
    return periods;
}

DayRange expense_range(const std::string& label, long today) {
    if (label == "Bu gün") return {today, std::nullopt};
    if (label == "Son 7 gün") return {today - 6, std::nullopt};
    if (label == "Bu ay") return {first_of_month(today), std::nullopt};
    if (label == "Keçən ay") return {first_of_previous_month(today), first_of_month(today)};
    if (label == "Son 30 gün") return {today - 29, std::nullopt};
    return {};
}

const Texts& SD_TABS() {
    static const Texts tabs = {"Yeni sənəd", "Tarixçə"};
    return tabs;
}

const std::vector<SdKind>& SD_KINDS() {
    static const std::vector<SdKind> kinds = {
        {"supplier_return", "Firmaya qaytarma"},
        {"writeoff", "Silinmə aktı"},
        {"transfer", "Mağazaya göndərmə"},
        {"inventory", "İnventarizasiya"},
    };
    return kinds;
}

std::string sd_kind_title(const std::vector<SdKind>& kinds, std::string_view id) {
    for (const auto& kind : kinds)
        if (kind.id == id) return kind.title;
    return std::string(id);
}

const Texts& UNITS() {
    static const Texts units = {"ədəd", "kq", "litr", "metr"};
    return units;
}

// ----- The window's accessor of the table an edition replaces -----

}  // namespace varokan::app
