// The customer register: phone forms, adding and editing with their refusals, finding,
// the wholesale price, debts with credit limits and opening debts, and bonus balances.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/data_store_internals.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan {
namespace {

using varokan::testing::refusal_or;

// Drives the customer register through the store's public calls and then reads the rows back with
// SQL, so that both the answer and what was stored are checked. Sales and payments are inserted
// directly, since debts, last prices and visits are worked out from those rows. The clock starts
// at noon on 10 May 2024 and moves one second with each customer added, which fixes the order of
// creation and the times expected later. Refusals are compared by their full text, and after
// several of them the test checks that nothing was written.
const char* const SHORT = "Telefon nömrəsini tam yazın";
// Used when the customer is not wholesale, whether the phone is missing or too short. A wholesale
// customer may leave it out, so for them a short phone gives the plain message above.
const char* const SHORT_NEEDED =
    "Telefon nömrəsini tam yazın (topdan müştəridə telefon vacib deyil)";
const char* const NO_NAME = "Müştərinin adını yazın";
const char* const BAD_BIRTHDAY =
    "Ad gününü gün.ay və ya gün.ay.il şəklində yazın (məs. 15.03 və ya 15.03.1990)";

class Customers : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        set_fake_now(local_time(2024, 5, 10, 12, 0, 0));
    }
    // Adds a customer a second after the previous one, so that "newest" is well defined.
    std::string add(const std::string& name, const std::string& phone, const Record& ws = 0) {
        // The clock moves before the insert, so the first customer of a test is created at
        // 12:00:01, not at noon.
        set_fake_now(now() + std::chrono::seconds(1));
        return text_of(store->add_customer(name, phone, "", ws));
    }
    // Reads the stored columns as they are, also for a deactivated customer. The debt is not among
    // them; get_customer adds it.
    Record row(const std::string& id) {
        return store->conn().query_one("SELECT * FROM customers WHERE id = ?", {id});
    }
    // The whole total is on credit, so a completed sale raises the debt by `credit`. With another
    // status it must leave the debt alone.
    void credit_sale(const std::string& id, const std::string& cid, double credit,
                     const std::string& status = "completed") {
        sql("INSERT INTO sales(id, created_at, total, payment_method, status, customer_id, "
            "credit_part) VALUES (?, '2024-05-01T10:00:00', ?, 'Nisyə', ?, ?, ?)",
            {id, credit, status, cid, credit});
    }
    // The id is made of customer, method and amount, so two payments of one customer must differ
    // in one of the last two. A positive amount lowers the debt.
    void payment(const std::string& cid, double amount, const std::string& method = "Nəğd") {
        sql("INSERT INTO customer_payments(id, customer_id, created_at, amount, method) "
            "VALUES (?, ?, '2024-05-02T10:00:00', ?, ?)",
            {cid + method + std::to_string(amount), cid, amount, method});
    }
    // Keeps the order of the list, so comparing the result also checks the sorting.
    Texts names(const Record& list) {
        Texts out;
        for (const Record& c : list) out.push_back(text_of(c["name"]));
        return out;
    }
};

// The stored form just drops what is not a digit and keeps a country code, so one number can be
// stored in two ways. The local form turns 994501234567 into "0" plus 501234567 and leaves lengths
// it does not know unchanged.
TEST(CustomersPhone, StoredFormKeepsTheDigitsAndLocalFormAddsTheZero) {
    const std::vector<std::pair<Record, std::string>> stored = {
        {nullptr, ""}, {"", ""}, {"+994 (50) 123-45-67", "994501234567"}, {"050.12 x3", "050123"}};
    for (const auto& [in, out] : stored) EXPECT_EQ(DataStoreInternals::norm_phone(in), out) << in;

    const std::vector<std::pair<std::string, std::string>> local = {
        {"+994 50 123 45 67", "0501234567"},  // country code: "0" and the last 9 digits
        {"501234567", "0501234567"},          // 9 digits without the leading 0
        {"050123456", "050123456"},           // 9 digits that already begin with 0
        {"0501234567", "0501234567"},
        {"9945012345678", "9945012345678"},  // 13 digits: not the country-code form
        {"", ""}};
    for (const auto& [in, out] : local) EXPECT_EQ(DataStore::local_phone(in), out) << in;
}

