/*
 * Exercises a store's reservations from creation through closing to the lists built from them, and
 * checks the stored rows and audit texts as well as the answers. The shared fixture fixes the
 * clock, adds two products and puts shifts in the database, so each test starts from the same
 * moment and moves time on only where dates or ordering matter. Most tests reserve through one
 * helper, close through the store and then read the table by direct SQL, which keeps the check
 * apart from the store's own list code. The last tests add acting users and their own shifts,
 * where a forbidden move throws instead of giving an ordinary refusal.
 */
#include <gtest/gtest.h>

#include "store/clock.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// Base for the tests below and for the rights tests at the end. No acting user is set here, and
// the shifts carry no username, so only the checks on the reservation itself come into play.
class Reservations : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        // The clock is set before anything is written, since creation times and the split between
        // active and expired both come from it. Every later call to at() in a test moves on from
        // this Saturday at 10:00.
        at(2025, 3, 15, 10);
        su = store->add_product(product("Su 0.5L", 1.0));
        cay = store->add_product(product("Çay", 4.5));
        // A and B take money, Z exists but is closed. Tests also pass "Q", which is never
        // inserted, to cover an unknown shift.
        shift("A", "open");
        shift("B", "open");
        shift("Z", "closed");
    }
    static void at(int y, int m, int d, int h, int min = 0) {
        set_fake_now(local_time(y, m, d, h, min, 0));
    }
    // Writes the shift row directly, so a closed shift can exist without being opened and closed
    // through the store first.
    void shift(const std::string& id, const std::string& status) {
        insert_shift(*store, id, {{"opened_at", "2025-03-15T08:00:00"}, {"status", status}});
    }
    // A reservation with the usual arguments; the ones a test cares about are passed.
    std::string reserve(const Record& deposit = 0.0, const Record& method = "Nəğd",
                        const Record& shift_id = nullptr, const std::string& until = "2025-03-20",
                        const std::string& pid = "") {
        // An empty pid stands for su, because a default argument cannot name a non-static member.
        // The quantity is fixed at 2 and the customer id is null. The shift is null by default
        // too, so a test that passes a deposit above zero must also pass an open shift.
        return store->reserve_create(pid.empty() ? su : pid, 2, "Aynur", "", deposit, method, until,
                                     "", nullptr, shift_id, "Kassir Bir", "kassir1");
    }
    Record row(const std::string& id) {
        return store->conn().query_one("SELECT * FROM reservations WHERE id = ?", {id});
    }
    int64_t rows() { return store->conn().scalar("SELECT COUNT(*) FROM reservations"); }
    // Keeps the order of the list, so comparing the result with expected ids checks the sorting as
    // well as the contents.
    Texts ids(const Record& list) {
        Texts out;
        for (const Record& r : list) out.push_back(r["id"]);
        return out;
    }
    std::string su, cay;
};

