// Wrong staff PINs: counted per terminal and over the whole staff list, locked for a while.
#include <gtest/gtest.h>

#include "restaurant/store/staff_session.h"
#include "store/clock.h"
#include "store/errors.h"
#include "store/guarded_meta.h"
#include "tests/restaurant/store/restoran_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class StaffPinLocks : public RestoranTest {
  protected:
    void SetUp() override {
        RestoranTest::SetUp();
        add_staff("Aysel", "waiter", "1111");
        add_staff("Kamran", "manager", "2222");
    }

    // What one login answers: the name, "-" for none, or the refusal's text.
    std::string login(const std::string& pin, const Record& term = nullptr) {
        try {
            const Record r = rs().rs_staff_login(pin, term);
            return r.is_null() ? "-" : text_of(r["name"]);
        } catch (const ValidationError& e) {
            return e.what();
        }
    }

    void wrong(int times, const Record& term = nullptr) {
        for (int i = 0; i < times; ++i) EXPECT_EQ(login("9999", term), "-") << i;
    }

    void advance(std::chrono::seconds s) { set_fake_now(now() + s); }
};

const std::string TEN_MINUTES = "Çox səhv cəhd: 10 dəqiqə sonra yenidən yoxlayın";

TEST_F(StaffPinLocks, FifthWrongPinLocksTheTerminalForTenMinutesEvenForAGoodPin) {
    wrong(4, "T1");
    EXPECT_EQ(login("9999", "T1"), TEN_MINUTES);
    // Locked: not even the right PIN is tried, and the lock counts down in whole minutes.
    advance(std::chrono::seconds(1));
    EXPECT_EQ(login("1111", "T1"), TEN_MINUTES);
    advance(std::chrono::seconds(9 * 60));
    EXPECT_EQ(login("1111", "T1"), "Çox səhv cəhd: 1 dəqiqə sonra yenidən yoxlayın");
    // Another terminal works on.
    EXPECT_EQ(login("1111", "T2"), "Aysel");
    advance(std::chrono::seconds(60));
    EXPECT_EQ(login("1111", "T1"), "Aysel");
    EXPECT_EQ(audit_details("PIN girişi bloklandı"),
              (Texts{"Terminal T1: 5 səhv PIN cəhdi — 10 dəqiqə"}));
}

TEST_F(StaffPinLocks, AGoodPinStartsTheCountAgainAndNoTermIsThisComputer) {
    wrong(4);
    EXPECT_EQ(login(" 2222 "), "Kamran");
    wrong(4);
    EXPECT_EQ(login("1111"), "Aysel");
    wrong(4, "");  // an empty id is this computer too
    EXPECT_EQ(login("9999"), TEN_MINUTES);
    EXPECT_EQ(login("1111", "T9"), "Aysel");
    // An empty PIN tries nothing and counts nothing.
    EXPECT_EQ(login(""), "-");
}

TEST_F(StaffPinLocks, ManyTerminalIdsDoNotGetAroundTheStaffListsCount) {
    using varokan::restaurant::RS_PIN_LIST_TRIES;
    for (int i = 1; i < RS_PIN_LIST_TRIES; ++i)
        EXPECT_EQ(login("9999", "X" + std::to_string(i)), "-") << i;
    EXPECT_EQ(login("9999", "new"), TEN_MINUTES);
    advance(std::chrono::seconds(1));
    for (const Record& term : {Record("T1"), Record(nullptr)})
        EXPECT_EQ(login("1111", term), TEN_MINUTES) << term.dump();
    EXPECT_EQ(audit_details("PIN girişi bloklandı"),
              (Texts{"Bütün terminallar: 15 səhv PIN cəhdi — 10 dəqiqə"}));
    advance(std::chrono::minutes(10));
    EXPECT_EQ(login("1111", "T1"), "Aysel");
}

TEST_F(StaffPinLocks, OnesOwnGoodPinBetweenGuessesDoesNotClearTheStaffListsCount) {
    using varokan::restaurant::RS_PIN_LIST_TRIES;
    // Four guesses, then one's own PIN, over and over: the terminal's run starts again each
    // time, the count over the staff list does not.
    int guessed = 0;
    for (; guessed + 4 < RS_PIN_LIST_TRIES; guessed += 4) {
        wrong(4, "T1");
        EXPECT_EQ(login("1111", "T1"), "Aysel") << guessed;
    }
    wrong(RS_PIN_LIST_TRIES - guessed - 1, "T1");
    EXPECT_EQ(login("9999", "T1"), TEN_MINUTES);
    advance(std::chrono::seconds(1));
    EXPECT_EQ(login("2222", "T2"), TEN_MINUTES) << "the lock holds on every terminal";
    EXPECT_EQ(audit_details("PIN girişi bloklandı"),
              (Texts{"Bütün terminallar: 15 səhv PIN cəhdi — 10 dəqiqə"}));
}

TEST_F(StaffPinLocks, TheCountsAreSecretMetaKeysOfBoundedLength) {
    const std::string long_id(500, 'x');
    wrong(1, long_id);
    wrong(4, "T1");
    EXPECT_EQ(login("9999", "T1"), TEN_MINUTES);
    for (const Record& row : store->conn().query("SELECT key FROM meta WHERE key LIKE 'rs_pin%'")) {
        const std::string key = text_of(row["key"]);
        EXPECT_TRUE(is_secret_meta_key(key)) << key;
        EXPECT_LT(key.size(), 100u) << key;
    }
    // The long id's count, T1's count and lock, and the list's count.
    EXPECT_EQ(count("meta WHERE key LIKE 'rs_pin%'"), 4);
}

}  // namespace
