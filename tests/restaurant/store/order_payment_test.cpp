/*
 * Exercises paying a restaurant bill: the split into cash and card, the sale it books, the shift
 * it falls under and the stock it uses. The fixture prepares one bill of 14.36 and an open shift,
 * and the tests pay it through one helper, then compare the bill, the sale, the audit entries and
 * the stock. Many tests set the bill back to open by SQL to pay it again, so sales pile up within
 * a test. Refusals are checked by comparing snapshots of the store's rows from before and after.
 */
#include "restaurant/store/order_payment.h"

#include <gtest/gtest.h>

#include "restaurant/store/fo_shift.h"
#include "store/clock.h"
#include "store/dispatch.h"
#include "store/editions.h"
#include "store/errors.h"
#include "tests/restaurant/store/order_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// The first two are looked up as audit entries, and the double payment also comes back as the kind
// of a clash. The rest are refusal texts, compared word for word.
const char* const DOUBLE_PAYMENT = "Front office: ikiqat ödəniş?";
const char* const CHARGE_DIFFERS = "Front office: hesab fərqi";
const char* const NO_SHIFT = "Kassa növbəsi açılmayıb";
const char* const CARD_RANGE = "Qarışıq ödənişdə kart payı 0 ilə cəm arasında olmalıdır";
const char* const CARD_NOT_NUMBER = "Kart payı rəqəm olmalıdır";

// Masa 3 in the main hall with Aysel's bill №7: two Plov at 5.00 and three teas at 1.50
// (14.50), 10% off and 10% service: 14.50 − 1.45 + 1.31 = 14.36 (the service of 13.05 is
// 1.305, which the money rounding takes up). Leyla (cashier) has opened the shift with 50.
class OrderPayment : public OrderTest {
  protected:
    void SetUp() override {
        OrderTest::SetUp();
        main_hall = hall("Əsas zal");
        t3 = table(main_hall, "Masa 3");
        leyla = staff("Leyla", "cashier");
        aysel = staff("Aysel", "waiter");
        kamran = staff("Kamran", "manager");
        plov = make("Plov", "dish", "porsiya");
        rice = make("Düyü", "raw", "kq", 2.0, 10.0);
        // One Plov uses 0.2 of the rice, of which 10 are in stock. The bill's two portions take
        // 0.4, hence the 9.6 expected after one payment and 9.2 after two.
        line(plov, rice, 0.2);
        shift = text_of(rs().rs_open_fo_shift(leyla, 50)["id"]);
        oid = bill({{"number", 7},
                    {"table_id", t3},
                    {"table_name", "Masa 3"},
                    {"hall_name", "Əsas zal"},
                    {"waiter_name", "Aysel"},
                    {"discount_pct", 10},
                    {"service_pct", 10}});
        bill_line(oid, {{"product_id", plov}, {"name", "Plov"}, {"price", 5.0}, {"qty", 2}});
        bill_line(oid, {{"name", "Çay"}, {"price", 1.5}, {"qty", 3}});
    }

    // rs_pay with the arguments of `args` by name, as a terminal sends them.
    Record pay(const std::string& id, const Record& method, const Record& args = Record::object(),
               const Record& who = nullptr) {
        // Arguments left out reach rs_pay as null, and a missing offline flag counts as false.
        // Without a named payer Leyla pays.
        auto arg = [&](const char* key) { return args.contains(key) ? args[key] : Record(); };
        return rs().rs_pay(id, who.is_null() ? leyla : who, method, arg("cash_part"),
                           arg("card_part"), arg("given"), arg("sale_id"), arg("at"),
                           arg("shift_id"), truth_of(arg("offline")), arg("charged"));
    }
    Record row(const std::string& id) {
        return store->conn().query_one("SELECT * FROM rs_orders WHERE id = ?", {id});
    }
    Record sale(const Record& id) {
        return store->conn().query_one("SELECT * FROM sales WHERE id = ?", {id});
    }
    // The bill paid online by Leyla in cash, as the other terminal left it.
    Record paid_elsewhere() { return pay(oid, "Nağd", {{"sale_id", "first1"}}); }

    std::string main_hall, t3, plov, rice, shift, oid;
    Record leyla, aysel, kamran;
};

