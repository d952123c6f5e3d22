// The sales races over their windows (day, week, month, given bounds) and the start
// screen's reminders over a shop with expiring goods, late customers and suppliers and old
// open shifts: their order, counts and exact texts, and a step that cannot be read.
#include <gtest/gtest.h>

#include "store/clock.h"
#include "store/home_reminders.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {
namespace {

class SalesRaces : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        set_fake_now(local_time(2024, 5, 19, 12, 0, 0));  // a Sunday
        open("market");
        sale("t1", "2024-05-19T10:00:00", 10, "k1", "Aysel", " Nigar ");
        sale("t2", "2024-05-19T11:00:00", 5, "k1", "Aysel Q.", "Nigar");
        sale("t3", "2024-05-19T11:10:00", 100, "k2", "Leyla", "Nigar", "refunded");
        sale("t4", "2024-05-19T11:20:00", 3, nullptr, "", "   ");
        sale("t5", "2024-05-19T11:30:00", 2, "k3", "Samir", nullptr);
        sale("t6", "2024-05-19T11:31:00", -2, "k3", "Samir", nullptr);
        for (double part : {0.1, 0.2, -0.3}) sale("t7" + std::to_string(part), "2024-05-19T11:40:00", part, "k4", "Orxan", "");
        sale("w1", "2024-05-13T00:00:00", 20, "k2", "Leyla", "Ülviyyə");
        sale("m1", "2024-05-01T09:00:00", 7, "k5", nullptr, nullptr);
        sale("old", "2024-04-30T23:59:59", 1000, "k5", "Zaur", nullptr);
    }
    void sale(const std::string& id, const std::string& at, double total, const Record& user, const Record& cashier,
              const Record& seller, const std::string& status = "completed") {
        insert_row(*store, "sales", {{"id", id}, {"created_at", at}, {"total", total}, {"status", status},
                                     {"cashier_username", user}, {"cashier", cashier}, {"seller", seller}});
    }
    static std::string rows(const Records& race) {
        std::string out;
        for (const Record& r : race)
            out += text_of(r["username"]) + "|" + text_of(r["name"]) + "|" + text_of(r["total"]) + "|" +
                   text_of(r["count"]) + "; ";
        return out;
    }
};

