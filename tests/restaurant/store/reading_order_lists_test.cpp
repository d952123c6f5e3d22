// Every list of names the restaurant store hands out for a person to read comes in the
// Azerbaijani reading order: Ç after C, I (ı) before İ (i), Ö after O, Ş after S, upper and
// lower case together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "store/reading_order.h"
#include "tests/restaurant/store/fo_evening.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// Names whose reading order differs from the order of their lower-case code points, given
// in a mixed order, and the order a reader expects them in.
const Texts MIXED = {"Şərbət", "Su", "Ördək", "otel", "İçki", "Içərişəhər", "çay", "Cola"};
const Texts READ = {"Cola", "çay", "Içərişəhər", "İçki", "otel", "Ördək", "Su", "Şərbət"};

class ReadingOrderLists;

// A list of the store: `listing` makes one entry per name of MIXED and returns the names as
// the store lists them.
struct ListCase {
    const char* what;
    std::function<Texts(ReadingOrderLists&)> listing;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.what; }

class ReadingOrderLists : public FoShiftTest {
  public:
    static const std::vector<ListCase>& cases();

  protected:
    void set_category(const std::string& pid, const std::string& category) {
        sql("UPDATE products SET category = ? WHERE id = ?", {category, pid});
        store->reload_products();
    }

    // The texts under `key` of `rows` that are among MIXED, in their order.
    static Texts names_in(const Record& rows, const char* key = "name") {
        Texts out;
        for (const Record& r : rows) {
            const std::string name = text_of(r[key]);
            if (std::find(MIXED.begin(), MIXED.end(), name) != MIXED.end()) out.push_back(name);
        }
        return out;
    }

    // A front-office shift open since 18:00, on whose bill every name of MIXED is a line
    // voided at 19:00 for the same sum; the clock stands at 22:00. Returns the shift id.
    std::string shift_with_voids() {
        at(18, 0);
        const std::string shift = text_of(rs().rs_open_fo_shift(leyla, 50)["id"]);
        const std::string oid = bill("Aysel");
        for (const std::string& name : MIXED) add_line(oid, name, 5.0, 1, "2025-03-01T19:00:00");
        at(22, 0);
        return shift;
    }
};

const std::vector<ListCase>& ReadingOrderLists::cases() {
    static const std::vector<ListCase> all = {
        {"categories of a kind",
         [](ReadingOrderLists& t) {
             for (const std::string& name : MIXED)
                 t.set_category(t.make("Mal " + name, "raw"), name);
             return t.rs().rs_categories("raw");
         }},
        {"recipes an ingredient is used in",
         [](ReadingOrderLists& t) {
             const std::string salt = t.make("Duz", "raw");
             for (const std::string& name : MIXED) t.line(t.make(name, "dish"), salt, 0.01);
             return t.rs().rs_used_in(salt);
         }},
        {"products running low on the home page",
         [](ReadingOrderLists& t) {
             for (const std::string& name : MIXED) t.make(name, "raw", "kq", 1.0, 0.0);
             return ReadingOrderLists::names_in(t.rs().rs_overview()["low"]);
         }},
        {"stock report rows of one category",
         [](ReadingOrderLists& t) {
             for (const std::string& name : MIXED) t.make(name, "raw", "kq", 1.0, 2.0);
             return ReadingOrderLists::names_in(
                 Record(t.rs().rs_report_stock("2025-03-01T00:00:00", "2025-03-02T00:00:00")));
         }},
        {"stock report categories",
         [](ReadingOrderLists& t) {
             for (const std::string& name : MIXED)
                 t.set_category(t.make("Mal " + name, "raw"), name);
             return ReadingOrderLists::names_in(
                 Record(t.rs().rs_report_stock("2025-03-01T00:00:00", "2025-03-02T00:00:00")),
                 "category");
         }},
        {"staff list",
         [](ReadingOrderLists& t) {
             int pin = 7100;
             for (const std::string& name : MIXED)
                 t.add_staff(name, "waiter", std::to_string(++pin));
             return ReadingOrderLists::names_in(Record(t.rs().rs_staff()));
         }},
        {"voided lines of equal sum on the shift report",
         [](ReadingOrderLists& t) {
             t.shift_with_voids();
             return ReadingOrderLists::names_in(t.rs().rs_shift_report()["voids"]);
         }},
        {"waiters of equal totals on the shift report",
         [](ReadingOrderLists& t) {
             const std::string shift = t.shift_with_voids();
             for (const std::string& name : MIXED)
                 t.paid_bill(shift, name,
                             {{"guests", 1},
                              {"subtotal", 10.0},
                              {"total", 10.0},
                              {"payment", "Nağd"},
                              {"cash_part", 10.0},
                              {"card_part", 0.0},
                              {"closed_at", "2025-03-01T20:00:00"}});
             return ReadingOrderLists::names_in(t.rs().rs_shift_report()["waiters"]);
         }},
    };
    return all;
}

class ReadingOrderList : public ReadingOrderLists,
                         public ::testing::WithParamInterface<ListCase> {};

TEST_P(ReadingOrderList, ComesInTheAzerbaijaniAlphabet) {
    EXPECT_EQ(GetParam().listing(*this), READ) << GetParam().what;
}

std::string case_name(const ::testing::TestParamInfo<ListCase>& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(StoreLists, ReadingOrderList,
                         ::testing::ValuesIn(ReadingOrderLists::cases()), case_name);

TEST_F(ReadingOrderLists, NamesThatDifferInCaseAloneStayTogetherInAFixedOrder) {
    const std::string salt = make("Duz", "raw");
    for (const char* name : {"şorba", "Ayran", "Şorba", "ayran"})
        line(make(name, "dish"), salt, 0.01);
    const Texts once = rs().rs_used_in(salt);
    ASSERT_EQ(once.size(), 4u);
    EXPECT_EQ(reading_key(once[0]), reading_key("ayran"));
    EXPECT_EQ(reading_key(once[1]), reading_key("ayran"));
    EXPECT_EQ(reading_key(once[2]), reading_key("şorba"));
    EXPECT_EQ(rs().rs_used_in(salt), once);
}

}  // namespace