TEST_F(OrderPayment, CashOrCardBooksOneSaleUnderTheShiftAndClosesTheBill) {
    const std::vector<std::tuple<std::string, double, double>> cases = {{"Nağd", 14.36, 0.0},
                                                                        {"Kart", 0.0, 14.36}};
    for (const auto& [method, cash, card] : cases) {
        // Reopening the row lets the second method pay the same bill. The first sale stays in the
        // books, which is why the shift adds up to 2 × 14.36 = 28.72 at the end.
        sql("UPDATE rs_orders SET status = 'open', sale_id = NULL WHERE id = ?", {oid});
        // A merged-away id leads to the bill that holds the lines.
        const std::string gone = "merged" + method;
        sql("INSERT INTO rs_order_alias (src, dst) VALUES (?, ?)", {gone, oid});
        const Record paid = pay(gone, method, {{"given", 20}});
        EXPECT_EQ(paid["id"], oid);
        EXPECT_EQ(paid["given"], 20);
        const Record b = row(oid);
        EXPECT_EQ(b["status"], "paid");
        EXPECT_EQ(b["closed_at"], "2025-03-01T12:30:15");
        EXPECT_EQ(b["closed_by"], "Leyla");
        EXPECT_EQ(b["subtotal"], 14.5);
        EXPECT_EQ(b["discount"], 1.45);
        EXPECT_EQ(b["service"], 1.31);
        EXPECT_EQ(b["total"], 14.36);
        EXPECT_EQ(b["payment"], method);
        EXPECT_EQ(b["cash_part"], cash);
        EXPECT_EQ(b["card_part"], card);
        EXPECT_EQ(b["shift_id"], shift);
        EXPECT_EQ(b["discount_pct"], 10.0);  // the rest of the bill stays as it was
        const Record s = sale(b["sale_id"]);
        ASSERT_FALSE(s.is_null()) << method;
        EXPECT_EQ(s["total"], 14.36);  // the amount the tile and the bill showed
        EXPECT_EQ(s["payment_method"], method);
        EXPECT_EQ(s["cash_part"], cash);
        EXPECT_EQ(s["card_part"], card);
        EXPECT_EQ(s["subtotal"], 14.5);
        EXPECT_EQ(s["line_discount"], 1.45);
        EXPECT_EQ(s["discount"], 1.45);
        EXPECT_EQ(s["cashier"], "Leyla");
        EXPECT_EQ(s["cashier_username"], "rs:" + text_of(leyla["id"]));
        EXPECT_EQ(s["seller"], "Aysel");  // the waiter, not the one who took the money
        EXPECT_EQ(s["terminal"], "Əsas zal · Masa 3");
        EXPECT_EQ(s["shift_id"], shift);
    }
    // Each sale's lines are the chargeable part, the discount spread over them.
    const Records lines = store->conn().query(
        "SELECT name, quantity, discount, net FROM sale_items WHERE sale_id = ? ORDER BY id",
        {row(oid)["sale_id"]});
    ASSERT_EQ(lines.size(), 2u);
    // The lines add up to 14.50 − 1.45 = 13.05. The service of 1.31 is part of the sale's total
    // but of no line.
    EXPECT_EQ(lines[0]["net"].get<double>() + lines[1]["net"].get<double>(), 13.05);
    EXPECT_EQ(store->conn().scalar("SELECT TOTAL(total) FROM sales WHERE shift_id = ?", {shift}),
              28.72);
    // Two sales for one bill are no double payment here, because the bill was open again before
    // the second one.
    EXPECT_TRUE(audit_details(DOUBLE_PAYMENT).empty());
}

