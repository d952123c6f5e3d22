// The sales history without a window: the filter record of the controls (periods, the
// picked range, payment, status, whose sales, the search), the rows of sales and of their
// refunds (what went back in a partial return), the line under the list and the label of
// a picked range.
#include "app/screens/history/history_rows.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "store/text_fold.h"
#include "tests/app/days.h"

namespace varokan::app {
namespace {

// 2025-03-05 is a Wednesday.
const Day WEDNESDAY = ymd(2025, 3, 5);

Record filters(const HistoryControls& c, const std::string& role = "Admin") {
    return history_filters(c, role, "kassir1", WEDNESDAY);
}

HistoryControls period(const std::string& text) {
    HistoryControls c;
    c.period = text;
    return c;
}

Record line(const std::string& name, double qty, double price = 1) {
    return Record{{"name", name}, {"quantity", qty}, {"price", price}};
}

Record sale(const std::string& id, const std::string& at, Record items, double total,
            const std::string& status = "completed") {
    return Record{{"id", id},
                  {"created_at", at},
                  {"status", status},
                  {"terminal", "Kassa 1"},
                  {"cashier", "Leyla Məmmədova"},
                  {"payment_method", "Nəğd"},
                  {"total", total},
                  {"refunded_at", nullptr},
                  {"refunded_by", nullptr},
                  {"refund_reason", nullptr},
                  {"items", std::move(items)}};
}

Record refunded(Record s, const std::string& at, const std::string& reason = "") {
    s["status"] = "refunded";
    s["refunded_at"] = at;
    s["refunded_by"] = "Aysel Quliyeva";
    s["refund_reason"] = reason;
    return s;
}

// A store of the given sales for the look-up of new receipts.
auto finder(const std::map<std::string, Record>& sales) {
    return [sales](const std::string& id) {
        auto it = sales.find(id);
        return it == sales.end() ? Record() : it->second;
    };
}
const auto NO_SALES = finder({});

Texts values(const TableRow& row) {
    Texts out;
    for (const Record& v : row.values) out.push_back(text_of(v));
    return out;
}

Texts ids(const HistoryRows& rows) {
    Texts out;
    for (const TableRow& r : rows.rows) out.push_back(r.iid);
    return out;
}

TEST(HistoryFilters, PeriodsRunFromMidnightTheEndExcluded) {
    const Record none;
    struct Case {
        std::string period;
        std::optional<std::pair<Day, Day>> range;
        Record start, end;
    };
    const auto march3 = std::make_pair(ymd(2025, 3, 3), ymd(2025, 3, 3));
    const std::vector<Case> cases = {
        {"Bu gün", std::nullopt, "2025-03-05T00:00:00", none},
        {"Dünən", std::nullopt, "2025-03-04T00:00:00", "2025-03-05T00:00:00"},
        // Today and the six days before: from Thursday of the week before.
        {"Son 7 gün", std::nullopt, "2025-02-27T00:00:00", none},
        {"Son 30 gün", std::nullopt, "2025-02-04T00:00:00", none},
        {"Hamısı", std::nullopt, none, none},
        {"03.03.2025", march3, "2025-03-03T00:00:00", "2025-03-04T00:00:00"},
        {"28.02 – 03.03.2025", std::make_pair(ymd(2025, 2, 28), ymd(2025, 3, 3)),
         "2025-02-28T00:00:00", "2025-03-04T00:00:00"},
        // A stored range counts only while the period text is no preset.
        {"Hamısı", march3, none, none},
        {"Bu gün", march3, "2025-03-05T00:00:00", none},
        {"03.03.2025", std::nullopt, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        HistoryControls ctl = period(c.period);
        ctl.range = c.range;
        const Record f = filters(ctl);
        EXPECT_EQ(f["start"], c.start);
        EXPECT_EQ(f["end"], c.end);
    }
    // The year turns over inside a range too.
    HistoryControls ny = period("31.12 – 31.12.2024");
    ny.range = std::make_pair(ymd(2024, 12, 31), ymd(2024, 12, 31));
    EXPECT_EQ(filters(ny)["end"], "2025-01-01T00:00:00");
}

TEST(HistoryFilters, TheOtherControlsAndWhoseSales) {
    HistoryControls c = period("Hamısı");
    Record f = filters(c);
    std::vector<std::string> keys;
    for (const auto& [k, v] : f.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"start", "end", "payment", "status", "username", "q"}));
    for (const auto& [k, v] : f.items()) EXPECT_TRUE(v.is_null()) << k;

    c.payment = "Qarışıq";
    c.status = "Qaytarılıb";
    c.search = "  süd 1 ";
    f = filters(c);
    EXPECT_EQ(f["payment"], "Qarışıq");
    EXPECT_EQ(f["status"], "refunded");
    EXPECT_EQ(f["q"], "süd 1");
    c.status = "Tamamlanıb";
    EXPECT_EQ(filters(c)["status"], "completed");
    c.search = " \t ";
    EXPECT_TRUE(filters(c)["q"].is_null());

