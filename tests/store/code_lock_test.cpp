// The wrong-try lock kept in a book of the caller's: the same count, lock and audit row
// as in the store's meta.
#include "store/code_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "store/clock.h"

namespace varokan {
namespace {

// Keeps the lock's state in a plain map, so a test can both plant values and read back what the
// lock wrote.
class MemoryBook final : public LockBook {
  public:
    // An absent key is inserted by operator[] and reads as empty text, which the lock takes as no
    // failures and no lock.
    std::string text(const std::string& key) override { return values[key]; }
    void set(const std::string& key, const std::string& value) override { values[key] = value; }
    void audit(const std::string& action, const std::string& details) override {
        rows.push_back(action + "|" + details);
    }
    std::map<std::string, std::string> values;
    Texts rows;
};

class CodeLockBook : public ::testing::Test {
  protected:
    void SetUp() override { set_fake_now(local_time(2025, 3, 1, 9, 0, 0)); }
    // The fake time is set through a free function and outlives the fixture, so it must be cleared
    // here.
    void TearDown() override { set_fake_now(std::nullopt); }
    MemoryBook book;
};

TEST_F(CodeLockBook, TheFifthWrongTryLocksForTenMinutesAndARightOneStartsAgain) {
    CodeLock lock(book, "return", {RETURN_LOCK_ACTION});
    EXPECT_EQ(lock.failed(), 4);
    EXPECT_EQ(lock.failed(), 3);
    EXPECT_EQ(book.values["return_fail_count"], "2");
    lock.reset();
    EXPECT_EQ(book.values["return_fail_count"], "0");
    // The reset gives back the full allowance: these tries return 4, 3, 2, 1 without locking, and
    // the next one returns 0 and locks.
    for (int left = 4; left > 0; --left) EXPECT_EQ(lock.failed(), left);
    EXPECT_EQ(lock.seconds_left(), 0);
    EXPECT_EQ(lock.failed(), 0);
    EXPECT_EQ(book.values["return_fail_count"], "0");
    EXPECT_DOUBLE_EQ(lock.seconds_left(), 600);
    EXPECT_EQ(book.rows, Texts{"Qaytarma bloklandı|5 səhv kod cəhdi — 10 dəqiqə"});
    // The shown minutes are the whole minutes left plus one: 600 seconds give 10 + 1 = 11, and the
    // 30 seconds left further down give 0 + 1 = 1.
    EXPECT_EQ(return_locked_message(lock_minutes_shown(lock.seconds_left())),
              "Çox səhv cəhd — qaytarma 11 dəqiqəlik bloklanıb");
    set_fake_now(now() + std::chrono::seconds(570));
    EXPECT_EQ(lock_minutes_shown(lock.seconds_left()), 1);
    set_fake_now(now() + std::chrono::seconds(30));
    EXPECT_EQ(lock.seconds_left(), 0);
    EXPECT_EQ(return_locked_now_message(), "5 səhv cəhd — qaytarma 10 dəqiqəlik bloklandı");
}

TEST_F(CodeLockBook, UnreadableValuesCountAsNone) {
    book.values["return_fail_count"] = "çox";
    book.values["return_lock_until"] = "sabah";
    CodeLock lock(book, "return", {RETURN_LOCK_ACTION});
    EXPECT_EQ(lock.seconds_left(), 0);
    EXPECT_EQ(lock.failed(), 4);
}

}  // namespace
}  // namespace varokan
