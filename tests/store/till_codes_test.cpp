// Till codes, the Admin card and the locks after wrong codes.
#include <gtest/gtest.h>

#include "store/clock.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan {
namespace {

using varokan::testing::refusal_or;

// Shared ground for both groups of tests: a store opened at a fixed local time of 09:00 on 1 May
// 2024, with short ways to read the audit log and the meta values and to move the clock.
class TillCodesTest : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The clock is fixed before the store is opened, so nothing in a test depends on the real
        // time. The lock times expected below, such as 09:10:00, are counted from this moment.
        set_fake_now(local_time(2024, 5, 1, 9, 0, 0));
        open();
    }

    // Ordered by id, so back() is the newest entry and whole logs can be compared in the order
    // they were written.
    Records audit_rows() {
        return store->conn().query("SELECT action, details FROM audit_log ORDER BY id");
    }

    Record meta(const std::string& key) { return store->get_meta(key); }

    // Makes a real attempt, so a wrong code passed here adds to the failure count. The shape is
    // checked with EXPECT because the ASSERT macros can't be used in a function that returns a
    // value.
    std::string attempt_message(const std::string& code) {
        Record r = store->check_return_attempt(code);
        EXPECT_TRUE(r.is_array() && r.size() == 2);
        return text_of(r[1]);
    }

    // Moves on from the current fake time, so several calls add up.
    void advance(std::chrono::seconds s) { set_fake_now(now() + s); }
};

class TillCodes : public TillCodesTest {};
class TillCodesLockout : public TillCodesTest {};

// ---- codes and the card ----

TEST_F(TillCodes, ReturnCodeIsStoredAsItsDigestAndTrimmed) {
    // The spaces are trimmed before the digest is made, and again when a code is checked, so "
    // 1234 " and "\t1234 " both stand for 1234.
    store->set_return_code(" 1234 ");
    // The digest form is shared with the LAN tills, which compute it themselves.
    EXPECT_EQ(meta("return_code_hash"),
              "bb2d1d690edbd7a865a81bad6a3f4c2b77150b0b29f29db3d098ea09adacdd25");
    EXPECT_EQ(store->check_return_code("1234"), true);
    EXPECT_EQ(store->check_return_code("\t1234 "), true);
    EXPECT_EQ(store->check_return_code("12345"), false);

    // A code of spaces alone trims to nothing and switches the code off: an empty value is stored
    // instead of a digest. With no code set, neither an empty nor a null input may pass.
    store->set_return_code("   ");
    EXPECT_EQ(meta("return_code_hash"), "");
    EXPECT_EQ(store->check_return_code(""), false);
    EXPECT_EQ(store->check_return_code(nullptr), false);
    EXPECT_EQ(audit_rows(), (Records{{{"action", "Qaytarma kodu"}, {"details", "dəyişdirildi"}},
                                     {{"action", "Qaytarma kodu"}, {"details", "söndürüldü"}}}));
}

TEST_F(TillCodes, TillCodeKindIsPartOfTheDigest) {
    store->set_pos_code("cartdel", " 77 ");
    EXPECT_EQ(meta("cartdel_code_hash"),
              "46f7f007c07f6e3a9474b91707a58df2b6911fa03bdf554102a44463775ed6a0");
    EXPECT_EQ(store->pos_code_set("cartdel"), true);
    EXPECT_EQ(store->pos_code_set("credit"), false);
    EXPECT_EQ(store->check_pos_code("cartdel", "77"), true);
    EXPECT_EQ(store->check_pos_code("credit", "77"), false);  // no credit code, no card

    // The same digits as the cart-delete code give another digest, because the kind goes into it.
    // A digest copied from one kind to the other would therefore not open it.
    store->set_pos_code("credit", "77");
    EXPECT_EQ(meta("credit_code_hash"),
              "f511b71768da6cc2940ce6266e37575fcd67a6014b55ad11b9d9a2f974fdd602");
    EXPECT_EQ(store->check_pos_code("credit", "77"), true);

    store->set_pos_code("cartdel", "");
    EXPECT_EQ(store->pos_code_set("cartdel"), false);
    EXPECT_EQ(audit_rows(),
              (Records{{{"action", "Səbətdən silmə kodu"}, {"details", "dəyişdirildi"}},
                       {{"action", "Nisyə kodu"}, {"details", "dəyişdirildi"}},
                       {{"action", "Səbətdən silmə kodu"}, {"details", "söndürüldü"}}}));
}

TEST_F(TillCodes, UnknownKindIsRefusedAndWritesNothing) {
    // The return code is refused here as well: it is set through set_return_code, although
    // check_pos_code does accept the kind "return".
    for (const char* kind : {"return", "bogus", ""}) {
        try {
            store->set_pos_code(kind, "1");
            ADD_FAILURE() << kind;
        } catch (const ValidationError& e) {
            EXPECT_STREQ(e.what(), "Naməlum kod");
        }
    }
    EXPECT_EQ(store->conn().scalar("SELECT COUNT(*) FROM meta WHERE key LIKE '%code_hash'"), 0);
    EXPECT_TRUE(audit_rows().empty());
}

