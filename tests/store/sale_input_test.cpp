/*
 * Sends sales with good and bad input to the store and checks what is recorded or the text of the
 * refusal. A case shapes an item with line and with, wraps it into named arguments with sale_args,
 * and passes them to sell, which goes through call_operation as a LAN request would. The refused
 * helper runs sell between two snapshots of the database, so a refusal case also proves that
 * nothing was written. One test skips that path and calls add_sale directly, to show that the
 * store holds its bounds without the argument checks in front of it.
 */
#include "store/sale_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// The user name is the one SetUp inserts into users and sale_args sends as cashier_username.
const Caller CASHIER{"kassir1", false};

// Compared word for word with the refusal. The usual bad value, 1e12, is a thousand times the
// bound named here.
const char* const AMOUNT_BOUND = "Məbləğ düzgün deyil: ən çoxu 1000000000 ₼ ola bilər";
const char* const QUANTITY_BOUND = "Say düzgün deyil: ən çoxu 1000000000 ola bilər";

// `base` with the members of `more` added or put in place of its own.
Record with(Record base, const Record& more) {
    // The base comes in by value, so only a copy changes and a case can reuse its argument. For
    // example, with(line(), {{"quantity", "2"}}) keeps the product, name and price of the line.
    base.update(more);
    return base;
}

// Sales recorded the way a LAN till records them: by name, with named arguments.
class SaleInput : public BreadAndWaterTest {
  protected:
    // The base SetUp goes first because the insert needs the database it prepares.
    void SetUp() override {
        BreadAndWaterTest::SetUp();
        // The till's logged-in user, whom the server knows from the session.
        sql("INSERT INTO users(username, salt, password_hash, role, full_name) "
            "VALUES ('kassir1', '00', '00', 'Kassir', 'Kassir Bir')");
    }
    // The defaults come to 0.7 x 2 = 1.4, which is why 1.4 recurs below as the total.
    Record line(double price = 0.7, double qty = 2) const {
        return {{"product_id", bread}, {"name", "Çörək"}, {"price", price}, {"quantity", qty}};
    }
    // The total and the method are Records, not a double and a string, so that a case can also
    // send a wrong type, such as the text "çox" for the total.
    Record sale_args(const Record& items, const Record& total,
                     const Record& method = "Nəğd") const {
        return {{"items", items},
                {"total", total},
                {"payment_method", method},
                {"cashier", "Kassir Bir"},
                {"cashier_username", "kassir1"}};
    }
    Record sell(const Record& kwargs) {
        return call_operation(*store, CASHIER, "add_sale", nullptr, kwargs);
    }
    // The refusal of a sale by name; the database, stock included, must be as it was.
    std::string refused(const Record& kwargs) {
        // The snapshot must be taken before the attempt. The comparison is an EXPECT, so the
        // message still goes back to the caller and is checked even when the rows differ.
        const Record before = all_rows(*store);
        const std::string message = refusal([&] { sell(kwargs); });
        EXPECT_EQ(all_rows(*store), before) << kwargs.dump().substr(0, 120);
        return message;
    }
};

}  // namespace