TEST_F(SalesRaces, CashiersOverTheirWindows) {
    struct Case {
        const char* period;
        Record start, end;
        const char* want;
    };
    const Case cases[] = {
        {"day", nullptr, nullptr, "k1|Aysel Q.|15.0|2; |—|3.0|1; k4|Orxan|0.0|3; "},
        {"bilinməyən", nullptr, nullptr, "k1|Aysel Q.|15.0|2; |—|3.0|1; k4|Orxan|0.0|3; "},
        {"week", nullptr, nullptr, "k2|Leyla|20.0|1; k1|Aysel Q.|15.0|2; |—|3.0|1; k4|Orxan|0.0|3; "},
        {"month", nullptr, nullptr, "k2|Leyla|20.0|1; k1|Aysel Q.|15.0|2; k5|k5|7.0|1; |—|3.0|1; k4|Orxan|0.0|3; "},
        {"month", "2024-05-19T10:30:00", nullptr, "k1|Aysel Q.|5.0|1; |—|3.0|1; k4|Orxan|0.0|3; "},
        {"week", nullptr, "2024-05-19", "k2|Leyla|20.0|1; "},
        {"day", "2024-04-30", "2024-05-01T00:00:00", "k5|Zaur|1000.0|1; "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rows(store->cashier_race(c.period, c.start, c.end)), c.want) << c.period << " " << c.start;
}

TEST_F(SalesRaces, SellersByTheirTrimmedNames) {
    EXPECT_EQ(rows(store->seller_race("day", nullptr, nullptr)), "s:Nigar|Nigar|15.0|2; ")
        << "one seller with and without blanks; blank sellers and refunded sales do not count";
    EXPECT_EQ(rows(store->seller_race("week", nullptr, nullptr)), "s:Ülviyyə|Ülviyyə|20.0|1; s:Nigar|Nigar|15.0|2; ");
    EXPECT_THROW(store->seller_race("day", "dünən", nullptr), ValidationError);
}

TEST_F(SalesRaces, WeekStartsOnMonday) {
    set_fake_now(local_time(2024, 5, 13, 8, 0, 0));
    EXPECT_EQ(rows(store->cashier_race("week", nullptr, "2024-05-13T08:00:00")), "k2|Leyla|20.0|1; ")
        << "from 00:00 of that Monday";
    set_fake_now(local_time(2024, 5, 1, 10, 0, 0));
    EXPECT_EQ(rows(store->cashier_race("month", nullptr, nullptr)), rows(store->cashier_race("day", nullptr, nullptr)));
}

// The texts as the start screen shows them.
TEST(ReminderTexts, Golden) {
    const std::pair<Record, const char*> cases[] = {
        {expired_reminder(3), "⛔|red|3|Son tarixi keçmiş 3 mal — rəfdən götürün"},
        {expiring_reminder(7, 5), "⏳|amber|5|7 gün içində son tarixi bitən 5 mal"},
        {late_customers_reminder(4, 30, 1250.4), "👥|amber|4|4 müştəri 30 gündən çoxdur nisyə borcunu ödəmir — cəmi 1250.40 ₼"},
        {late_suppliers_reminder(2, 45, 30.5), "🏢|amber|2|2 firmaya 45 gündən çoxdur ödəniş edilməyib — borc 30.50 ₼"},
        {open_shift_reminder("Kassir", "2024-05-14T09:30:00.250000"),
         "🕘|red|1|Kassir: növbə 14.05 09:30-dan açıq qalıb — Z-hesabat vurulmayıb"},
        {unread_reminder("cust_late"), "👥|amber||Nisyə borcu gecikən müştərilər oxunmadı: —"},
    };
    for (const auto& [r, want] : cases)
        EXPECT_EQ(text_of(r["icon"]) + "|" + text_of(r["level"]) + "|" + text_of(r["n"]) + "|" + text_of(r["text"]), want);
}

class HomeReminders : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        set_fake_now(local_time(2024, 5, 17, 12, 0, 0));
        open("market");
        for (const auto& [name, expiry, stock] : std::vector<std::tuple<const char*, const char*, double>>{
                 {"Qatıq", "2024-05-16", 3}, {"Kefir", "2024-05-17", 2}, {"Pendir", "2024-05-20", 1},
                 {"Süd", "2024-05-10", 0}, {"Yağ", "", 4}, {"Şor", "2024-06-30", 5}})
            add_product_with(*store, product(name), {{"expiry", expiry}, {"stock", stock}});
    }
    void credit(const std::string& customer, const std::string& at, double amount) {
        insert_row(*store, "sales", {{"id", customer + at}, {"created_at", at}, {"total", amount}, {"status", "completed"},
                                     {"customer_id", customer}, {"credit_part", amount}});
    }
    void debts() {
        for (const char* c : {"c1", "c2", "c3", "c4", "c5"}) insert_customer(*store, c, std::string("Müştəri ") + c);
        credit("c1", "2024-04-01T10:00:00", 10.5);  // never paid: late
        credit("c2", "2024-04-01T10:00:00", 20);    // paid lately: not late
        insert_row(*store, "customer_payments", {{"id", "p2"}, {"customer_id", "c2"}, {"amount", 5},
                                                 {"created_at", "2024-05-10T10:00:00"}});
        credit("c3", "2024-04-17T11:59:59", 20);    // just before the cut: late
        credit("c4", "2024-04-17T12:00:00", 50);    // at the cut: not yet
        credit("c5", "2024-01-01T10:00:00", 0.004); // settled
    }
    void supplier_debts() {
        const std::string item = add_product_with(*store, product("Un"), {{"stock", 0}});
        auto receipt = [&](const char* name, TimePoint when, double cost) {
            const std::string sid = text_of(store->add_supplier(name, "", "", "")[0]);
            set_fake_now(when);
            store->add_receipt(Record::array({Record{{"product_id", item}, {"quantity", 1}, {"cost", cost}}}), name, "",
                               "", "Aysel", "admin1", sid, 0);
            return sid;
        };
        receipt("Alfa", local_time(2024, 3, 1, 10), 100);
        receipt("Bravo", local_time(2024, 5, 10, 10), 40);
        const std::string c = receipt("Cəlil", local_time(2024, 3, 1, 10), 60);
        set_fake_now(local_time(2024, 5, 1, 10));
        store->add_supplier_payment(c, 10, "Nəğd", "", "Aysel", "admin1", nullptr, nullptr, false);
        set_fake_now(local_time(2024, 5, 17, 12, 0, 0));
    }
    void shifts() {
        insert_shift(*store, "sh2", {{"status", "open"}, {"opened_at", "2024-05-16T11:00:00"}, {"full_name", "Leyla"}});
        insert_shift(*store, "sh1", {{"status", "open"}, {"opened_at", "2024-05-16T09:30:00"}, {"full_name", ""}});
        insert_shift(*store, "sh3", {{"status", "open"}, {"opened_at", "2024-05-17T08:00:00"}});
    }
    static Texts texts(const Records& got) {
        Texts out;
        for (const Record& r : got) out.push_back(text_of(r["key"]) + " " + text_of(r["n"]) + " " + text_of(r["text"]));
        return out;
    }
};

TEST_F(HomeReminders, EverythingDueInItsOrder) {
    debts();
    supplier_debts();
    shifts();
    EXPECT_EQ(texts(store->home_reminders(7, 30)),
              (Texts{"expiry 1 Son tarixi keçmiş 1 mal — rəfdən götürün",
                     "expiry 2 7 gün içində son tarixi bitən 2 mal",
                     "cust_late 2 2 müştəri 30 gündən çoxdur nisyə borcunu ödəmir — cəmi 30.50 ₼",
                     "sup_late 1 1 firmaya 30 gündən çoxdur ödəniş edilməyib — borc 100.00 ₼",
                     "shift_open 1 kassir1: növbə 16.05 09:30-dan açıq qalıb — Z-hesabat vurulmayıb"}));
}

TEST_F(HomeReminders, NothingDueIsAnEmptyList) {
    sql("UPDATE products SET expiry = ''");
    store->reload_products();
    insert_shift(*store, "today", {{"status", "open"}, {"opened_at", "2024-05-17T08:00:00"}});
    EXPECT_EQ(store->home_reminders(7, 30), Records{});
}

// A step that cannot be read says so, in its place, and the others still come.
TEST_F(HomeReminders, AStepThatCannotBeReadIsNoFigure) {
    debts();
    shifts();
    sql("DROP TABLE customer_payments");
    const Records got = store->home_reminders(7, 30);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[2]["key"], "cust_late");
    EXPECT_TRUE(got[2]["n"].is_null());
    EXPECT_EQ(got[2]["text"], "Nisyə borcu gecikən müştərilər oxunmadı: —");
    EXPECT_EQ(got[3]["key"], "shift_open");
}

}  // namespace
}  // namespace varokan::testing