// Several cases carry more than one bad value, and the message shows which check runs first:
// product, quantity, name, deposit, shift, end day. For example, an unknown product with deposit
// -1 and end day "x" answers only that the product was not found. Swapping two checks in the store
// changes these messages.
TEST_F(Reservations, CreateRefusalsComeInOrderAndWriteNothing) {
    // An archived product must be refused with the same message as an unknown one. The flag is set
    // by SQL behind the store's back, so the products are reloaded before the cases run.
    sql("UPDATE products SET archived = 1 WHERE id = ?", {cay});
    store->reload_products();
    struct Case {
        Record pid, qty, name, deposit, shift_id, until;
        std::string message;
    };
    // Quantities are judged after rounding to three decimals: 0.0004 becomes 0 and is refused as
    // not above zero. An empty quantity counts as zero, while "iki" and "nan" are not numbers at
    // all and get the other message. The end day must be a real calendar day written exactly as
    // YYYY-MM-DD, so 30 February, a one-digit month and an added time all fail.
    const std::vector<Case> cases = {
        {"yoxdur", 1, "Aynur", -1, nullptr, "x", "Mal tapılmadı"},
        {cay, 1, "Aynur", 0, nullptr, "2025-03-20", "Mal tapılmadı"},
        {su, 0.0004, "Aynur", -1, nullptr, "x", "Say 0-dan böyük olmalıdır"},
        {su, "", "Aynur", 0, nullptr, "2025-03-20", "Say 0-dan böyük olmalıdır"},
        {su, -2, "Aynur", 0, nullptr, "2025-03-20", "Say 0-dan böyük olmalıdır"},
        {su, "iki", "Aynur", 0, nullptr, "2025-03-20", "Say rəqəmlə yazılmalıdır"},
        {su, "nan", "Aynur", 0, nullptr, "2025-03-20", "Say rəqəmlə yazılmalıdır"},
        {su, 1, "   ", -1, nullptr, "x", "Müştərinin adını yazın"},
        {su, 1, nullptr, 0, nullptr, "2025-03-20", "Müştərinin adını yazın"},
        {su, 1, "Aynur", -1, "A", "2025-03-20", "Beh mənfi ola bilməz"},
        {su, 1, "Aynur", "on", "A", "2025-03-20", "Məbləğ rəqəmlə yazılmalıdır"},
        {su, 1, "Aynur", "inf", "A", "2025-03-20", "Məbləğ rəqəmlə yazılmalıdır"},
        {su, 1, "Aynur", 5, nullptr, "x", "Beh almaq üçün növbə açıq olmalıdır"},
        {su, 1, "Aynur", 5, "Z", "2025-03-20", "Beh almaq üçün növbə açıq olmalıdır"},
        {su, 1, "Aynur", 5, "Q", "2025-03-20", "Beh almaq üçün növbə açıq olmalıdır"},
        {su, 1, "Aynur", 5, "A", "2025-02-30", "Bronun bitmə tarixi səhvdir"},
        {su, 1, "Aynur", 5, "A", "30.01.2025", "Bronun bitmə tarixi səhvdir"},
        {su, 1, "Aynur", 5, "A", "", "Bronun bitmə tarixi səhvdir"},
        {su, 1, "Aynur", 5, "A", "2025-3-20", "Bronun bitmə tarixi səhvdir"},
        {su, 1, "Aynur", 5, "A", "2025-03-20T10:00", "Bronun bitmə tarixi səhvdir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pid.dump() + " " + c.qty.dump() + " " + c.deposit.dump() + " " +
                     c.until.dump());
        EXPECT_EQ(refusal([&] {
                      store->reserve_create(c.pid, c.qty, c.name, "", c.deposit, "Nəğd", c.until,
                                            "", nullptr, c.shift_id, "", "");
                  }),
                  c.message);
    }
    // Counted once after all the cases: a single row or audit entry left behind by any refusal
    // fails the test.
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(audit_details("Bron").empty());
}