TEST_F(OrderPayment, MixedTakesTheTypedCardPartAndTheRestInCash) {
    // The cash part is what remains of 14.36, so the 99 sent along must have no effect. Text is
    // trimmed and halves round up as written in decimal: 2.675 gives 2.68 and 1.005 gives 1.01,
    // although the nearest doubles lie slightly below. Cash is then 14.36 − 2.68 = 11.68.
    const std::vector<std::tuple<Record, double, double>> accepted = {
        {5, 5.0, 9.36},       {" 12.5 ", 12.5, 1.86}, {"0.01", 0.01, 14.35},
        {2.675, 2.68, 11.68}, {"14.35", 14.35, 0.01}, {"1.005", 1.01, 13.35},
    };
    for (const auto& [typed, card, cash] : accepted) {
        sql("UPDATE rs_orders SET status = 'open' WHERE id = ?", {oid});
        pay(oid, "Qarışıq", {{"card_part", typed}, {"cash_part", 99}});
        const Record b = row(oid);
        EXPECT_EQ(b["card_part"], card) << typed.dump();
        EXPECT_EQ(b["cash_part"], cash) << typed.dump();
        EXPECT_EQ(sale(b["sale_id"])["card_part"], card) << typed.dump();
        EXPECT_EQ(sale(b["sale_id"])["cash_part"], cash) << typed.dump();
    }
    sql("UPDATE rs_orders SET status = 'open' WHERE id = ?", {oid});
    const Record before = all_rows(*store);
    // Both ends are excluded, since 0 or the full 14.36 would not be a mixed payment. The check
    // follows rounding: 0.004 becomes 0.00 and is refused. Empty text and null fail the range,
    // while a decimal comma, a currency sign, "nan", a boolean and an array are not accepted as
    // numbers.
    const std::vector<std::pair<Record, std::string>> refused = {
        {14.36, CARD_RANGE},
        {0, CARD_RANGE},
        {"", CARD_RANGE},
        {nullptr, CARD_RANGE},
        {-1, CARD_RANGE},
        {"14.37", CARD_RANGE},
        {0.004, CARD_RANGE},
        {"12,5", CARD_NOT_NUMBER},
        {"abc", CARD_NOT_NUMBER},
        {"5 ₼", CARD_NOT_NUMBER},
        {"nan", CARD_NOT_NUMBER},
        {true, CARD_NOT_NUMBER},
        {Record::array({5}), CARD_NOT_NUMBER},
    };
    for (const auto& [typed, message] : refused)
        EXPECT_EQ(refusal([&] {
                      pay(oid, "Qarışıq", {{"card_part", typed}});
                  }),
                  message)
            << typed.dump();
    // One comparison covers the whole list, so a refused payment that left a sale or changed the
    // bill would fail here.
    EXPECT_EQ(all_rows(*store), before);
}

TEST_F(OrderPayment, RefusalsComeInTheirOrderAndWriteNothing) {
    const std::string paid = bill({{"status", "paid"}, {"table_name", "Masa 1"}});
    bill_line(paid);
    const std::string voided = bill();
    bill_line(voided, {{"void", 1}});
    const std::string empty = bill();
    const Record before = all_rows(*store);
    // The wrong method on a missing and on a paid bill shows that the bill is checked before the
    // method. Method names must match exactly, so lower-case "nağd" is refused. A bill whose only
    // line is void counts as empty, like one without lines.
    const std::vector<std::tuple<std::string, Record, std::string>> cases = {
        {"nobill", "Bitcoin", "Hesab tapılmadı"},
        {paid, "Bitcoin", "Bu hesab artıq bağlanıb"},
        {oid, "Bitcoin", "Ödəniş üsulu düzgün deyil"},
        {oid, "nağd", "Ödəniş üsulu düzgün deyil"},
        {oid, 1, "Ödəniş üsulu düzgün deyil"},
        {voided, "Nağd", "Hesab boşdur"},
        {empty, "Kart", "Hesab boşdur"},
    };
    for (const auto& [id, method, message] : cases)
        EXPECT_EQ(refusal([&] { pay(id, method); }), message) << id << " " << method.dump();
    store->close_shift(shift, 50, nullptr);
    // Closing the shift writes rows of its own, so the refusals that follow need a new snapshot.
    // Against the older one just the sales can be compared.
    const Record closed = all_rows(*store);
    // With no shift open, a wrong method still hears of the shift first.
    for (const Record& method : {Record("Nağd"), Record("Bitcoin")})
        EXPECT_EQ(refusal([&] { pay(oid, method); }), NO_SHIFT);
    // An online payment that names the closed shift is refused as well; naming a shift does not
    // stand in for an open one.
    EXPECT_EQ(refusal([&] { pay(oid, "Nağd", {{"shift_id", shift}}); }), NO_SHIFT);
    EXPECT_EQ(all_rows(*store), closed);
    EXPECT_EQ(before["sales"], closed["sales"]);
}