    // The base role decides: administrators and the service login see every user's sales.
    const std::vector<std::pair<std::string, Record>> roles = {
        {"Admin", nullptr}, {"Super", nullptr}, {"Kassir", "kassir1"},
        {"Operator", "kassir1"}, {"", "kassir1"}};
    for (const auto& [role, user] : roles) EXPECT_EQ(filters(c, role)["username"], user) << role;
}

TEST(HistoryRows, SaleRowsReadAsTheListShowsThem) {
    Record phone = sale("abcdef123456", "2025-03-05T09:07:31.250000",
                        Record::array({line("Çörək", 2), line("Süd 1 L", 1.5)}), 4.33);
    phone["terminal"] = "  📱 Leylanın telefonu ";
    phone["payment_method"] = "Kartdan karta";
    Record plain = sale("0011aa22bb33", "2025-03-05T08:00:00", Record::array({line("Su", 1)}), 0.6);
    plain["cashier"] = nullptr;
    Record phone_back = refunded(phone, "2025-03-05T10:00:00");
    phone_back["id"] = "ffff00001111";

    const HistoryRows got = history_rows({phone, plain}, NO_SALES);
    ASSERT_EQ(got.rows.size(), 2u);
    EXPECT_EQ(values(got.rows[0]),
              (Texts{"05.03 09:07", "ABCDEF12", "Çörək×2, Süd 1 L×1.5", "Leyla Məmmədova", "KA",
                     "4.33 ₼", "✓ 📱 Leylanın telefonu"}));
    EXPECT_EQ(got.rows[0].tags, Texts{"mob"});
    EXPECT_EQ(values(got.rows[1]),
              (Texts{"05.03 08:00", "0011AA22", "Su×1", "", "Nəğd", "0.60 ₼", "✓ Tamamlanıb"}));
    EXPECT_TRUE(got.rows[1].tags.empty());
    EXPECT_TRUE(got.refunded.empty());

    const HistoryRows back = history_rows({phone_back}, NO_SALES);
    EXPECT_EQ(values(back.rows[1])[6], "↩ Qaytarılıb · 📱");
    EXPECT_EQ(back.rows[1].tags, Texts{"ref"});
    EXPECT_EQ(back.refunded, std::set<std::string>{"ffff00001111"});

    // A long list of goods is cut to 120 letters, not bytes.
    Record many = sale("aaaaaaaaaaaa", "2025-03-05T07:00:00", Record::array(), 1);
    for (int i = 0; i < 30; ++i) many["items"].push_back(line("Şəkər", 1));
    const std::string products = text_of(history_rows({many}, NO_SALES).rows[0].values[2]);
    EXPECT_EQ(products, products_text(many["items"]).substr(0, products.size()));
    EXPECT_EQ(char_count(products), 120u);

    // A time that cannot be read shows as it is stored; the list still fills.
    Record odd = sale("bbbbbbbbbbbb", "dünən axşam", Record::array({line("Su", 1)}), 1);
    EXPECT_EQ(values(history_rows({odd}, NO_SALES).rows[0])[0], "dünən axşam");
}

TEST(HistoryRows, AReturnRowStandsAtTheRefundTime) {
    const Record early = refunded(
        sale("aaaa00000001", "2025-03-01T09:00:00", Record::array({line("Çörək", 2), line("Su", 1)}),
             2.2),
        "2025-03-05T12:30:00.123456");
    const Record late = sale("bbbb00000002", "2025-03-05T11:00:00", Record::array({line("Su", 1)}), 0.6);
    const Record older = sale("cccc00000003", "2025-02-28T10:00:00", Record::array({line("Su", 1)}), 0.6);
    // Newest first as the store gives them: late, early, older.
    const HistoryRows got = history_rows({late, early, older}, NO_SALES);
    EXPECT_EQ(ids(got), (Texts{"ret::aaaa00000001", "bbbb00000002", "aaaa00000001", "cccc00000003"}));
    EXPECT_EQ(values(got.rows[0]), (Texts{"05.03 12:30", "↩ AAAA0000", "Çörək×2, Su×1",
                                          "Aysel Quliyeva", "Nəğd", "-2.20 ₼", "↩ Qaytarma"}));
    EXPECT_EQ(got.rows[0].tags, Texts{"retrow"});

    // Refunded without a refund time: its own row only.
    Record no_time = early;
    no_time["refunded_at"] = "";
    EXPECT_EQ(ids(history_rows({no_time}, NO_SALES)), Texts{"aaaa00000001"});
    // A return row that cannot be made is left out alone.
    Record bad_time = early;
    bad_time["refunded_at"] = "2025-13-01T00:00:00";
    EXPECT_EQ(ids(history_rows({bad_time, older}, NO_SALES)),
              (Texts{"aaaa00000001", "cccc00000003"}));
    const auto failing = [](const std::string&) -> Record { throw std::runtime_error("server"); };
    Record partial = early;
    partial["refund_reason"] = "Qismən qaytarma (Aysel) → yeni çek DDDD00000004";
    EXPECT_EQ(ids(history_rows({partial}, failing)), Texts{"aaaa00000001"});
}

TEST(HistoryRows, APartialReturnShowsOnlyWhatWentBack) {
    const Record first = refunded(
        sale("aaaa00000001", "2025-03-05T09:00:00",
             Record::array({line("Çörək", 3, 8), line("Süd 1 L", 1.5, 4)}), 30),
        "2025-03-05T10:00:00", "Qismən qaytarma (Aysel Quliyeva) → yeni çek DDDD00000004");
    const Record kept = sale("dddd00000004", "2025-03-05T10:00:00",
                             Record::array({line("Çörək", 2, 8), line("Süd 1 L", 1.5, 4)}), 22);
    const auto store = finder({{"dddd00000004", kept}});
    const HistoryRows got = history_rows({kept, first}, store);
    ASSERT_EQ(ids(got), (Texts{"dddd00000004", "ret::aaaa00000001", "aaaa00000001"}));
    EXPECT_EQ(values(got.rows[1])[2], "Çörək×1");
    EXPECT_EQ(values(got.rows[1])[5], "-8.00 ₼");
    EXPECT_EQ(values(got.rows[0])[6], "✓ Tamamlanıb");

    // The new receipt deleted since: the whole sale counts as returned.
    const ReturnedPart whole = returned_part(first, NO_SALES);
    EXPECT_EQ(products_text(whole.items), "Çörək×3, Süd 1 L×1.5");
    EXPECT_EQ(whole.amount, 30);

    // A kept name counts against the first line of that name only; lines kept whole or
    // more than whole drop out, and the amount is rounded to the cent.
    Record twice = first;
    twice["items"] = Record::array({line("Çörək", 1), line("Su", 2), line("Çörək", 4), line("Un", 1)});
    twice["total"] = 10.1;
    Record kept2 = kept;
    kept2["items"] = Record::array({line("Çörək", 0.4), line("Çörək", 0.2), line("Su", 2),
                                    line("Un", 5), line("Yağ", 1)});
    kept2["total"] = 3.03;
    const ReturnedPart part = returned_part(twice, finder({{"dddd00000004", kept2}}));
    EXPECT_EQ(products_text(part.items), "Çörək×0.4, Çörək×4");
    EXPECT_DOUBLE_EQ(part.amount, 7.07);

    // The mark is read where it stands; without it, or with no id after it, all went back.
    for (const char* reason : {"", "səhv vurulub", "→ yeni çek ", "yeni çek: DDDD00000004"}) {
        Record r = first;
        r["refund_reason"] = reason;
        EXPECT_EQ(returned_part(r, store).amount, 30) << reason;
    }
    // Only the id the partial return appended is read: words the cashier typed never name
    // the new receipt.
    const struct {
        const char* reason;
        double amount;
    } typed[] = {
        {"yeni çek →; yeni çek dddd00000004 (müştəri)", 30},
        {"Müştəri: yeni çek DDDD00000004", 30},
        {"yeni çek DDDD00000004 → yeni çek CCCC00000003", 30},
        {"Qismən: yeni çek CCCC00000003 → yeni çek DDDD00000004", 8},
    };
    for (const auto& t : typed) {
        Record r = first;
        r["refund_reason"] = t.reason;
        EXPECT_EQ(returned_part(r, store).amount, t.amount) << t.reason;
    }
}

TEST(HistoryRows, TheLineUnderTheListAndRangeLabels) {
    EXPECT_EQ(history_info(0, 0), "Bu filtrlərə uyğun satış tapılmadı");
    EXPECT_EQ(history_info(1000, 2417), "Son 1000 sətir göstərilir (ümumi 2417) — filtri daraldın");
    EXPECT_EQ(history_info(999, 999), "999 sətir");

    EXPECT_EQ(range_label(ymd(2025, 3, 3), ymd(2025, 3, 3)), "03.03.2025");
    EXPECT_EQ(range_label(ymd(2025, 3, 1), ymd(2025, 3, 9)), "01.03 – 09.03.2025");
    EXPECT_EQ(range_label(ymd(2024, 12, 28), ymd(2025, 1, 5)), "28.12 – 05.01.2025");

    EXPECT_EQ(row_sale_id("ret::abc"), "abc");
    EXPECT_EQ(row_sale_id("abc"), "abc");
    EXPECT_TRUE(is_return_row(return_row_id("abc")));
}

}  // namespace
}  // namespace varokan::app