// Each argument is passed in an untidy form, numbers as text and names with spare spaces, to pin
// down what is cleaned before the row is written.
TEST_F(Reservations, CreateStoresTheCleanedValuesAndAuditsThem) {
    const std::string id = store->reserve_create(
        su, "1.23456", "  Aynur   Məmmədova ", " 050 123 45 67 ", "12.345", "Kart", "2025-03-01",
        "  qırmızı qapaq ", "c1", "A", "Kassir Bir", "kassir1");
    EXPECT_EQ(id.size(), 12u);
    const Record r = row(id);
    EXPECT_EQ(r["created_at"], "2025-03-15T10:00:00");
    EXPECT_EQ(r["product_id"], su);
    EXPECT_EQ(r["product_name"], "Su 0.5L");
    // Quantities keep three decimals, so 1.23456 is stored as 1.235, whereas money keeps two.
    EXPECT_EQ(r["qty"], 1.235);
    EXPECT_EQ(r["customer_id"], "c1");
    EXPECT_EQ(r["customer_name"], "Aynur Məmmədova");
    EXPECT_EQ(r["phone"], "050 123 45 67");
    EXPECT_EQ(r["deposit"], 12.35);  // 12.345 is held just above the tie
    EXPECT_EQ(r["deposit_method"], "Kart");
    EXPECT_EQ(r["shift_id"], "A");
    EXPECT_EQ(r["until"], "2025-03-01");  // a past end day is taken
    EXPECT_EQ(r["note"], "qırmızı qapaq");
    EXPECT_EQ(r["status"], "active");
    EXPECT_EQ(r["returned"], 0.0);
    EXPECT_EQ(r["user"], "Kassir Bir");
    EXPECT_EQ(r["username"], "kassir1");
    // The audit text is built from the cleaned values, not from the arguments: it shows 1.235 and
    // the name with single spaces.
    EXPECT_EQ(
        audit_details("Bron"),
        Texts{
            "Su 0.5L × 1.235 • Aynur Məmmədova • beh 12.35 ₼ • 2025-03-01-ə qədər"});
}

TEST_F(Reservations, NoDepositNeedsNoShiftAndRecordsNone) {
    // The deposit of 0.004 rounds to 0.00, so it counts as no deposit. Shift A is passed and open,
    // yet the row must not name it, or the reservation would be tied to a drawer that received
    // nothing.
    const std::string tiny = reserve(0.004, "kart", "A");
    const Record r = row(tiny);
    EXPECT_EQ(r["deposit"], 0.0);
    EXPECT_TRUE(r["shift_id"].is_null());
    EXPECT_EQ(r["deposit_method"], "Nəğd");  // only "Kart" exactly is card
    // A null deposit is accepted as zero, and a null customer id stays null in the row.
    EXPECT_TRUE(row(reserve(nullptr))["customer_id"].is_null());
    EXPECT_EQ(audit_details("Bron")[0],
              "Su 0.5L × 2 • Aynur • beh 0.00 ₼ • 2025-03-20-ə qədər");
}

TEST_F(Reservations, CloseRefusalsWriteNothing) {
    const std::string paid = reserve(10, "Nəğd", "A");
    const std::string free = reserve();
    const std::string closed = reserve();
    // Closed before the cases start. This is the one successful close in the test and accounts for
    // the single audit entry expected at the end.
    store->reserve_close(closed, "kept");
    struct Case {
        std::string rid;
        Record action, shift_id, returned;
        std::string message;
    };
    // The order of checks shows here too: an unknown id first, then a reservation already closed,
    // even when the action is also wrong, then the action. Actions are matched exactly, so "Sold"
    // is refused. Only a sale may hand part of the deposit back: with 10 paid, 10.01 is too much,
    // and any amount with "kept" is refused. A reservation without a deposit cannot return even
    // 0.01.
    const std::vector<Case> cases = {
        {"yoxdur", "sold", "A", 0, "Bron tapılmadı"},
        {closed, "yanlış", "A", 0, "Bu bron artıq bağlanıb"},
        {closed, "kept", nullptr, 0, "Bu bron artıq bağlanıb"},
        {paid, "expired", "A", 0, "Səhv əməliyyat"},
        {paid, "Sold", "A", 0, "Səhv əməliyyat"},
        {paid, "", "A", 0, "Səhv əməliyyat"},
        {paid, "refunded", nullptr, 0, "Behi qaytarmaq üçün növbə açıq olmalıdır"},
        {paid, "refunded", "Z", 0, "Behi qaytarmaq üçün növbə açıq olmalıdır"},
        {paid, "refunded", "Q", 0, "Behi qaytarmaq üçün növbə açıq olmalıdır"},
        // Cash handed back at a sale comes out of an open drawer, and never more than
        // the deposit that went in.
        {paid, "sold", "A", 10.01, "Qaytarılan məbləğ səhvdir"},
        {paid, "sold", "A", -1, "Qaytarılan məbləğ səhvdir"},
        {paid, "sold", nullptr, 3, "Behi qaytarmaq üçün növbə açıq olmalıdır"},
        {paid, "sold", "Z", 3, "Behi qaytarmaq üçün növbə açıq olmalıdır"},
        {paid, "kept", "A", 3, "Qaytarılan məbləğ səhvdir"},
        {free, "sold", "A", 0.01, "Qaytarılan məbləğ səhvdir"},
        {paid, "sold", "A", "bir", "Məbləğ rəqəmlə yazılmalıdır"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rid + " " + c.action.dump() + " " + c.returned.dump());
        EXPECT_EQ(refusal([&] {
                      store->reserve_close(c.rid, c.action, c.shift_id, "sale-1", "Kassir Bir",
                                           "kassir1", c.returned);
                  }),
                  c.message);
    }
    EXPECT_EQ(row(paid)["status"], "active");
    EXPECT_EQ(row(free)["status"], "active");
    EXPECT_EQ(audit_details("Bron bağlandı").size(), 1u);
}