TEST_F(OrderPayment, OnlyStaffWithThePayRightTakeMoneyAndTheCashierIsTheSessions) {
    EXPECT_THROW(pay(oid, "Nağd", {}, aysel), PermissionError);
    // Leyla's id and name without the rest of her staff record are not enough to pay.
    EXPECT_THROW(pay(oid, "Nağd", {}, Record{{"id", leyla["id"]}, {"name", "Leyla"}}),
                 PermissionError);
    Record forged = aysel;  // a waiter who writes a cashier's role into her record
    forged["role"] = "manager";
    EXPECT_THROW(pay(oid, "Nağd", {}, forged), PermissionError);
    EXPECT_EQ(count("sales"), 0);
    EXPECT_EQ(row(oid)["status"], "open");

    // This setting gives waiters the right to pay. The record below carries Kamran's id and name,
    // yet the bill and the sale must name Aysel, whose session it is.
    sql("INSERT OR REPLACE INTO meta (key, value) VALUES ('rs_waiter_pay', '1')");
    Record named = aysel;
    named["name"] = "Kamran";
    named["id"] = kamran["id"];
    pay(oid, "Nağd", {}, named);
    EXPECT_EQ(row(oid)["closed_by"], "Aysel");
    const Record s = sale(row(oid)["sale_id"]);
    EXPECT_EQ(s["cashier"], "Aysel");
    EXPECT_EQ(s["cashier_username"], "rs:" + text_of(aysel["id"]));
}

TEST_F(OrderPayment, TheSameCallTwiceWithOneSaleIdRecordsOneSale) {
    const Record first = pay(oid, "Kart", {{"sale_id", " term-0001 "}, {"given", 20}});
    // The id matches the first call once its blanks are trimmed. The repeat answers with the
    // payment already stored, so the method stays "Kart", but the given amount is taken from the
    // new call.
    const Record again = pay(oid, "Nağd", {{"sale_id", "term-0001"}, {"given", 50}});
    EXPECT_EQ(count("sales"), 1);
    EXPECT_EQ(first["sale_id"], "term-0001");
    EXPECT_EQ(again["status"], "paid");
    EXPECT_EQ(again["payment"], "Kart");
    EXPECT_EQ(again["given"], 50);
    EXPECT_EQ(stock(rice), 9.6);  // the rice of two Plov left once

    // A sale of that id that no bill names leaves the named bill as it stands; with no
    // such bill the answer holds only `given`.
    const std::string other = bill();
    bill_line(other);
    // Sells a Plov outside any bill, to get a sale whose id no bill refers to. Paying with that id
    // must book nothing: the count stays at 2, and the named bill stays open.
    sell(plov, 1);
    const Record lone = store->conn().scalar("SELECT id FROM sales WHERE id <> 'term-0001'");
    const Record named = pay(other, "Nağd", {{"sale_id", lone}, {"given", 5}});
    EXPECT_EQ(named["status"], "open");
    EXPECT_EQ(named["given"], 5);
    EXPECT_EQ(pay("nobill", "Nağd", {{"sale_id", lone}, {"given", 5}}), (Record{{"given", 5}}));
    EXPECT_EQ(count("sales"), 2);
}