TEST_F(Customers, AddStoresTheCleanedRecord) {
    // Each argument is given in a form that needs cleaning: spaces round the name, signs in the
    // phone, a day-first birthday and the wholesale flag as text.
    const std::string id = text_of(
        store->add_customer("  Aysel Məmmədova ", "+994 (50) 111-22-33", "15.03.1990", "1"));
    EXPECT_EQ(id.size(), 12u);
    const Record c = store->get_customer(id);
    EXPECT_EQ(c["name"], "Aysel Məmmədova");
    EXPECT_EQ(c["phone"], "994501112233");
    EXPECT_EQ(c["bonus"], 0);
    EXPECT_EQ(c["created_at"], "2024-05-10T12:00:00");
    EXPECT_EQ(c["active"], 1);
    EXPECT_EQ(c["birthday"], "1990-03-15");
    EXPECT_EQ(c["wholesale"], 1);
    // Null means no credit limit, which is not the same as a limit of 0.
    EXPECT_TRUE(c["credit_limit"].is_null());
    EXPECT_EQ(c["debt"], 0.0);

    // A wholesale customer may go without a phone; a phone of 7 digits is enough.
    EXPECT_EQ(row(add("Topdan MMC", "", true))["phone"], "");
    EXPECT_EQ(row(add("Nigar", "1234567"))["wholesale"], 0);
}

TEST_F(Customers, AddRefusesInTheOrderOfItsChecks) {
    add("Rəşad", "050 123 45 67");
    struct Case {
        std::string name, phone, birthday;
        bool wholesale;
        std::string error;
    };
    // The refused phones have fewer than 7 digits. The last case differs from the stored number in
    // its signs alone, so duplicates must be looked up by the cleaned digits.
    const std::vector<Case> cases = {
        {"Ali", "", "", false, SHORT_NEEDED},
        {"Ali", "123456", "", false, SHORT_NEEDED},
        {"Ali", "12345", "", true, SHORT},
        {"   ", "0551112233", "", false, NO_NAME},
        {"", "", "32.13", false, BAD_BIRTHDAY},  // the birthday is read before the name
        {"Ali", "(050) 123-45-67", "", false, "Bu nömrə artıq \"Rəşad\" adına qeydiyyatdadır"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            refusal_or([&] { store->add_customer(c.name, c.phone, c.birthday, c.wholesale); }),
            c.error)
            << c.name << " / " << c.phone;
    }
    // Just Rəşad is there: no refused call left a row behind.
    EXPECT_EQ(count("customers"), 1);
}

TEST_F(Customers, PhoneStaysTakenByADeactivatedCustomerButOtherFormsAreFree) {
    const std::string first = add("Rəşad", "0501234567");
    store->deactivate_customer(first);
    // The row of a deactivated customer stays in the table and keeps its number, and the refusal
    // names that customer although the lists no longer show him.
    EXPECT_EQ(refusal_or([&] { add("Ali", "050-123-45-67"); }),
              "Bu nömrə artıq \"Rəşad\" adına qeydiyyatdadır");
    // With the country code the number has another stored form and is accepted.
    EXPECT_EQ(row(add("Ali", "+994501234567"))["phone"], "994501234567");
}