TEST_F(Reservations, ClosingRecordsTheOutcomeOnce) {
    const std::string sold = reserve(5, "Nəğd", "A");
    const std::string sold2 = reserve(5, "Nəğd", "A");
    const std::string free = reserve();
    const std::string kept = reserve(3, "Kart", "A");
    // Moves to the next day so that the closing time can be told apart from the creation time, and
    // closes in shift B what was taken in shift A.
    at(2025, 3, 16, 9, 30);
    // The returned amount is rounded to two decimals and may come as a number or as text: 2.344 is
    // stored as 2.34 and "2.346" as 2.35. It is kept beside the deposit, which stays 5.00 in the
    // audit text.
    EXPECT_EQ(store->reserve_close(sold, "sold", "B", "sale-1", "Vüqar", "vuqar", 2.344), true);
    store->reserve_close(sold2, "sold", "B", "sale-2", "Vüqar", "vuqar", "2.346");
    store->reserve_close(free, "refunded");  // no deposit, no shift needed
    // Keeping the deposit pays nothing out of a drawer, so no shift is needed and close_shift_id
    // stays null.
    store->reserve_close(kept, "kept", nullptr, nullptr, "Vüqar");

    Record r = row(sold);
    EXPECT_EQ(r["status"], "sold");
    EXPECT_EQ(r["closed_at"], "2025-03-16T09:30:00");
    EXPECT_EQ(r["closed_by"], "Vüqar");
    EXPECT_EQ(r["close_shift_id"], "B");
    EXPECT_EQ(r["sale_id"], "sale-1");
    EXPECT_EQ(r["returned"], 2.34);
    EXPECT_EQ(row(sold2)["returned"], 2.35);
    EXPECT_EQ(row(free)["returned"], 0.0);
    EXPECT_EQ(row(free)["status"], "refunded");
    EXPECT_TRUE(row(kept)["close_shift_id"].is_null());
    EXPECT_TRUE(row(kept)["sale_id"].is_null());
    EXPECT_EQ(audit_details("Bron bağlandı"),
              (Texts{"Su 0.5L • Aynur • satıldı • beh 5.00 ₼",
                     "Su 0.5L • Aynur • satıldı • beh 5.00 ₼",
                     "Su 0.5L • Aynur • ləğv edildi, beh qaytarıldı • beh 0.00 ₼",
                     "Su 0.5L • Aynur • beh mağazada qaldı • beh 3.00 ₼"}));

    // A replayed close moves nothing the second time.
    EXPECT_EQ(refusal([&] { store->reserve_close(sold, "sold", "B", "sale-1", "", "", 2.344); }),
              "Bu bron artıq bağlanıb");
    // Compares the whole row with the copy read before the replay. The replay passes an empty user
    // name, so a second write would show up in closed_by.
    EXPECT_EQ(row(sold), r);
    EXPECT_EQ(audit_details("Bron bağlandı").size(), 4u);
}

