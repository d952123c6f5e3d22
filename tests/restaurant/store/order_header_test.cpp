/*
 * Checks the calls that change a bill's header (guests, note, discount, printed mark) and the one
 * that closes an empty bill. Each test starts from one open bill and a cashier, makes calls
 * through rs() and then reads the rs_orders columns directly, so what was stored is checked apart
 * from what the call reported. Refusals are compared by their text, or by exception type where the
 * right to act is at stake. Aliases, closed bills and terminal locks are set up beforehand to show
 * which bill a call reaches.
 */
#include <gtest/gtest.h>

#include "store/errors.h"
#include "tests/restaurant/store/order_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class OrderHeader : public OrderTest {
  protected:
    // The base set-up comes first because staff and bill need its store. Table name and number are
    // given because the audit texts quote them as "Masa 3 №12".
    void SetUp() override {
        OrderTest::SetUp();
        cashier = staff("Leyla", "cashier");
        oid = bill({{"table_name", "Masa 3"}, {"number", 12}});
    }
    Record field(const std::string& id, const std::string& column) {
        return store->conn().scalar("SELECT " + column + " FROM rs_orders WHERE id = ?", {id});
    }
    // The refusal text of `call`, or "" when it went through.
    template <class Fn>
    std::string refusal(Fn call) {
        // Any standard exception is caught and its type is lost, so a call that wrongly goes
        // through shows up as "" against the expected text.
        try {
            call();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    // The arguments after the id are guests, note, discount, printed mark, the time of a
    // terminal's queued change, and who acts. A null field means "not given" and leaves its column
    // alone.
    void set_guests(const Record& guests) {
        rs().rs_set_order(oid, guests, nullptr, nullptr, nullptr, nullptr, cashier);
    }
    void set_discount(const Record& pct, const Record& who) {
        rs().rs_set_order(oid, nullptr, nullptr, pct, nullptr, nullptr, who);
    }

    Record cashier;
    std::string oid;
};

// The time argument makes the difference: with it, a change to a closed bill is dropped without an
// error; without it, the same change is refused. The id 'gone' leads through its alias to a voided
// bill, so it is reported as closed, not as unknown.
TEST_F(OrderHeader, AChangeNeedsAnOpenBillUnlessATerminalSendsItLate) {
    const std::string paid = bill({{"status", "paid"}, {"guests", 3}});
    const std::string merged = bill({{"status", "void"}});
    sql("INSERT INTO rs_order_alias (src, dst) VALUES ('gone', ?)", {merged});
    EXPECT_EQ(refusal([&] {
                  rs().rs_set_order("missing", nullptr, nullptr, nullptr, nullptr, nullptr,
                                    cashier);
              }),
              "Hesab tapılmadı");
    EXPECT_EQ(
        refusal([&] { rs().rs_set_order(paid, 5, nullptr, nullptr, nullptr, nullptr, cashier); }),
        "Bu hesab artıq bağlanıb");
    EXPECT_EQ(
        refusal([&] { rs().rs_set_order("gone", 5, nullptr, nullptr, nullptr, nullptr, cashier); }),
        "Bu hesab artıq bağlanıb");
    rs().rs_set_order(oid, nullptr, nullptr, nullptr, nullptr, nullptr,
                      cashier);  // nothing given: nothing changes
    EXPECT_EQ(field(oid, "guests"), 1);

    // A terminal's queued change to a bill closed meanwhile is dropped quietly.
    for (const std::string& id : {paid, std::string("gone")})
        rs().rs_set_order(id, 5, "yeni", nullptr, true, "2025-03-01T12:10:00", cashier);
    EXPECT_EQ(field(paid, "guests"), 3);
    EXPECT_EQ(field(paid, "bill_printed"), 0);
}

// A number with a fraction is cut, 2.7 to 2, but the text "2.5" is refused as not whole. The text
// "0" does read as a number and so fails on the range instead, with the other message.
TEST_F(OrderHeader, GuestsAreAWholeNumberFromOneToFiveHundred) {
    const std::vector<std::pair<Record, int64_t>> stored = {
        {1, 1}, {500, 500}, {2.7, 2}, {" 7 ", 7}};
    for (const auto& [given, kept] : stored) {
        set_guests(given);
        EXPECT_EQ(field(oid, "guests"), kept) << given.dump();
    }
    for (const Record& bad : {Record(0), Record(-1), Record(501), Record("0")})
        EXPECT_EQ(refusal([&] { set_guests(bad); }), "Qonaq sayı düzgün deyil") << bad.dump();
    for (const Record& bad : {Record("2.5"), Record("iki"), Record(""), Record(true)})
        EXPECT_EQ(refusal([&] { set_guests(bad); }), "Qonaq sayı tam ədəd olmalıdır") << bad.dump();
    // The last accepted value, 7, has outlived all eight refusals.
    EXPECT_EQ(field(oid, "guests"), 7);
}

TEST_F(OrderHeader, NotesAreTrimmedAndCutAndThePrintedMarkIsOneOrZero) {
    std::string long_note;
    for (int i = 0; i < 250; ++i) long_note += "ş";
    // Trimming has to come before the cut: if the two leading spaces were counted among the 200
    // characters, only 198 letters would be left.
    rs().rs_set_order(oid, nullptr, "  " + long_note + "\n", nullptr, nullptr, nullptr, cashier);
    EXPECT_EQ(text_of(field(oid, "note")), long_note.substr(0, 400));  // 200 letters, 2 bytes each
    // An empty text clears the note, whereas null would have kept it.
    rs().rs_set_order(oid, nullptr, "", nullptr, nullptr, nullptr, cashier);
    EXPECT_EQ(field(oid, "note"), "");

    for (const auto& [given, kept] :
         std::vector<std::pair<Record, int>>{{true, 1}, {false, 0}, {1, 1}}) {
        rs().rs_set_order(oid, nullptr, nullptr, nullptr, given, nullptr, cashier);
        EXPECT_EQ(field(oid, "bill_printed"), kept) << given.dump();
    }
}

TEST_F(OrderHeader, DiscountsAreReadRoundedAndBounded) {
    // A decimal comma is read and an empty text means 0. 12.125 lies exactly halfway and goes to
    // the even 12.12. Rounding comes before the bounds: "100.004" becomes 100 and is accepted,
    // "100.006" becomes 100.01 and is refused below.
    const std::vector<std::pair<Record, double>> stored = {{"12,5", 12.5},  {"", 0.0},
                                                           {12.125, 12.12}, {"100.004", 100.0},
                                                           {33.333, 33.33}, {"0", 0.0}};
    for (const auto& [given, kept] : stored) {
        set_discount(given, cashier);
        EXPECT_EQ(field(oid, "discount_pct"), kept) << given.dump();
    }
    for (const Record& bad : {Record("abc"), Record("10%")})
        EXPECT_EQ(refusal([&] { set_discount(bad, cashier); }), "Endirim rəqəm olmalıdır");
    for (const Record& bad : {Record("100.006"), Record(-1)})
        EXPECT_EQ(refusal([&] { set_discount(bad, cashier); }),
                  "Endirim 0 ilə 100% arasında olmalıdır");
    // The open bill's totals follow the new percent at the next read.
    bill_line(oid, {{"price", 10.0}, {"qty", 2}});
    set_discount(10, cashier);
    // Two at 10 make 20, less 10% is 18.
    EXPECT_DOUBLE_EQ(number_of(rs().rs_order(oid)["total"]), 18.0);
}

TEST_F(OrderHeader, OnlyStaffWithTheDiscountRightChangeItAndEachChangeIsAudited) {
    const Record waiter = staff("Aysel", "waiter");
    // The rewritten role must not help: the right is decided by what the store knows of this
    // person, not by the record passed in.
    Record forged = waiter;  // a waiter's session with the role rewritten
    forged["role"] = "manager";
    EXPECT_THROW(set_discount(10, nullptr), PermissionError);
    for (const Record& who : {waiter, forged}) EXPECT_THROW(set_discount(10, who), PermissionError);
    EXPECT_EQ(field(oid, "discount_pct"), 0.0);

    set_discount(10, cashier);
    // "10,0" reads as 10, which is already stored, so even another person's call adds no audit
    // row.
    set_discount("10,0", staff("Kamran", "manager"));  // the same percent: no second row
    set_discount(12.5, cashier);
    EXPECT_EQ(audit_details("Front office: endirim"),
              (Texts{"Masa 3 №12: 10%", "Masa 3 №12: 12.5%"}));
}

TEST_F(OrderHeader, ARefusedFieldLeavesEveryFieldOfTheCallUnstored) {
    EXPECT_EQ(refusal([&] { rs().rs_set_order(oid, 0, "qeyd", 10, true, nullptr, cashier); }),
              "Qonaq sayı düzgün deyil");
    // Here the bad field comes after a valid guest count and note, so storing fields one by one as
    // they are read would leave 4 and "qeyd" behind.
    EXPECT_EQ(refusal([&] { rs().rs_set_order(oid, 4, "qeyd", "x", true, nullptr, cashier); }),
              "Endirim rəqəm olmalıdır");
    EXPECT_EQ(field(oid, "guests"), 1);
    EXPECT_EQ(field(oid, "note"), "");
    EXPECT_EQ(field(oid, "discount_pct"), 0.0);
    EXPECT_EQ(field(oid, "bill_printed"), 0);
    EXPECT_TRUE(audit_details("Front office: endirim").empty());
}

TEST_F(OrderHeader, AMergedAwayIdChangesTheBillItWentInto) {
    // No bill has the id 'old', so the change can only arrive through the alias.
    sql("INSERT INTO rs_order_alias (src, dst) VALUES ('old', ?)", {oid});
    rs().rs_set_order("old", 4, "pəncərə yanı", nullptr, nullptr, nullptr, cashier);
    EXPECT_EQ(field(oid, "guests"), 4);
    EXPECT_EQ(field(oid, "note"), "pəncərə yanı");
}

// What the bill holds decides: a live line refuses the closing, only voided lines turn the bill
// void and keep it with its lines, and no lines at all delete the row.
TEST_F(OrderHeader, ClosingAnEmptyBillVoidsItOrLeavesNoTrace) {
    const Record waiter = staff("Aysel", "waiter");
    Record forged = waiter;
    forged["name"] = "Kamran";
    const std::string voided = bill({{"table_name", "Masa 4"}});
    bill_line(voided, {{"void", 1}, {"void_reason", "səhv"}});
    const std::string unused = bill();
    const std::string live = bill();
    bill_line(live);
    bill_line(live, {{"void", 1}});

    EXPECT_EQ(refusal([&] { rs().rs_close_empty(live, waiter); }), "Hesabda məhsul var");
    EXPECT_EQ(field(live, "status"), "open");
    sql("INSERT INTO rs_order_alias (src, dst) VALUES ('into-live', ?)", {live});
    // The lines are looked for on the bill the alias leads to, not under the id given.
    EXPECT_EQ(refusal([&] { rs().rs_close_empty("into-live", waiter); }), "Hesabda məhsul var");
    EXPECT_THROW(rs().rs_close_empty(voided, nullptr), PermissionError);

    // Nothing catches an exception here, so a bill already void, already deleted or never known
    // must pass quietly in both rounds.
    for (int round = 0; round < 2; ++round) {  // the second round is a terminal's repeat
        rs().rs_close_empty(voided, forged);
        rs().rs_close_empty(unused, waiter);
        rs().rs_close_empty("missing", waiter);
    }
    EXPECT_EQ(field(voided, "status"), "void");
    EXPECT_EQ(field(voided, "closed_by"), "Aysel");  // the session's name, not the one written
    EXPECT_EQ(field(voided, "closed_at"), "2025-03-01T12:30:15");
    EXPECT_EQ(count("rs_order_items WHERE order_id = ?", {voided}), 1);
    EXPECT_EQ(count("rs_orders WHERE id = ?", {unused}), 0);
}

TEST_F(OrderHeader, ATerminalWithoutTheLockIsRefusedUntilAManagerTakesTheBill) {
    Record aysel = staff("Aysel", "waiter");
    aysel["term"] = "T";
    Record kamran = staff("Kamran", "manager");
    kamran["term"] = "M";
    const std::string empty = bill();
    // The label given with the lock is what another terminal is shown in its refusal.
    for (const std::string& id : {oid, empty}) rs().rs_lock_order(id, "T", "Aysel · Kassa");
    rs().rs_set_order(oid, 2, nullptr, nullptr, nullptr, nullptr, aysel);  // the holder writes

    const std::string busy = "Bu hesab hazırda başqa terminalda açıqdır: Aysel · Kassa";
    // Being a manager is not enough while terminal T holds the lock. Only the beginning of the
    // message is compared, as more text may follow the holder's label.
    EXPECT_EQ(refusal([&] {
                  rs().rs_set_order(oid, 5, nullptr, nullptr, nullptr, nullptr, kamran);
              }).rfind(busy, 0),
              0u);
    EXPECT_EQ(refusal([&] { rs().rs_close_empty(empty, kamran); }).rfind(busy, 0), 0u);
    EXPECT_EQ(field(oid, "guests"), 2);
    EXPECT_EQ(count("rs_orders WHERE id = ?", {empty}), 1);

    // With the take-over flag and a manager the lock passes from T to M. From then on the former
    // holder is the one refused.
    for (const std::string& id : {oid, empty}) rs().rs_lock_order(id, "M", "Kamran", true, kamran);
    rs().rs_set_order(oid, 5, nullptr, nullptr, nullptr, nullptr, kamran);
    rs().rs_close_empty(empty, kamran);
    EXPECT_EQ(field(oid, "guests"), 5);
    EXPECT_EQ(count("rs_orders WHERE id = ?", {empty}), 0);
    EXPECT_THROW(rs().rs_set_order(oid, 3, nullptr, nullptr, nullptr, nullptr, aysel),
                 ValidationError);
}

}  // namespace