TEST_F(TillCodes, AdminCardOpensEveryCodeUntilReplaced) {
    // The card number is returned by this call alone, so the test must keep it. It has twelve
    // digits, and later checks accept it for kinds that have no code of their own.
    std::string card = text_of(store->new_admin_card());
    ASSERT_EQ(card.size(), 12u);
    EXPECT_EQ(card.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(store->check_return_code(card), true);
    EXPECT_EQ(store->check_pos_code("cartdel", card), true);  // no cart-delete code set
    EXPECT_EQ(store->check_pos_code("credit", " " + card + " "), true);
    EXPECT_EQ(store->check_pos_code("return", card), true);
    EXPECT_EQ(store->pos_code_set("cartdel"), false);  // the card is no code of a kind

    // A new card replaces the old one at once: the first number stops working for returns and for
    // the till codes.
    std::string second = text_of(store->new_admin_card());
    EXPECT_NE(second, card);
    EXPECT_EQ(store->check_return_code(card), false);
    EXPECT_EQ(store->check_pos_code("cartdel", card), false);
    EXPECT_EQ(store->check_pos_code("credit", second), true);

    // The number exists nowhere but in the caller's hands.
    EXPECT_EQ(
        store->conn().scalar("SELECT COUNT(*) FROM meta WHERE value LIKE ?", {"%" + second + "%"}),
        0);
    EXPECT_EQ(audit_rows().back(),
              Record({{"action", "Admin kartı"},
                      {"details", "yeni kart yaradıldı (köhnə kart etibarsızdır)"}}));
}

TEST_F(TillCodes, ReturnKindAcceptsTheReturnCodeAndTheCard) {
    EXPECT_EQ(store->check_pos_code("return", ""), false);  // nothing set at all
    store->set_return_code("55");
    std::string card = text_of(store->new_admin_card());
    EXPECT_EQ(store->check_pos_code("return", "55"), true);
    EXPECT_EQ(store->check_pos_code("return", card), true);
    EXPECT_EQ(store->check_pos_code("cartdel", "55"), false);
}

TEST_F(TillCodes, OtherKindsNeverOpenNotEvenWithTheCard) {
    std::string card = text_of(store->new_admin_card());
    // Seven tries are more than the five that lock a known kind. An unknown kind must keep
    // answering false, without a lock and without leaving a counter in meta.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(store->check_pos_code("bogus", card), false);
    EXPECT_EQ(store->conn().scalar("SELECT COUNT(*) FROM meta WHERE key LIKE 'bogus%'"), 0);
}

// ---- locks ----

TEST_F(TillCodesLockout, FifthWrongReturnCodeLocksReturnsForTenMinutes) {
    store->set_return_code("1234");
    // Wrong tries one to four report 4, 3, 2 and 1 tries left; the fifth, below, sets the lock.
    for (int left = 4; left >= 1; --left)
        EXPECT_EQ(attempt_message("0000"),
                  "Qaytarma kodu səhvdir (" + std::to_string(left) + " cəhd qaldı)");
    EXPECT_EQ(store->check_return_attempt("0000"),
              Record::array({false, "5 səhv cəhd — qaytarma 10 dəqiqəlik bloklandı"}));
    EXPECT_EQ(audit_rows().back(), Record({{"action", "Qaytarma bloklandı"},
                                           {"details", "5 səhv kod cəhdi — 10 dəqiqə"}}));
    // The count goes back to zero when the lock is set, so a full set of five tries is there once
    // the lock ends.
    EXPECT_EQ(meta("return_fail_count"), "0");
    EXPECT_EQ(meta("return_lock_until"), "2024-05-01T09:10:00");

    // Seconds left on the lock and the minutes the message must name. The minutes are the whole
    // minutes left plus one: 599 / 60 is 9, which gives 10, 59 gives 1, and exactly 60 gives 2.
    struct Case {
        int seconds_left;
        int minutes;
    } cases[] = {{599, 10}, {570, 10}, {60, 2}, {59, 1}};
    const TimePoint lock_end = local_time(2024, 5, 1, 9, 10, 0);
    for (const Case& c : cases) {
        set_fake_now(lock_end - std::chrono::seconds(c.seconds_left));
        // Even the right code is refused while the lock runs.
        EXPECT_EQ(store->check_return_attempt("1234"),
                  Record::array({false, "Çox səhv cəhd — qaytarma " + std::to_string(c.minutes) +
                                            " dəqiqəlik bloklanıb"}))
            << c.seconds_left;
    }
    // The lock is already over at its end time itself, not one second later.
    set_fake_now(lock_end);
    EXPECT_EQ(attempt_message("0000"), "Qaytarma kodu səhvdir (4 cəhd qaldı)");
    EXPECT_EQ(meta("return_lock_until"), "2024-05-01T09:10:00");  // stays after it passed
}

TEST_F(TillCodesLockout, RightReturnCodeResetsTheCount) {
    store->set_return_code("1234");
    // After three wrong tries a fourth would leave one; the right code in between brings the next
    // wrong one back to 4 left.
    for (int i = 0; i < 3; ++i) attempt_message("0000");
    EXPECT_EQ(store->check_return_attempt(" 1234 "), Record::array({true, ""}));
    EXPECT_EQ(meta("return_fail_count"), "0");
    EXPECT_EQ(attempt_message("0000"), "Qaytarma kodu səhvdir (4 cəhd qaldı)");
}

TEST_F(TillCodesLockout, EveryReturnCodeCheckSharesTheLock) {
    store->set_return_code("1234");
    // Without a shared count a caller could try codes without limit through these.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(store->check_return_code("0000"), false);
    EXPECT_EQ(store->check_pos_code("return", "0000"), false);
    EXPECT_EQ(attempt_message("0000"), "5 səhv cəhd — qaytarma 10 dəqiqəlik bloklandı");

    // One second into the lock 599 seconds are left, which the message gives as 10 minutes; a full
    // 600 would round to 11.
    advance(std::chrono::seconds(1));
    const std::string locked = "Çox səhv cəhd — qaytarma 10 dəqiqəlik bloklanıb";
    // While locked, these two checks end in a refusal with this text rather than a plain false, so
    // a caller can tell a lock from a wrong code.
    EXPECT_EQ(refusal_or([&] { store->check_return_code("1234"); }), locked);
    EXPECT_EQ(refusal_or([&] { store->check_pos_code("return", "1234"); }), locked);
    // With the second from before, the clock now stands at 09:10:01, just past the end of the
    // lock.
    advance(std::chrono::minutes(10));
    EXPECT_EQ(store->check_return_code("1234"), true);
}

TEST_F(TillCodesLockout, TillCodeKindsAreLockedOneByOne) {
    store->set_pos_code("cartdel", "77");
    store->set_pos_code("credit", "88");
    // The fifth wrong code still answers false like the others; the refusal starts with the next
    // check.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(store->check_pos_code("cartdel", "00"), false);
    EXPECT_EQ(audit_rows().back(), Record({{"action", "Səbətdən silmə kodu bloklandı"},
                                           {"details", "5 səhv kod cəhdi — 10 dəqiqə"}}));
    advance(std::chrono::seconds(1));
    EXPECT_EQ(refusal_or([&] { store->check_pos_code("cartdel", "77"); }),
              "Çox səhv cəhd: 10 dəqiqə sonra yenidən yoxlayın");
    EXPECT_EQ(store->check_pos_code("credit", "88"), true);  // another kind
    // No return code is set, so any input is wrong here. That 4 tries are left shows that the five
    // cart-delete failures did not count towards returns.
    EXPECT_EQ(store->check_return_attempt("x"),
              Record::array({false, "Qaytarma kodu səhvdir (4 cəhd qaldı)"}));
    advance(std::chrono::minutes(10));
    EXPECT_EQ(store->check_pos_code("cartdel", "77"), true);
}

TEST_F(TillCodesLockout, UnreadableStoredValuesCountAsNone) {
    store->set_return_code("1234");
    // A count that is no number is taken as zero and a lock time that is no date as no lock, so
    // damaged values neither block the till nor stop the check with an error.
    store->set_meta("return_fail_count", "abc");
    store->set_meta("return_lock_until", "sabah");
    EXPECT_EQ(attempt_message("0000"), "Qaytarma kodu səhvdir (4 cəhd qaldı)");
    store->set_meta("return_fail_count", "");
    EXPECT_EQ(store->check_return_attempt("1234"), Record::array({true, ""}));
}

TEST_F(TillCodesLockout, LockTimeWithAFractionIsRead) {
    // The lock ends 30.5 seconds after the fixed start, which the message gives as 1 minute.
    store->set_meta("return_lock_until", "2024-05-01T09:00:30.500000");
    EXPECT_EQ(store->check_return_attempt("1"),
              Record::array({false, "Çox səhv cəhd — qaytarma 1 dəqiqəlik bloklanıb"}));
    // One microsecond past the end the lock is gone, so the fraction must be kept when the stored
    // time is read.
    set_fake_now(local_time(2024, 5, 1, 9, 0, 30) + std::chrono::microseconds(500001));
    EXPECT_EQ(attempt_message("1"), "Qaytarma kodu səhvdir (4 cəhd qaldı)");
}

}  // namespace
}  // namespace varokan