TEST_F(OrderPayment, ABillUpdateThatFailsTakesTheSaleBackAndTheRepeatPays) {
    // Stock is read in two ways, from this product record and through the fixture's helper. Both
    // have to return to their former values after the failed payment.
    const double cached = number_of((*store->product_by_id(rice))["stock"]);
    // The trigger makes the change of the bill's status fail, so the sale, its items and the stock
    // moves must be undone along with it. A payment not held together as one unit would leave some
    // of them behind.
    sql("CREATE TRIGGER no_paid BEFORE UPDATE OF status ON rs_orders "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_ANY_THROW(pay(oid, "Nağd", {{"sale_id", "term-0002"}}));
    EXPECT_EQ(count("sales"), 0);
    EXPECT_EQ(count("sale_items"), 0);
    EXPECT_EQ(count("rs_stock_moves"), 0);
    EXPECT_EQ(stock(rice), 10.0);
    EXPECT_EQ(number_of((*store->product_by_id(rice))["stock"]), cached);
    EXPECT_EQ(row(oid)["status"], "open");

    sql("DROP TRIGGER no_paid");
    // The same sale id must work again. Had the failed attempt left its sale behind, this call
    // would be taken for a repeat and the bill would stay open.
    const Record paid = pay(oid, "Nağd", {{"sale_id", "term-0002"}});
    EXPECT_EQ(paid["status"], "paid");
    EXPECT_EQ(paid["sale_id"], "term-0002");
    EXPECT_EQ(count("sales"), 1);
    EXPECT_EQ(stock(rice), 9.6);
    EXPECT_EQ(number_of((*store->product_by_id(rice))["stock"]), 9.6);
}

TEST_F(OrderPayment, AnOfflinePaymentOfABillClosedMeanwhileIsRecordedOnceAndFlagged) {
    // The charge is taken while the bill is still open, as a terminal would hold it when it loses
    // the connection. The payment that closes the bill comes after.
    const Record charged = rs().rs_charge(rs().rs_order(oid));
    paid_elsewhere();
    const Record stored = row(oid);
    const Record offline = {{"sale_id", "term-0003"},
                            {"offline", true},
                            {"charged", charged},
                            {"at", "2025-03-01T12:10:00.250000"},
                            {"given", 15}};
    // The answer describes the offline payment, not the bill's row: card instead of cash, and
    // closed at 12:10:00 instead of 12:30:15. The stored row is compared below and must not have
    // changed.
    const Record shown = pay(oid, "Kart", offline);
    EXPECT_EQ(shown["status"], "paid");
    EXPECT_EQ(shown["sale_id"], "term-0003");
    EXPECT_EQ(shown["payment"], "Kart");
    EXPECT_EQ(shown["card_part"], 14.36);
    EXPECT_EQ(shown["closed_at"], "2025-03-01T12:10:00");
    EXPECT_EQ(shown["given"], 15);
    EXPECT_EQ(row(oid), stored);  // the bill keeps its own payment
    EXPECT_EQ(sale("term-0003")["card_part"], 14.36);
    EXPECT_EQ(sale("term-0003")["shift_id"], shift);
    const std::string text =
        "Masa 3 №7 artıq bağlanmışdı (paid); oflayn alınan 14.36 ₼ satış kimi "
        "yazıldı "
        "(çek "
        "term-0003, Leyla)";
    EXPECT_EQ(audit_details(DOUBLE_PAYMENT), Texts{text});
    // The manager may list clashes, while the cashier who took the money is refused at the end of
    // this block.
    const Records clashes = rs().rs_pay_clashes(kamran);
    ASSERT_EQ(clashes.size(), 1u);
    EXPECT_EQ(clashes[0]["kind"], DOUBLE_PAYMENT);
    EXPECT_EQ(clashes[0]["order_id"], oid);
    EXPECT_EQ(clashes[0]["sale_id"], "term-0003");
    EXPECT_EQ(clashes[0]["details"], text);
    EXPECT_THROW(rs().rs_pay_clashes(leyla), PermissionError);

    // Sent once more from the outbox: the money is in the books once.
    pay(oid, "Kart", offline);
    // Two sales are right here: the one made online and the offline one. The repeat adds no sale,
    // no audit entry and no clash.
    EXPECT_EQ(count("sales"), 2);
    EXPECT_EQ(audit_details(DOUBLE_PAYMENT).size(), 1u);
    EXPECT_EQ(rs().rs_pay_clashes(kamran).size(), 1u);
    EXPECT_DOUBLE_EQ(stock(rice), 9.2);  // both payments took the dishes off stock
}

TEST_F(OrderPayment, AnOfflinePaymentGoesUnderTheShiftOpenNowOrWaitsForOne) {
    const std::string other_till = uid();
    insert_shift(*store, other_till, {{"status", "open"}});
    store->close_shift(shift, 50, nullptr);
    const Record now_open = rs().rs_open_fo_shift(kamran, 0);
    // In turn: a closed shift, an id that does not exist, a shift inserted directly as open, the
    // current front office shift, and none. In these five cases the payment must land under the
    // current one, whatever the terminal named.
    const std::vector<Record> named = {shift, "unknown", other_till, now_open["id"], nullptr};
    for (const Record& given_shift : named) {
        sql("UPDATE rs_orders SET status = 'open' WHERE id = ?", {oid});
        // No sale id is sent, so no pass can be taken for a repeat of the one before.
        pay(oid, "Nağd", {{"offline", true}, {"shift_id", given_shift}});
        EXPECT_EQ(row(oid)["shift_id"], now_open["id"]) << given_shift.dump();
        EXPECT_EQ(sale(row(oid)["sale_id"])["shift_id"], now_open["id"]) << given_shift.dump();
    }

    // With no shift open anywhere the payment is refused, so that the terminal keeps it
    // and sends it again; once a shift is open it is booked.
    store->close_shift(text_of(now_open["id"]), 0, nullptr);
    sql("UPDATE rs_orders SET status = 'open' WHERE id = ?", {oid});
    const Record waiting = {{"offline", true}, {"shift_id", shift}, {"sale_id", "term-0004"}};
    const Record before = all_rows(*store);
    const std::string message = refusal([&] { pay(oid, "Nağd", waiting); });
    // Looks for the text within the message, as the wording for an offline payment need not be
    // identical to the online one.
    EXPECT_NE(message.find("Kassa növbəsi açılmayıb"), std::string::npos) << message;
    EXPECT_EQ(all_rows(*store), before);
    const Record evening = rs().rs_open_fo_shift(leyla, 0);
    // The waiting payment still names the shift closed long before, and it is booked under the
    // newly opened one with its sale id unchanged.
    EXPECT_EQ(pay(oid, "Nağd", waiting)["shift_id"], evening["id"]);
}

TEST_F(OrderPayment, ATerminalsChargeThatDiffersFromTheServersIsAuditedAndStands) {
    const Record server = rs().rs_charge(rs().rs_order(oid));
    ASSERT_EQ(server["total"], 14.36);
    // Amounts are compared after rounding to two decimals: 14.369 becomes 14.37 and differs from
    // 14.36, while 14.364 becomes 14.36 and does not. An empty text marks the cases where no audit
    // entry is expected.
    const std::vector<std::pair<double, std::string>> cases = {
        {14.37, "14.37"}, {14.35, "14.35"}, {14.369, "14.37"}, {14.364, ""}, {14.36, ""}};
    for (const auto& [total, shown] : cases) {
        sql("UPDATE rs_orders SET status = 'open' WHERE id = ?", {oid});
        // Clears the entries of the previous pass, so that the exact list expected below holds one
        // text or none.
        sql("DELETE FROM audit_log");
        Record charged = server;
        charged["total"] = total;
        pay(oid, "Nağd", {{"offline", true}, {"charged", charged}});
        // The bill takes the terminal's rounded total, not the server's, because that is the money
        // already taken.
        EXPECT_EQ(row(oid)["total"], number_of(Record(shown.empty() ? "14.36" : shown)));
        if (shown.empty()) {
            EXPECT_TRUE(audit_details(CHARGE_DIFFERS).empty()) << total;
        } else {
            EXPECT_EQ(
                audit_details(CHARGE_DIFFERS),
                Texts{"Masa 3 №7: oflayn alınan " + shown +
                      " ₼, serverdəki hesab 14.36 ₼ (o arada başqa kompüterdə dəyişib)"})
                << total;
        }
    }
    // Three of the five totals differed. They are still listed although the audit log was emptied
    // before each pass, so clashes do not depend on its rows.
    EXPECT_EQ(rs().rs_pay_clashes(kamran).size(), 3u);
    // An empty charge from the terminal is no payment.
    sql("UPDATE rs_orders SET status = 'open' WHERE id = ?", {oid});
    Record nothing = server;
    nothing["items"] = Record::array();
    EXPECT_EQ(refusal([&] {
                  pay(oid, "Nağd", {{"offline", true}, {"charged", nothing}});
              }),
              "Hesab boşdur");
    // Nor is a charge that is no chargeable part at all.
    Record text_total = server, lines_text = server;
    // The total must be a number and the items a list. Even "14.36" as text, which equals the
    // right amount, is refused, and so is a charge that is no object.
    text_total["total"] = "14.36";
    lines_text["items"] = "Plov";
    const Record before = all_rows(*store);
    for (const Record& broken : {Record(5), Record("charge"), text_total, lines_text})
        EXPECT_EQ(refusal([&] {
                      pay(oid, "Nağd", {{"offline", true}, {"charged", broken}});
                  }),
                  "Oflayn hesabın məlumatı düzgün deyil")
            << broken.dump();
    EXPECT_EQ(all_rows(*store), before);
}

TEST_F(OrderPayment, ATerminalsTimeBecomesTheSaleTimeAndTheBillsClosingToTheSecond) {
    // Without a time from the terminal the current one is used, 12:30:15. Fractions of a second
    // are dropped for the bill's closing but kept in the sale's creation time.
    const std::vector<std::pair<Record, std::string>> cases = {
        {"2025-03-01T13:45:10.123456", "2025-03-01T13:45:10"},
        {"2025-03-01T13:45:11", "2025-03-01T13:45:11"},
        {nullptr, "2025-03-01T12:30:15"}};
    for (const auto& [at, closed_at] : cases) {
        sql("UPDATE rs_orders SET status = 'open' WHERE id = ?", {oid});
        const Record paid = pay(oid, "Nağd", {{"at", at}});
        EXPECT_EQ(paid["closed_at"], closed_at) << at.dump();
        const Record s = sale(paid["sale_id"]);
        if (!at.is_null()) {
            EXPECT_EQ(s["created_at"], at);
        }
        // The first 19 characters reach as far as the seconds, so both times agree up to there in
        // the three cases.
        EXPECT_EQ(text_of(s["created_at"]).substr(0, 19), closed_at);
    }
}

TEST_F(OrderPayment, TheSalesTerminalIsHallAndTableCutToSixtyCharacters) {
    std::string hall_name, table_name;
    for (int i = 0; i < 35; ++i) hall_name += "Ə";
    for (int i = 0; i < 40; ++i) table_name += "ş";
    sql("UPDATE rs_orders SET hall_name = ?, table_name = ? WHERE id = ?",
        {hall_name, table_name, oid});
    const Record paid = pay(oid, "Nağd");
    // The limit counts characters, not bytes: 35 for the hall and 3 for the separator leave 60 −
    // 38 = 22 for the table. In UTF-8 "ş" takes two bytes, hence 22 * 2; a cut by bytes would come
    // out shorter and could split a letter.
    const std::string want = hall_name + " · " + std::string(table_name, 0, 22 * 2);
    EXPECT_EQ(sale(paid["sale_id"])["terminal"], want);
    EXPECT_EQ(sale(paid["sale_id"])["seller"], "Aysel");
}

TEST_F(OrderPayment, DishesLeaveStockThroughTheirRecipes) {
    pay(oid, "Nağd");
    EXPECT_EQ(stock(rice), 9.6);
    EXPECT_EQ(number_of((*store->product_by_id(rice))["stock"]), 9.6);
    const Records m = moves();
    // The bill yields a single move: the rice, at 2 × 0.2 = 0.4 taken off, with the Plov as its
    // source. The dish has no move of its own, and neither does the tea.
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0]["product_id"], rice);
    EXPECT_DOUBLE_EQ(m[0]["delta"].get<double>(), -0.4);
    EXPECT_EQ(m[0]["source_id"], plov);
}

TEST_F(OrderPayment, TerminalsPayByNameWithTheDefaults) {
    const Caller terminal{"kassir1", false};
    add_user(terminal.username, "Kassir");  // the terminal's logged-in user works the front office
    // Goes through the dispatch by operation name, where arguments are matched by their keys.
    // Those left out, such as the given amount, the time and the offline flag, take their
    // defaults; the answer then has null as given. The card part typed as text leaves 14.36 − 4.36
    // = 10.00 in cash.
    const Record paid = call_operation(*store, terminal, "rs_pay", nullptr,
                                       {{"oid", oid},
                                        {"staff", leyla},
                                        {"method", "Qarışıq"},
                                        {"card_part", "4.36"},
                                        {"sale_id", "term-0005"}});
    EXPECT_EQ(paid["status"], "paid");
    EXPECT_EQ(paid["cash_part"], 10.0);
    EXPECT_TRUE(paid["given"].is_null());
    // An ordinary online payment leaves no clash, so the manager gets an empty list rather than
    // null.
    EXPECT_EQ(call_operation(*store, terminal, "rs_pay_clashes", nullptr, {{"staff", kamran}}),
              Record::array());
}

}  // namespace
