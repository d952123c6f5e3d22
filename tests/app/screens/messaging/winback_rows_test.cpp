// The win-back panel's rules without a window: the period and bonus minimum read from
// their fields, short dates, message states, table rows, the two lines, who is in turn,
// and the exported names and marks.
#include <gtest/gtest.h>

#include "app/screens/messaging/winback_rows.h"

namespace varokan::app::winback {
namespace {

// A fixed choice ignores the own-days field. For "Başqa" the field is trimmed and held within 1 to
// 3650, so "0" and "-12" give 1 and "5000" gives 3650. Empty text, words and fractions such as
// "4.5" give 30 rather than a rounded value.
TEST(WinbackRows, PeriodDays) {
    const struct {
        const char* per;
        const char* own;
        long want;
    } cases[] = {
        {"7 gün", "45", 7},  {"90 gün", "", 90}, {"Başqa", "45", 45},  {"Başqa", "", 30},
        {"Başqa", "  ", 30}, {"Başqa", "0", 1},  {"Başqa", "-12", 1},  {"Başqa", "5000", 3650},
        {"Başqa", "4.5", 30}, {"Başqa", "on", 30}, {"Başqa", " 21 ", 21},
    };
    for (const auto& c : cases) EXPECT_EQ(period_days(c.per, c.own), c.want) << c.per << " / " << c.own;
}

TEST(WinbackRows, StartPeriodAndBonusMinimum) {
    EXPECT_EQ(start_period("60 gün"), "60 gün");
    EXPECT_EQ(start_period("Başqa"), "Başqa");
    // Only names among the choices survive; anything else, an empty setting included, starts at
    // "30 gün".
    EXPECT_EQ(start_period("45 gün"), "30 gün");
    EXPECT_EQ(start_period(""), "30 gün");
    // The minimum is rounded to two decimals as written: "2.675" must give 2.68, although the
    // nearest double lies slightly below 2.675 and rounding that exact binary value would give
    // 2.67. A negative amount becomes 0, while "1,2,3" is no number and falls back to 1.
    const std::pair<const char*, double> mins[] = {
        {"2,5", 2.5}, {"", 1}, {"abc", 1}, {"-3", 0}, {"0", 0}, {" 4 ", 4}, {"2.675", 2.68}, {"1,2,3", 1},
    };
    for (const auto& [text, want] : mins) EXPECT_DOUBLE_EQ(bonus_minimum(text), want) << text;
}

TEST(WinbackRows, ShortDatesAndMessageStates) {
    EXPECT_EQ(dshort("2024-03-15T10:11:12"), "15.03.24");
    EXPECT_EQ(dshort("2024-03-15"), "15.03.24");
    EXPECT_EQ(dshort(""), "—");
    // Text too short to hold a full date comes back unchanged instead of being cut into pieces.
    EXPECT_EQ(dshort("2024"), "2024");
    const struct {
        const char* sent;
        bool back;
        const char* text;
        const char* tag;
    } cases[] = {
        {"", false, "—", ""},
        {"", true, "—", ""},
        {"2024-03-15T10:00:00", false, "göndərilib 15.03", ""},
        {"2024-03-15T10:00:00", true, "✓ gəldi (15.03)", "back"},
    };
    for (const auto& c : cases) {
        const MsgState m = msg_state(c.sent, c.back);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.tag, c.tag);
    }
}

TEST(WinbackRows, LapsedRowShowsDebtAboveHalfAQepik) {
    const Record base{{"id", "c7"},      {"name", "Leyla"},  {"phone", ""},     {"group", "lost"},
                      {"last", "2024-02-01T09:00:00"},       {"days_since", 47}, {"visits", 3},
                      {"spent", 1234.5}, {"fav", "Çörək"},  {"bonus", nullptr}};
    // A debt that rounds to 0.00 is left blank, so 0.004 shows nothing and 0.01 is shown. The
    // bonus column differs: its null value is written as 0.00 ₼.
    const std::pair<double, const char*> debts[] = {{0.004, ""}, {0.01, "0.01 ₼"}, {0, ""}};
    for (const auto& [debt, shown] : debts) {
        Record c = base;
        c["debt"] = debt;
        const TableRow row = lapsed_row(c, {"—", ""});
        EXPECT_EQ(row.iid, "c7");
        EXPECT_EQ(row.values, Record::array({"🔴", "Leyla", "", "01.02.24", "47 gün", "3", "1,234.50 ₼", "Çörək",
                                             "0.00 ₼", shown, "—"}));
        EXPECT_EQ(row.tags, Texts{"lost"});
    }
    Record risk = base;
    risk["group"] = "risk";
    // A row carries one tag, and the message's "back" takes the place of the group's; only a state
    // without a tag leaves "risk" or "lost".
    EXPECT_EQ(lapsed_row(risk, {"✓ gəldi (01.03)", "back"}).tags, Texts{"back"});
    EXPECT_EQ(lapsed_row(risk, {"göndərilib 01.03", ""}).values[0], "🟡");
    EXPECT_EQ(lapsed_row(risk, {"göndərilib 01.03", ""}).tags, Texts{"risk"});
    // Even an empty state must fill its cell, because the values are matched to the columns by
    // position.
    EXPECT_EQ(lapsed_row(risk, {}).values.size(), lapsed_columns().size());
}

TEST(WinbackRows, BonusRowAndStats) {
    // The second row lacks the last date, visits and spent fields altogether; the first has them
    // empty, zero or null. Both must still make a full row.
    const Record rows = Record::array({
        {{"id", "a"}, {"name", "Aysel"}, {"phone", "050"}, {"bonus", 12.5}, {"last", ""}, {"visits", 0},
         {"spent", nullptr}, {"sent", "2024-05-02T08:00:00"}},
        {{"id", "b"}, {"name", "Bəxtiyar"}, {"phone", ""}, {"bonus", 0.1}, {"sent", ""}},
    });
    EXPECT_EQ(bonus_row(rows[0]).values,
              Record::array({"Aysel", "050", "12.50 ₼", "—", "0", "0.00 ₼", "göndərilib 02.05"}));
    EXPECT_EQ(bonus_row(rows[1]).values.back(), "—");
    EXPECT_TRUE(bonus_row(rows[0]).tags.empty());
    // 12.5 + 0.1 is written 12.60: the total always has two decimals, whatever binary remainder
    // the sum leaves.
    EXPECT_EQ(bonus_stats(rows), "2 müştərinin kartında cəmi 12.60 ₼ bonus var.  Xatırlatma alan müştəri "
                                 "\"öz pulunu\" itirməmək üçün tez gəlir.");
    EXPECT_EQ(lapsed_stats(30, Record{{"loyal", 120}, {"risk", 14}, {"lost", 9}, {"buyers", 143}}),
              "🟢 Sadiq (son 30 gündə gəlib): 120     🟡 itmək üzrə (30–60 gün): 14     🔴 itirilmiş (60+ gün): 9"
              "     •  cəmi alış edən müştəri: 143");
}

TEST(WinbackRows, ResultsLine) {
    const Record quiet{{"lapsed", {{"sent", 0}, {"back", 0}, {"sales", 0}}},
                       {"bonus", {{"sent", 0}, {"back", 0}, {"sales", 0}}},
                       {"coupons_used", 4}};
    // With no message sent the line says just that; the four used coupons are not mentioned.
    EXPECT_EQ(results_line(quiet, "lapsed"), "Bu ay hələ mesaj göndərilməyib.");
    Record busy = quiet;
    busy["lapsed"] = {{"sent", 25}, {"back", 6}, {"sales", 412.3}};
    busy["bonus"] = {{"sent", 3}, {"back", 1}, {"sales", 1000}};
    EXPECT_EQ(results_line(busy, "lapsed"),
              "Bu ay: 25 mesaj  →  6 müştəri geri gəldi, alışı 412.30 ₼  •  4 kupon istifadə olunub");
    // The coupon part belongs to the lapsed list alone, so the bonus line leaves it out even
    // though coupons_used is 4.
    EXPECT_EQ(results_line(busy, "bonus"), "Bu ay: 3 mesaj  →  1 müştəri geri gəldi, alışı 1,000.00 ₼");
    // A count of zero drops the coupon part together with its bullet, instead of showing "0
    // kupon".
    busy["coupons_used"] = 0;
    EXPECT_EQ(results_line(busy, "lapsed"), "Bu ay: 25 mesaj  →  6 müştəri geri gəldi, alışı 412.30 ₼");
}

TEST(WinbackRows, WhoIsInTurn) {
    const std::string cutoff = "2024-05-06T12:00:00";  // 25 days before 2024-05-31 noon
    const Record rows = Record::array({
        {{"id", "never"}, {"phone", "050"}, {"sent", ""}},
        {{"id", "nophone"}, {"phone", ""}, {"sent", ""}},
        {{"id", "old"}, {"phone", "050"}, {"sent", "2024-05-06T11:59:59"}},
        {{"id", "edge"}, {"phone", "050"}, {"sent", "2024-05-06T12:00:00"}},
        {{"id", "recent"}, {"phone", "050"}, {"sent", "2024-05-07T09:00:00"}},
    });
    // The due functions return positions in rows, not ids; turning them into ids makes a failed
    // check readable and still shows the order.
    auto ids = [&rows](const std::vector<size_t>& due) {
        Texts out;
        for (size_t i : due) out.push_back(field(rows[i], "id"));
        return out;
    };
    EXPECT_EQ(ids(lapsed_due(rows)), Texts{"never"}) << "any recorded message keeps a lapsed customer out";
    // Times in this form sort as text, so the cutoff is a plain comparison: 11:59:59 is before it
    // and due, exactly 12:00:00 is not. The customer without a phone is left out of both lists.
    EXPECT_EQ(ids(bonus_due(rows, cutoff)), (Texts{"never", "old"}));
    EXPECT_EQ(next_text(2), "▶  Növbəti (2)");
    EXPECT_EQ(next_text(0), "✓ Hamısına göndərilib");
}

TEST(WinbackRows, ExportNamesAndMarks) {
    // The exported headings must follow the order of the columns, because each row's values are
    // written in that same order.
    EXPECT_EQ(export_headings(lapsed_columns()),
              (Texts{"Qrup", "Müştəri", "Telefon", "Son gəliş", "Gəlmir", "Gəliş", "Xərcləyib", "Ən çox alırdı",
                     "Bonus", "Borc", "Mesaj"}));
    EXPECT_EQ(export_headings(bonus_columns()).size(), 7u);
    EXPECT_EQ(export_mark("🟡"), "itmək üzrə");
    EXPECT_EQ(export_mark("🔴"), "itirilmiş");
    // A sign is turned into words only when it is the whole cell. A trailing space or a name
    // containing the sign keeps the text as it is, so customer names are not altered by the
    // export.
    EXPECT_EQ(export_mark("🔴 "), "🔴 ");
    EXPECT_EQ(export_mark("Leyla 🔴"), "Leyla 🔴");
    EXPECT_EQ(export_file_name(LAPSED_TAB, "20250101"), "gelmeyen_musteriler_20250101.xlsx");
    EXPECT_EQ(export_file_name(BONUS_TAB, "20250101"), "bonusu_olan_musteriler_20250101.xlsx");
}

}  // namespace
}  // namespace varokan::app::winback