// The sign does not help a value past the bound: -1e12 is refused like 1e12. The message tells
// which check answered: a total of 1e308 is stopped as an argument and named by it, while the same
// number inside items or extra gets the store's own bound message.
TEST_F(SaleInput, HugeAmountsAreRefusedBeforeAnythingIsStored) {
    struct Case {
        const char* what;
        Record items;
        Record total;
        Record extra;
        std::string message;
    };
    // A valid line for the cases whose fault lies in the total or in extra.
    const Record one = Record::array({line()});
    const std::vector<Case> cases = {
        {"total", one, 1e12, nullptr, AMOUNT_BOUND},
        {"negative total", one, -1e12, nullptr, AMOUNT_BOUND},
        {"price", Record::array({line(1e12, 1)}), 1.4, nullptr, AMOUNT_BOUND},
        {"quantity", Record::array({line(0.7, -1e12)}), 1.4, nullptr, QUANTITY_BOUND},
        {"net", Record::array({with(line(), {{"net", 1e12}})}), 1.4, nullptr, AMOUNT_BOUND},
        {"cash part", one, 1.4, {{"cash_part", 1e12}, {"card_part", 0}}, AMOUNT_BOUND},
        {"card part", one, 1.4, {{"cash_part", 0}, {"card_part", -1e12}}, AMOUNT_BOUND},
        {"credit part", one, 1.4, {{"credit_part", 1e12}}, AMOUNT_BOUND},
        {"gift part", one, 1.4, {{"gift_part", 1e12}}, AMOUNT_BOUND},
        {"bonus", one, 1.4, {{"bonus_earned", "1e12"}}, AMOUNT_BOUND},
        {"discount", one, 1.4, {{"discount", -1e12}}, AMOUNT_BOUND},
        // Beyond any number a LAN argument may carry: refused at the door.
        {"total 1e308", one, 1e308, nullptr, "Yanlış məlumat (total): rəqəm həddən böyükdür"},
        {"text total", one, "çox", nullptr, "Yanlış məlumat (total): rəqəm gözlənilir"},
        {"price 1e308", Record::array({line(1e308, 1)}), 1.4, nullptr, AMOUNT_BOUND},
        {"quantity -1e308", Record::array({line(0.7, -1e308)}), 1.4, nullptr, QUANTITY_BOUND},
        {"cash part 1e308", one, 1.4, {{"cash_part", 1e308}, {"card_part", 0}}, AMOUNT_BOUND},
    };
    for (const Case& c : cases) {
        Record kwargs = sale_args(c.items, c.total);
        // A null extra means that the argument is left out altogether, not sent as null.
        if (!c.extra.is_null()) kwargs["extra"] = c.extra;
        EXPECT_EQ(refused(kwargs), c.message) << c.what;
    }
}

// Rounding to cents is what overflows: 1e308 is finite, 1e308 in cents is not. Called
// straight, the store refuses it all the same, so two such sales cannot turn the revenue
// into infinity minus infinity.
TEST_F(SaleInput, InfiniteAfterRoundingNeverReachesTheFigures) {
    // One good sale first, so that the figures have a known value to be spoiled: revenue 1.4,
    // count 1, and stock 10 - 2 = 8.
    store->add_sale(Record::array({line()}), 1.4, "Nəğd");
    // In cents 1e308 becomes 1e310, above the largest double of about 1.8e308, hence infinite.
    // Both signs are tried because their sum would be NaN.
    for (double total : {1e308, -1e308})
        expect_refused([&] { store->add_sale(Record::array({line()}), total, "Nəğd"); },
                       AMOUNT_BOUND);
    expect_refused([&] { store->add_sale(Record::array({line(0.7, -1e308)}), 1.4, "Nəğd"); },
                   QUANTITY_BOUND);
    // NaN equals nothing, not even itself, so this comparison would also fail if the revenue had
    // become NaN.
    EXPECT_EQ(store->sales_stats()["revenue"], 1.4);
    EXPECT_EQ(store->sales_stats()["count"], 1);
    EXPECT_EQ(stock_of(*store, bread), 8);
}

TEST_F(SaleInput, OnlyTheKnownPaymentWordsAreRecorded) {
    // Each accepted method sells one bread, so the expected stock goes 9, 8 and so on; the
    // decrement comes before the comparison.
    double stock = 10;
    for (const std::string& method : PAYMENT_METHODS) {
        Record kwargs = sale_args(Record::array({line(0.7, 1)}), 0.7, method);
        // This method is sent with a customer, who must exist before the sale names him.
        if (method == "Nisyə") {
            insert_customer(*store, "c1", "Anar");
            kwargs["extra"] = {{"customer_id", "c1"}};
        }
        EXPECT_EQ(sell(kwargs)["payment_method"], method);
        EXPECT_EQ(stock_of(*store, bread), --stock);
    }
    // Words are matched exactly: a small first letter, a leading space or an empty text is enough
    // for a refusal.
    for (const Record& method :
         {Record("Bonus"), Record("nəğd"), Record(" Kart"), Record(""), Record("Hədiyyə kartı")})
        EXPECT_EQ(refused(sale_args(Record::array({line()}), 1.4, method)),
                  "Ödəniş üsulu düzgün deyil")
            << method;
    // Nor may the extra fields put another word in place of the checked one.
    EXPECT_EQ(refused(with(sale_args(Record::array({line()}), 1.4),
                           {{"extra", {{"payment_method", "Bonus"}}}})),
              "Ödəniş üsulu düzgün deyil");
}