// For the birthday and the wholesale flag, null means "not given" and keeps the stored value,
// whereas an empty birthday is a value and clears it. Name and phone are always replaced.
TEST_F(Customers, UpdateKeepsWhatIsNotGivenAndChecksLikeAdd) {
    const std::string ws = text_of(store->add_customer("Topdan", "", "15.03", 1));
    const std::string other = add("Nigar", "0557778899");
    // The stored wholesale flag lets the phone stay empty; birthday none keeps it.
    store->update_customer(ws, " Topdan MMC ", "", nullptr, nullptr);
    EXPECT_EQ(row(ws)["name"], "Topdan MMC");
    // A birthday without a year is stored as month and day.
    EXPECT_EQ(row(ws)["birthday"], "03-15");
    EXPECT_EQ(row(ws)["wholesale"], 1);
    // Its own phone is no duplicate; an empty birthday clears; wholesale given is stored.
    store->update_customer(other, "Nigar", "055 777 88 99", "", 0);
    EXPECT_EQ(row(other)["phone"], "0557778899");
    store->update_customer(ws, "Topdan MMC", "0701112233", "", false);
    EXPECT_EQ(row(ws)["birthday"], "");
    EXPECT_EQ(row(ws)["wholesale"], 0);

    // The same call with an empty phone passed earlier; now the stored wholesale flag is 0, so the
    // phone is required again.
    EXPECT_EQ(refusal_or([&] { store->update_customer(ws, "Topdan MMC", "", nullptr, nullptr); }),
              SHORT_NEEDED);
    EXPECT_EQ(refusal_or([&] { store->update_customer(ws, "X", "0557778899", nullptr, nullptr); }),
              "Bu nömrə artıq \"Nigar\" adına qeydiyyatdadır");
    // Name and phone are wrong too, but the birthday is reported, as when adding.
    EXPECT_EQ(refusal_or([&] { store->update_customer(ws, "", "", "99", nullptr); }), BAD_BIRTHDAY);
    EXPECT_EQ(row(ws)["name"], "Topdan MMC");  // refusals changed nothing
    EXPECT_EQ(row(ws)["phone"], "0701112233");

    // An unknown id is no error, and the update does not create the customer.
    EXPECT_NO_THROW(store->update_customer("nobody", "Kimsə", "0991234567", nullptr, nullptr));
    EXPECT_TRUE(store->get_customer("nobody").is_null());
}

TEST_F(Customers, FindWithoutTextGivesTheNewestActiveCustomers) {
    for (int i = 0; i < 32; ++i)
        add("Müştəri " + std::to_string(i), "05000000" + std::to_string(10 + i));
    // Added last and therefore the newest, so it would head the list if deactivated customers were
    // not left out.
    store->deactivate_customer(add("Passiv", "0519999999"));
    const Record found = store->find_customers("  ");
    // Thirty is the limit when none is given: 32 active customers, from number 31 down to 2.
    // Blanks count as no text.
    ASSERT_EQ(found.size(), 30u);
    EXPECT_EQ(found[0]["name"], "Müştəri 31");
    EXPECT_EQ(found[29]["name"], "Müştəri 2");
    EXPECT_EQ(store->find_customers("", 5).size(), 5u);
}