// The drawer's deposit figures, read from the rows the way the shift summary reads them.
TEST_F(Reservations, DepositMoneyBalancesWithTheShiftsThatMovedIt) {
    // Shift A takes 10 and 5 in cash and 20 by card, and B takes 7.5 in cash. All three of A's
    // reservations are then closed in B, so money comes into one shift and leaves from another.
    const std::string cash = reserve(10, "Nəğd", "A");
    const std::string card = reserve(20, "Kart", "A");
    const std::string keep = reserve(5, "Nəğd", "A");
    reserve(7.5, "Nəğd", "B");
    store->reserve_close(card, "refunded", "B");
    store->reserve_close(cash, "sold", "B", "sale-1", "", "", 2);
    store->reserve_close(keep, "kept", "B");

    // COALESCE in the queries turns the NULL that SUM gives over no rows into 0, so a shift
    // without movements still yields a number.
    auto figure = [&](const std::string& sql, const std::string& shift_id) {
        return number_of(store->conn().scalar(sql, {shift_id}));
    };
    const std::string in_cash =
        "SELECT COALESCE(SUM(deposit), 0) FROM reservations WHERE shift_id = ? AND deposit > 0 "
        "AND deposit_method <> 'Kart'";
    const std::string in_card =
        "SELECT COALESCE(SUM(deposit), 0) FROM reservations WHERE shift_id = ? AND deposit > 0 "
        "AND deposit_method = 'Kart'";
    const std::string in_count =
        "SELECT COUNT(*) FROM reservations WHERE shift_id = ? AND deposit > 0";
    // Money going out is looked up by close_shift_id, money coming in by shift_id. A refund hands
    // back the whole deposit and is summed from deposit, while a sale hands back only what is in
    // returned.
    const std::string out_card =
        "SELECT COALESCE(SUM(deposit), 0) FROM reservations WHERE close_shift_id = ? "
        "AND status = 'refunded' AND deposit_method = 'Kart'";
    const std::string out_cash =
        "SELECT COALESCE(SUM(deposit), 0) FROM reservations WHERE close_shift_id = ? "
        "AND status = 'refunded' AND deposit_method <> 'Kart'";
    const std::string returned =
        "SELECT COALESCE(SUM(returned), 0) FROM reservations WHERE close_shift_id = ? "
        "AND status = 'sold'";
    // 10 + 5 in cash. Later closing does not reduce this, because the sum looks at where the
    // deposit was taken and not at the status.
    EXPECT_EQ(figure(in_cash, "A"), 15.0);
    EXPECT_EQ(figure(in_card, "A"), 20.0);
    EXPECT_EQ(figure(in_count, "A"), 3.0);
    EXPECT_EQ(figure(in_cash, "B"), 7.5);
    EXPECT_EQ(figure(out_card, "B"), 20.0);
    // Zero although two cash deposits were closed in B: one was sold with 2 handed back, which the
    // next figure counts, and the other was kept.
    EXPECT_EQ(figure(out_cash, "B"), 0.0);
    EXPECT_EQ(figure(returned, "B"), 2.0);
    EXPECT_EQ(figure(out_card, "A") + figure(returned, "A"), 0.0);
}

