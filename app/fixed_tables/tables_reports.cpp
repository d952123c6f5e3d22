// Reports, messaging and race tables: the report periods and tabs, the example
// questions, the default customer messages and the sales-race periods.
#include "app/fixed_tables/tables.h"
#include "store/clock.h"
#include "store/text_fold.h"

namespace varokan::app {

const Texts& REPORT_PERIODS() {
    static const Texts periods = {"Bu gün",   "Dünən",     "Bu həftə",   "Keçən həftə", "Bu ay",
                                  "Keçən ay", "Son 7 gün", "Son 30 gün", "Bu il",       "Xüsusi"};
    return periods;
}

std::optional<DayRange> report_range(const std::string& label, long today) {
    const long tomorrow = today + 1;
    if (label == "Bu gün") return DayRange{today, tomorrow};
    if (label == "Dünən") return DayRange{today - 1, today};
    if (label == "Bu həftə") return DayRange{monday_of(today), tomorrow};
    if (label == "Keçən həftə") return DayRange{monday_of(today) - 7, monday_of(today)};
    if (label == "Bu ay") return DayRange{first_of_month(today), tomorrow};
    if (label == "Keçən ay") return DayRange{first_of_previous_month(today), first_of_month(today)};
    if (label == "Son 7 gün") return DayRange{today - 6, tomorrow};
    if (label == "Son 30 gün") return DayRange{today - 29, tomorrow};
    if (label == "Bu il")
        return DayRange{day_number(day_of_number(today).year() / 1 / 1), tomorrow};
    return std::nullopt;
}

std::string report_period_of(const std::string& kept) {
    return contains(REPORT_PERIODS(), kept) ? kept : "Bu ay";
}

const Texts& REPORT_TABS() {
    static const Texts tabs = {"Məhsullar", "Kateqoriyalar", "Firmalar",
                               "Kassirlər", "Satıcılar",     "Günlər"};
    return tabs;
}

Texts report_tabs_shown() {
    Texts tabs = REPORT_TABS();
    tabs.emplace_back(REPORT_BONUS_TAB);
    return tabs;
}

std::string report_tab_of(const std::string& kept) {
    return contains(report_tabs_shown(), kept) ? kept : REPORT_TABS().front();
}

const Texts& AI_EXAMPLES() {
    static const Texts examples = {
        "Bu gün üçün xülasə",
        "Ağıllı sifariş",
        "Hansı firmalar qiymət qaldırıb",
        "Hansı firmanın malları çox satılır",
        "Ən çox alış-veriş edən alıcılar",
        "Bu ay ən çox xeyir gətirən mallar",
        "Bu ay ən çox satılan 10 mal",
        "Son 30 gündə günlük satış",
        "Bu gün satış nə qədər",
        "Firmalara borc",
        "Nisyə borcu olan alıcılar",
        "Qalığı minimumdan az olan mallar",
        "Son 3 ayda satılmayan mallar",
        "Kassirlərə görə bu ayın satışı",
        "Natsenkası yüksək mallar",
    };
    return examples;
}

const Texts& AI_EXAMPLES_APTEK() {
    static const Texts examples = {"3 ay ərzində son tarixi bitən dərmanlar"};
    return examples;
}

Texts ai_examples(std::string_view mode) {
    Texts out;
    if (mode == "aptek") out = AI_EXAMPLES_APTEK();
    out.insert(out.end(), AI_EXAMPLES().begin(), AI_EXAMPLES().end());
    return out;
}

const TextTable& BDAY_DEFAULTS() {
    static const TextTable texts = {
        {"discount",
         "🎉 Hörmətli {ad}, ad gününüz mübarək!\n"
         "{magaza} sizə {endirim}% endirim hədiyyə edir.\n"
         "Kassada bu kodu deyin və ya göstərin: *{kod}*\n"
         "Kod {tarix} tarixinədək keçərlidir."},
        {"gift",
         "🎉 Hörmətli {ad}, ad gününüz mübarək!\n"
         "{magaza} olaraq sizə ad günü hədiyyəmiz var.\n"
         "Bu kodu kassada oxudun və hədiyyənizi əldə edin: *{kod}*\n"
         "Kod {tarix} tarixinədək keçərlidir."},
    };
    return texts;
}

const std::string& bday_default(std::string_view kind) {
    return *lookup(BDAY_DEFAULTS(), kind == "gift" ? "gift" : "discount");
}

const std::string WB_TPL = "Salam, {ad} {muraciet}!{kupon} Sizi gözləyirik — {magaza} 🙂";
const std::string WB_COUPON =
    " Sizə {endirim}% endirim kuponumuz var — kod: {kod} ({tarix} tarixinə qədər).";
const std::string BONUS_TPL =
    "Salam, {ad} {muraciet}! {magaza} kartınızda {bonus} ₼ bonus var 🎁 Ay sonuna qədər "
    "istifadə etməyi unutmayın — sizi gözləyirik!";

std::string message_text(const std::string& stored, const std::string& fallback) {
    return stored.empty() ? fallback : stored;
}

std::string message_stored_form(const std::string& edited, const std::string& fallback) {
    return trim(edited) == trim(fallback) ? "" : edited;
}

const TextTable& RACE_PERIODS() {
    static const TextTable periods = {{"day", "Bu gün"}, {"week", "Bu həftə"}, {"month", "Bu ay"}};
    return periods;
}

std::string race_period_of(const std::string& stored) {
    return lookup(RACE_PERIODS(), stored) ? stored : "day";
}

std::string race_key_of_label(const std::string& label) {
    for (const auto& [key, text] : RACE_PERIODS())
        if (text == label) return key;
    return "day";
}

long race_start(const std::string& key, long today) {
    const std::string k = race_period_of(key);
    if (k == "week") return monday_of(today);
    if (k == "month") return first_of_month(today);
    return today;
}

}  // namespace varokan::app