TEST_F(SaleInput, TheTimeOfASaleIsADateTimeOfTheStore) {
    Record kwargs = sale_args(Record::array({line()}), 1.4);
    // The fraction of a second must come back unchanged, digit for digit.
    kwargs["created_at"] = "2025-02-28T18:00:00.250000";
    EXPECT_EQ(sell(kwargs)["created_at"], "2025-02-28T18:00:00.250000");
    // In turn: a date without a time, another layout, a day that February lacks, and a plain word.
    for (const char* bad : {"2025-02-28", "28.02.2025 18:00", "2025-02-30T10:00:00", "sabah"}) {
        kwargs["created_at"] = bad;
        // rfind from position 0 can match only at the start, so this checks the beginning of the
        // message and leaves its ending open.
        EXPECT_EQ(refused(kwargs).rfind("Vaxt düzgün yazılmayıb", 0), 0u) << bad;
    }
    // The good argument is removed so that the time inside extra is the one judged; it has a
    // message of its own.
    kwargs.erase("created_at");
    kwargs["extra"] = {{"created_at", "dünən"}};
    EXPECT_EQ(refused(kwargs), "Satışın vaxtı düzgün deyil");
}

// Lines are counted from 1 in the messages: in {line(), 5} the bad entry has index 1 and is
// reported as №2. Fields in extra are checked even when the arguments are good, as with an items
// text there beside a proper list.
TEST_F(SaleInput, MisshapenLinesAndFieldsAreRefusedWithTheirPlace) {
    struct Case {
        Record items;
        Record extra;
        std::string message;
    };
    const std::vector<Case> cases = {
        {Record::array({line(), 5}), nullptr, "Satışın sətri №2: sətir ad–dəyər yazısı olmalıdır"},
        {Record::array({{{"name", "Çörək"}, {"price", 0.7}}}), nullptr,
         "Satışın sətri №1: sayı yoxdur"},
        {Record::array({{{"price", 0.7}, {"quantity", 1}}}), nullptr,
         "Satışın sətri №1: adı yoxdur"},
        {Record::array({line(), with(line(), {{"name", nullptr}})}), nullptr,
         "Satışın sətri №2: adı yoxdur"},
        {Record::array({with(line(), {{"price", "ucuz"}})}), nullptr,
         "Satışın sətri №1: qiyməti rəqəm olmalıdır"},
        {Record::array({with(line(), {{"quantity", Record::array()}})}), nullptr,
         "Satışın sətri №1: sayı rəqəm olmalıdır"},
        {Record::array({with(line(), {{"product_id", Record::object()}})}), nullptr,
         "Satışın sətri: «product_id» bir dəyər olmalıdır"},
        {Record::array({line()}),
         {{"customer_id", {{"id", "c1"}}}},
         "Satış: «customer_id» bir dəyər olmalıdır"},
        {Record::array({line()}), {{"items", "hamısı"}}, "Satışın malları siyahı olmalıdır"},
        {Record::array({line()}), {{"id", Record::array()}}, "Satışın nömrəsi düzgün deyil"},
        {Record::array({line()}),
         {{"cash_part", "yarısı"}, {"card_part", 0}},
         "Məbləğ rəqəmlə yazılmalıdır"},
        {Record::array({line()}), "əlavə", "Yanlış məlumat (extra): ad–dəyər yazısı gözlənilir"},
        {"Çörək", nullptr, "Yanlış məlumat (items): siyahı gözlənilir"},
    };
    for (const Case& c : cases) {
        Record kwargs = sale_args(c.items, 1.4);
        if (!c.extra.is_null()) kwargs["extra"] = c.extra;
        EXPECT_EQ(refused(kwargs), c.message) << c.items.dump() << " " << c.extra.dump();
    }
    // Amounts written as texts are read as numbers, as a till may send them.
    Record kwargs = sale_args(Record::array({with(line(), {{"quantity", "2"}})}), "1.40");
    // The parts add up to the total, 1.4 + 0 = 1.40, and the stored part is compared as a number,
    // not as text.
    kwargs["extra"] = {{"cash_part", "1.4"}, {"card_part", "0"}};
    EXPECT_EQ(sell(kwargs)["cash_part"], 1.4);
}