TEST_F(Reservations, ListsSplitActiveExpiredAndClosedByTheEndDay) {
    // Each reservation is made an hour after the one before, so creation times differ and the
    // expected order is unambiguous. The end days fall on both sides of 15 March.
    const std::string ends_today = reserve(0.0, "Nəğd", nullptr, "2025-03-15");
    at(2025, 3, 15, 11);
    const std::string ended = reserve(0.0, "Nəğd", nullptr, "2025-03-14");
    at(2025, 3, 15, 12);
    const std::string sold = reserve(0.0, "Nəğd", nullptr, "2025-03-10");
    store->reserve_close(sold, "sold", nullptr, "s1");
    at(2025, 3, 15, 13);
    const std::string kept = reserve();
    store->reserve_close(kept, "kept");
    at(2025, 3, 15, 14);
    const std::string other = reserve(0.0, "Nəğd", nullptr, "2025-03-30", cay);

    const Record active = store->reservations("active");
    // The end day itself still counts as active; a reservation expires only when the day after
    // begins. Lists run from newest to oldest.
    EXPECT_EQ(ids(active), (Texts{other, ends_today}));
    EXPECT_EQ(active[1]["expired"], false);
    const Record expired = store->reservations("expired");
    EXPECT_EQ(ids(expired), Texts{ended});
    EXPECT_EQ(expired[0]["expired"], true);
    const Record closed = store->reservations("closed");
    EXPECT_EQ(ids(closed), (Texts{kept, sold}));
    // The sold one ended on 10 March, before today, but a closed reservation is never marked
    // expired.
    for (const Record& r : closed) EXPECT_EQ(r["expired"], false);
    EXPECT_EQ(ids(store->reservations()), (Texts{other, kept, sold, ended, ends_today}));
    // An unknown filter word gives the full list, the same as no filter, and an empty product id
    // means any product.
    EXPECT_EQ(ids(store->reservations("hepsi")), ids(store->reservations()));
    EXPECT_EQ(ids(store->reservations("active", su)), Texts{ends_today});
    EXPECT_EQ(ids(store->reservations("active", "")), ids(active));
    EXPECT_TRUE(store->reservations(nullptr, "yoxdur").empty());

    // Nothing is written between the two checks. Moving the clock past midnight is enough to shift
    // ends_today into the expired list, so expiry is worked out when the list is read.
    at(2025, 3, 16, 9);
    EXPECT_EQ(ids(store->reservations("active")), Texts{other});
    EXPECT_EQ(ids(store->reservations("expired")), (Texts{ended, ends_today}));
}

TEST_F(Reservations, ListReadsOnlyTheNewestThousandRows) {
    std::vector<Params> batch;
    // Gives each row its own minute, rising with i, using hours 00 to 09 and 600 rows a day. Row
    // 599 gets 2025-03-01T09:59:00, row 600 gets 2025-03-02T00:00:00 and row 1000 gets
    // 2025-03-02T06:40:00. Row 0 is therefore the oldest, and the only one whose end day has
    // passed.
    for (int i = 0; i < 1001; ++i) {
        char at_text[32];
        std::snprintf(at_text, sizeof at_text, "2025-03-%02dT%02d:%02d:00", 1 + i / 600,
                      (i / 60) % 10, i % 60);
        batch.push_back(
            {"r" + std::to_string(i), at_text, su, i == 0 ? "2025-03-01" : "2025-03-30"});
    }
    store->conn().transaction([&] {
        store->conn().run_many(
            "INSERT INTO reservations(id, created_at, product_id, until) VALUES (?, ?, ?, ?)",
            batch);
    });
    EXPECT_EQ(store->reservations().size(), 1000u);
    // All thousand rows read are active, since the one left out is the expired row 0. The limit is
    // applied before the split by state, not after it.
    EXPECT_EQ(store->reservations("active").size(), 1000u);
    // The oldest row is expired, but it is beyond the newest thousand.
    EXPECT_TRUE(store->reservations("expired").empty());
}