TEST_F(Customers, FindMatchesNamesAndPhoneDigits) {
    const std::string aysel = add("Aysel", "+994 50 123 45 67");
    add("ŞƏBNƏM", "0701112233");
    add("Zaur", "0552223344");
    add("Ağa_Bəy", "0773334455");
    add("AğaXBəy", "0773334466");
    credit_sale("s1", aysel, 12.5);
    struct Case {
        std::string q;
        Texts names;
    };
    // The text is looked for in the name, and its digits, if it has some, in the stored phone.
    // Without digits the phone must be skipped, because an empty piece is found in every number
    // and "ays" would then return everybody. Letter case is ignored beyond ASCII too, as "şəbnəm"
    // shows.
    const std::vector<Case> cases = {
        {"ays", {"Aysel"}},
        {"şəbnəm", {"ŞƏBNƏM"}},
        {"Zaur 5012", {"Aysel"}},           // letters and digits: the digits find the phone
        {"501234567", {"Aysel"}},           // the 9 digits after the country code
        {"0501234567", {}},                 // the local form is another number
        {"ağa_b", {"Ağa_Bəy", "AğaXBəy"}},  // "_" matches any one character; a sign before a letter
        {"xyz", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(store->find_customers(c.q)), c.names) << c.q;
    EXPECT_EQ(store->find_customers("ays")[0]["debt"], 12.5);
    // Three phones contain 07, so the limit is what leaves one.
    EXPECT_EQ(store->find_customers("07", 1).size(), 1u);
}

TEST_F(Customers, DeactivatedCustomersAreNotListedButStillRead) {
    add("Zaur", "0552223344");
    add("Bəxtiyar", "0701112233");
    const std::string gone = add("Aysel", "0501234567");
    credit_sale("s1", gone, 40);
    store->deactivate_customer(gone);
    EXPECT_EQ(names(store->list_customers()), (Texts{"Bəxtiyar", "Zaur"}));
    // Aysel contains an "a" as well, but stays out of a search just as out of the full list.
    EXPECT_EQ(names(store->list_customers("a")), (Texts{"Bəxtiyar", "Zaur"}));
    EXPECT_TRUE(store->find_customers("Aysel").empty());
    const Record c = store->get_customer(gone);
    EXPECT_EQ(c["active"], 0);
    EXPECT_EQ(c["debt"], 40.0);
}

// The answer is a pair of price and source: "son" for the last price this customer paid, "topdan"
// for the wholesale price and an empty source for the ordinary price. A wholesale price of 0
// counts as not set, so p3 falls back to 7, and a product without prices gives 0.
TEST_F(Customers, WholesalePricePrefersTheLastPriceThenTheWholesalePrice) {
    const Record last = {{"p1", 4.25}};
    const Record p1 = {{"id", "p1"}, {"price", 6}, {"wholesale_price", 5}};
    const Record p2 = {{"id", "p2"}, {"price", "6.5"}, {"wholesale_price", "5.5"}};
    const Record p3 = {{"id", "p3"}, {"price", 7}, {"wholesale_price", 0}};
    const Record p4 = {{"id", "p4"}};
    EXPECT_EQ(store->wholesale_price_for(p1, last), Record::array({4.25, "son"}));
    EXPECT_EQ(store->wholesale_price_for(p2, last), Record::array({5.5, "topdan"}));
    EXPECT_EQ(store->wholesale_price_for(p1, nullptr), Record::array({5.0, "topdan"}));
    EXPECT_EQ(store->wholesale_price_for(p3, last), Record::array({7.0, ""}));
    EXPECT_EQ(store->wholesale_price_for(p4, Record::object()), Record::array({0.0, ""}));
    // This setting switches the last price off, so p1 goes from 4.25 to its wholesale price of 5.
    store->set_meta("ws_last_price", "0");
    EXPECT_EQ(store->wholesale_price_for(p1, last), Record::array({5.0, "topdan"}));
    EXPECT_THROW(store->wholesale_price_for({{"id", "p9"}, {"price", "abc"}}), ValidationError);
}

// ---- last prices ----

class CustomersLastPrices : public Customers {
  protected:
    // The total is fixed at 1 and does not fit the lines, so the expected prices can only come
    // from the amounts of the lines.
    void sale(const std::string& id, const std::string& at, double bonus_used,
              const std::string& status = "completed", const std::string& cid = "c1") {
        sql("INSERT INTO sales(id, created_at, total, status, customer_id, bonus_used) "
            "VALUES (?, ?, 1, ?, ?, ?)",
            {id, at, status, cid, bonus_used});
    }
    // `pid` and `net` are records so that a test can pass null: a line without a product, or one
    // with no net amount stored.
    void line(const std::string& sale, const Record& pid, double price, double qty,
              const Record& net, double discount = 0) {
        sql("INSERT INTO sale_items(sale_id, product_id, name, price, quantity, discount, net) "
            "VALUES (?, ?, 'x', ?, ?, ?, ?)",
            {sale, pid, price, qty, discount, net});
    }
};

// The bonus of a sale is spread over its lines by their amounts, since it paid part of the price
// and did not lower it. In s2 the lines that count come to 45 + 45 + 0 = 90, so a and d each get 5
// of the 10 back. The negative amount of f counts as 0 in that sum; with −4 the total would be 86
// and a would come to 16.74 instead of 16.67.
TEST_F(CustomersLastPrices, LatestLineOfEachProductWithTheBonusAddedBack) {
    sale("s1", "2024-05-01T10:00:00", 0);
    line("s1", "a", 9, 1, 9);
    line("s1", "b", 5, 2, nullptr, 1);  // no net: price × quantity − discount
    line("s1", "c", 5, 1, 5);
    line("s1", "c", 6, 1, 6);  // the same product twice: the later line wins
    sale("s2", "2024-05-03T10:00:00", 10);
    line("s2", "a", 20, 3, 45);         // (45 + 10 × 45 ÷ 90) ÷ 3
    line("s2", "d", 60, 1, 45);         // 45 + 10 × 45 ÷ 90
    line("s2", "e", 3, -1, -3);         // returned line: not in the map nor in the sale's total
    line("s2", nullptr, 3, 1, 100);     // no product: likewise
    line("s2", "f", 1, 1, nullptr, 5);  // negative amount gives 0
    sale("s0", "2024-05-05T10:00:00", 0, "refunded");
    line("s0", "a", 1, 1, 1);
    sale("s9", "2024-05-05T10:00:00", 0, "completed", "c2");
    line("s9", "a", 1, 1, 1);

    // For a the sale of 3 May wins over the 9 of 1 May. The newer sales s0 and s9 do not count,
    // being refunded and another customer's.
    const Record prices = store->customer_last_prices("c1");
    const Record expected = {{"a", 16.67}, {"b", 4.5}, {"c", 6.0}, {"d", 50.0}, {"f", 0.0}};
    EXPECT_EQ(prices, expected);
    EXPECT_EQ(store->customer_last_prices("nobody"), Record::object());
}

// A sale the bonus paid wholly was still charged its prices: the next sale is not free.
TEST_F(CustomersLastPrices, ASaleWhollyPaidWithBonusKeepsItsPrices) {
    // All nets here are 0, so there is nothing to spread the bonus by. The amounts before the
    // bonus are used instead: 2.2 × 2 = 4.4 and 4 × 2 − 0.4 = 7.6, together the 12 paid, which
    // gives 2.2 and 7.6 ÷ 2 = 3.8 apiece.
    sale("s1", "2024-05-01T10:00:00", 12);
    line("s1", "a", 2.2, 2, 0);          // 4.40 of the bonus
    line("s1", "b", 4, 2, 0, 0.4);       // 7.60 of it, after its own discount
    sale("s2", "2024-05-02T10:00:00", 0);
    line("s2", "c", 3, 1, 0, 3);         // given away: nothing was charged
    const Record expected = {{"a", 2.2}, {"b", 3.8}, {"c", 0.0}};
    EXPECT_EQ(store->customer_last_prices("c1"), expected);
}

// ---- debts ----

TEST_F(Customers, DebtorsListDebtsFirstAndAdvancesLast) {
    const std::string small = add("Kiçik", "0501000001");
    const std::string big = add("Böyük", "0501000002");
    const std::string even = add("Sıfır", "0501000003");
    const std::string adv = add("Avans", "0501000004");
    const std::string gone = add("Passiv", "0501000005");
    credit_sale("s1", small, 0.01);
    credit_sale("s2", big, 100);
    credit_sale("s3", big, 50, "refunded");
    payment(big, 30);
    credit_sale("s4", even, 0.1);
    credit_sale("s5", even, 0.2);
    payment(even, 0.3);  // 0.1 + 0.2 − 0.3 comes to 0.00 once rounded
    // A positive amount under the opening method is money paid in advance, so the debt goes below
    // zero.
    payment(adv, 20, "İlkin borc");
    credit_sale("s6", gone, 5);
    store->deactivate_customer(gone);

    const Record list = store->debtors();
    // Böyük owes 100 − 30 = 70, as the refunded 50 does not count. Passiv is deactivated but still
    // owes 5 and stays in the list; Sıfır drops out.
    EXPECT_EQ(names(list), (Texts{"Böyük", "Passiv", "Kiçik", "Avans"}));
    EXPECT_EQ(list[0]["debt"], 70.0);
    EXPECT_EQ(list[3]["debt"], -20.0);
    EXPECT_EQ(list[0]["phone"], "0501000002");
}

TEST_F(Customers, CreditLimitReadsTypedTextAndIsAudited) {
    const std::string id = add("Aysel", "0501234567");
    auto last_audit = [&] {
        return store->conn().query_one("SELECT action, details FROM audit_log ORDER BY id DESC");
    };
    // A limit of 0 is stored as a real limit, while null and blank text remove it. −0.001 rounds
    // to 0 before the sign is checked, so it is accepted.
    const std::vector<std::pair<Record, Record>> cases = {
        {"150,5", 150.5},   {" 20 ", 20.0}, {0, 0.0},        {"-0.001", 0.0},
        {nullptr, nullptr}, {"", nullptr},  {"   ", nullptr}};
    for (const auto& [typed, stored] : cases) {
        store->set_customer_credit_limit(id, typed);
        EXPECT_EQ(row(id)["credit_limit"], stored) << typed;
    }
    EXPECT_EQ(last_audit()["action"], "Borc limiti");
    EXPECT_EQ(last_audit()["details"], "Aysel: limitsiz");
    store->set_customer_credit_limit(id, "150,5");
    EXPECT_EQ(last_audit()["details"], "Aysel: 150.50 ₼");
    const Record one_before = last_audit();

    // A refused limit must leave neither a changed row nor an audit entry; the comparison with
    // `one_before` checks the latter. "nan" needs its own refusal because number parsers commonly
    // accept it.
    EXPECT_EQ(refusal_or([&] { store->set_customer_credit_limit(id, -1); }),
              "Limit mənfi ola bilməz");
    EXPECT_THROW(store->set_customer_credit_limit(id, "çox"), ValidationError);
    EXPECT_THROW(store->set_customer_credit_limit(id, "nan"), ValidationError);
    EXPECT_EQ(row(id)["credit_limit"], 150.5);
    EXPECT_EQ(last_audit(), one_before);

    // An unknown id changes no row, yet the change is audited under the id.
    store->set_customer_credit_limit("nobody", 5);
    EXPECT_EQ(last_audit()["details"], "nobody: 5.00 ₼");
}

TEST_F(Customers, OpeningDebtReplacesTheEarlierOne) {
    const std::string id = add("Aysel", "0501234567");
    credit_sale("s1", id, 10);
    payment(id, 4);
    // An opening debt is kept as a payment with its own method and the sign turned round: 200 owed
    // is stored as −200, so one sum over sales and payments gives the debt. The method tells it
    // from ordinary payments.
    auto openings = [&] {
        return store->conn().query(
            "SELECT amount, note, user, username, shift_id, created_at FROM customer_payments "
            "WHERE customer_id = ? AND method = 'İlkin borc'",
            {id});
    };
    store->set_customer_opening_debt(id, 200);
    store->set_customer_opening_debt(id, "150", "Köhnə dəftər", "Admin", "admin1");
    set_fake_now(now() + std::chrono::hours(1));
    // The same import again stores nothing new: the row keeps its id and time.
    const Record first_id =
        store->conn().scalar("SELECT id FROM customer_payments WHERE amount < 0");
    store->set_customer_opening_debt(id, "150", "Köhnə dəftər", "Admin", "admin1");
    EXPECT_EQ(store->conn().scalar("SELECT id FROM customer_payments WHERE amount < 0"), first_id);
    Records rows = openings();
    // One row is left after three calls: 150 took the place of 200, and the repeated call an hour
    // later did not even renew the time.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["amount"], -150.0);
    EXPECT_EQ(rows[0]["note"], "Köhnə dəftər");
    EXPECT_EQ(rows[0]["user"], "Admin");
    EXPECT_EQ(rows[0]["username"], "admin1");
    EXPECT_TRUE(rows[0]["shift_id"].is_null());
    EXPECT_EQ(rows[0]["created_at"], "2024-05-10T12:00:01");
    EXPECT_EQ(store->customer_debt(id), 156.0);  // 10 − 4 + 150

    store->set_customer_opening_debt(id, -50);  // an advance
    EXPECT_EQ(openings()[0]["amount"], 50.0);
    EXPECT_EQ(openings()[0]["note"], "Keçmiş proqramdan köçürülən borc");
    // 10 − 4 − 50: the advance replaced the 150 and was not set against it.
    EXPECT_EQ(store->customer_debt(id), -44.0);

    store->set_customer_opening_debt(id, 2.675);  // money: half up, though held below 2.675
    EXPECT_EQ(openings()[0]["amount"], -2.68);

    // Below half a cent the amount rounds to 0, and the earlier opening row is removed instead of
    // being kept at zero.
    store->set_customer_opening_debt(id, 0.004);
    EXPECT_TRUE(openings().empty());
    EXPECT_EQ(count("customer_payments"), 1);  // the ordinary payment is never touched
    // A decimal comma is refused here, although the credit limit and the bonus accept one.
    EXPECT_THROW(store->set_customer_opening_debt(id, "1,5"), ValidationError);
}

// ---- bonus balances ----

TEST_F(Customers, SetBonusReadsACommaAndRefusesNegatives) {
    const std::string id = add("Aysel", "0501234567");
    store->set_customer_bonus(id, "12,5");
    EXPECT_EQ(row(id)["bonus"], 12.5);
    store->set_customer_bonus(id, 3.456);
    EXPECT_EQ(row(id)["bonus"], 3.46);
    store->set_customer_bonus(id, -0.001);
    EXPECT_EQ(row(id)["bonus"], 0.0);
    // −0.0 equals 0.0 in a comparison, so the sign is checked separately; otherwise a negative
    // zero left by rounding would go unnoticed.
    EXPECT_FALSE(std::signbit(row(id)["bonus"].get<double>()));

    store->set_customer_bonus(id, 7);
    EXPECT_EQ(refusal_or([&] { store->set_customer_bonus(id, -1); }), "Balans mənfi ola bilməz");
    EXPECT_THROW(store->set_customer_bonus(id, "abc"), ValidationError);
    EXPECT_EQ(row(id)["bonus"], 7.0);
    EXPECT_NO_THROW(store->set_customer_bonus("nobody", 5));
}

TEST_F(Customers, BonusHoldersFromTheThresholdLargestFirst) {
    auto holder = [&](const std::string& name, const std::string& phone, double bonus) {
        const std::string id = add(name, phone);
        // Set with SQL because set_customer_bonus rounds to cents, and 20.004 or 0.998 would not
        // survive it.
        sql("UPDATE customers SET bonus = ? WHERE id = ?", {bonus, id});
        return id;
    };
    holder("zaur", "0501000001", 20);
    const std::string aysel = holder("Aysel", "0501000002", 20.004);
    holder("Böyük", "0501000003", 20.01);
    holder("Az", "0501000004", 0.999);
    holder("Çox az", "0501000005", 0.998);
    store->deactivate_customer(holder("Passiv", "0501000006", 50));
    sql("INSERT INTO sales(id, created_at, total, status, customer_id) "
        "VALUES ('s1', '2024-05-01T10:00:00', 30, 'completed', ?)",
        {aysel});
    store->winback_mark_sent(aysel, "bonus");
    set_fake_now(now() + std::chrono::seconds(5));
    store->winback_mark_sent(aysel, "lapsed");  // a win-back message is not a bonus reminder

    const Record list = store->bonus_holders();
    // Both 0.999 and 0.998 round to 1.00, yet just the first is listed, so the threshold is not
    // compared with the rounded balance. Aysel and zaur both show 20.0 and follow each other by
    // name.
    EXPECT_EQ(names(list), (Texts{"Böyük", "Aysel", "zaur", "Az"}));
    EXPECT_EQ(list[1]["bonus"], 20.0);
    // Six customers were added, one second apart, so the reminder was marked at 12:00:06. The
    // win-back message five seconds later must not replace it.
    EXPECT_EQ(list[1]["sent"], "2024-05-10T12:00:06");
    EXPECT_EQ(list[1]["visits"], 1);
    EXPECT_EQ(list[2]["sent"], "");
    EXPECT_EQ(list[2]["visits"], 0);                    // a balance set by hand, no purchase
    EXPECT_EQ(std::prev(list[0].end()).key(), "sent");  // a visit row with `sent` added
    // The threshold itself is included. Aysel's 20.004 stays below it.
    EXPECT_EQ(names(store->bonus_holders("20.01")), (Texts{"Böyük"}));
    EXPECT_THROW(store->bonus_holders("1,5"), ValidationError);
}

}  // namespace
}  // namespace varokan