TEST_F(Reservations, ReservedMapGroupsHeldGoodsOldestFirst) {
    const std::string ten = reserve(0.0, "Nəğd", nullptr, "2025-03-15");
    at(2025, 3, 15, 10, 30);
    const std::string tea = reserve(0.0, "Nəğd", nullptr, "2025-03-20", cay);
    at(2025, 3, 15, 11);
    const std::string eleven = reserve();
    // This one and the next must stay out of the map: one has passed its end day, the other is
    // closed.
    reserve(0.0, "Nəğd", nullptr, "2025-03-14");  // already ended
    store->reserve_close(reserve(), "kept");

    // The product goes out of the catalogue; its reservations stay, with the stored name.
    sql("UPDATE products SET archived = 1 WHERE id = ?", {su});
    store->reload_products();

    const Record map = store->reserved_map();
    ASSERT_EQ(map.size(), 2u);
    // Product su comes first because its oldest reservation, from 10:00, precedes the tea from
    // 10:30.
    EXPECT_EQ(map.items().begin().key(), su);
    EXPECT_EQ(ids(map[su]), (Texts{ten, eleven}));
    EXPECT_EQ(map[su][0]["product_name"], "Su 0.5L");
    EXPECT_EQ(ids(map[cay]), Texts{tea});
    // The same two reservations in the opposite order: the map runs oldest first, the list newest
    // first.
    EXPECT_EQ(ids(store->reservations("active", su)), (Texts{eleven, ten}));
    EXPECT_EQ(refusal([&] { reserve(); }), "Mal tapılmadı");

    // A day later the reservation that ended on the 15th no longer holds goods, and the one
    // running to the 20th remains.
    at(2025, 3, 16, 9);
    EXPECT_EQ(ids(store->reserved_map()[su]), Texts{eleven});
}

}  // namespace

namespace {

// Who may move a deposit: into or out of the acting user's own open shift only, and leaving
// it with the shop is an administrator's decision.
class ReservationRights : public Reservations {
  protected:
    // A null answer from add_user means the user was added. Shift K belongs to kassa and O to
    // boss, and both are open, so a refusal in these tests can only come from who owns the shift.
    void SetUp() override {
        Reservations::SetUp();
        ASSERT_TRUE(store->add_user("boss", "pass11", "Admin", "Aysel Quliyeva").is_null());
        ASSERT_TRUE(store->add_user("kassa", "pass11", "Kassir", "Leyla Məmmədova").is_null());
        insert_shift(*store, "K", {{"opened_at", "2025-03-15T08:00:00"}, {"status", "open"}, {"username", "kassa"}});
        insert_shift(*store, "O", {{"opened_at", "2025-03-15T08:00:00"}, {"status", "open"}, {"username", "boss"}});
    }
};

TEST_F(ReservationRights, ADepositGoesOnlyIntoTheUsersOwnShift) {
    store->set_actor("kassa", "Leyla Məmmədova");
    EXPECT_THROW(reserve(5.0, "Nəğd", "O"), PermissionError);
    EXPECT_EQ(rows(), 0);
    const std::string id = reserve(5.0, "Nəğd", "K");
    EXPECT_EQ(row(id)["shift_id"], "K");
    // The refund comes out of the closing user's own shift as well.
    store->set_actor("boss", "Aysel Quliyeva");
    // Being an administrator does not help here: boss may not pay out of the cashier's shift K,
    // only out of O.
    EXPECT_THROW(store->reserve_close(id, "refunded", "K"), PermissionError);
    EXPECT_EQ(row(id)["status"], "active");
    store->reserve_close(id, "refunded", "O");
    EXPECT_EQ(row(id)["close_shift_id"], "O");
}

TEST_F(ReservationRights, OnlyAnAdministratorKeepsTheDeposit) {
    store->set_actor("kassa", "Leyla Məmmədova");
    const std::string id = reserve(5.0, "Nəğd", "K");
    // No shift is involved in keeping a deposit, so the refusal rests on the cashier's role alone.
    EXPECT_THROW(store->reserve_close(id, "kept"), PermissionError);
    EXPECT_EQ(row(id)["status"], "active");
    store->set_actor("boss", "Aysel Quliyeva");
    store->reserve_close(id, "kept");
    EXPECT_EQ(row(id)["status"], "kept");
    EXPECT_EQ(row(id)["closed_by"], "Aysel Quliyeva") << "the acting user, not the name passed";
}

}  // namespace
