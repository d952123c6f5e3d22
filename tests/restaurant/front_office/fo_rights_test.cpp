// The front office's rights, the authorisation by another person's PIN, the terminal's
// identity and the order lock: renewed while an order is shown, released when it is left,
// lost to a manager's take-over on another terminal.
#include <gtest/gtest.h>

#include <regex>

#include "tests/restaurant/front_office/fo_fixture.h"
#include "ui/entry.h"
#include "ui/window.h"

namespace varokan::restaurant {
namespace {

using FoRights = FoTest;

// The layer is entered once and the rules change between the checks, so a right worked out on
// entry and then kept would fail here.
TEST_F(FoRights, WhoMayDoWhatFollowsTheRoleAndTheRulesReadAtEachCheck) {
    enter();
    const Record waiter_rec{{"id", "w"}, {"name", "W"}, {"role", "waiter"}};
    const Record cashier_rec{{"id", "c"}, {"name", "C"}, {"role", "cashier"}};
    const Record manager_rec{{"id", "m"}, {"name", "M"}, {"role", "manager"}};
    const Record odd_rec{{"id", "o"}, {"name", "O"}, {"role", "barmen"}};
    const Record no_role{{"id", "n"}, {"name", "N"}};
    // Each case sets both rules, even one that should not matter. A waiter's discount, for
    // example, is tried with waiter_pay on, which shows that this rule opens payment and nothing
    // else.
    const struct {
        const char* name;
        Record staff;
        std::string action;
        bool waiter_own, waiter_pay, allowed;
    } cases[] = {
        {"manager voids", manager_rec, "void", true, false, true},
        {"manager takes others' tables", manager_rec, "others", true, false, true},
        {"cashier may not void", cashier_rec, "void", false, false, false},
        {"cashier takes payment", cashier_rec, "pay", false, false, true},
        {"cashier gives a discount", cashier_rec, "discount", false, false, true},
        {"cashier handles the shift", cashier_rec, "shift", false, false, true},
        {"cashier takes others' tables", cashier_rec, "others", true, false, true},
        {"waiter, others, own-tables rule off", waiter_rec, "others", false, false, true},
        {"waiter, others, own-tables rule on", waiter_rec, "others", true, false, false},
        {"waiter, pay, rule off", waiter_rec, "pay", false, false, false},
        {"waiter, pay, rule on", waiter_rec, "pay", false, true, true},
        {"waiter, discount", waiter_rec, "discount", false, true, false},
        {"waiter, shift", waiter_rec, "shift", false, true, false},
        {"waiter, void", waiter_rec, "void", false, true, false},
        {"unknown role as a waiter", odd_rec, "pay", false, true, true},
        {"unknown role may not void", odd_rec, "void", false, false, false},
        {"no role as a waiter", no_role, "others", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rule("rs_waiter_own", c.waiter_own);
        rule("rs_waiter_pay", c.waiter_pay);
        EXPECT_EQ(fo()._fo_can(c.action, c.staff), c.allowed);
    }
    // Without a record the layer's staff member is asked, and nobody counts as a waiter.
    rule("rs_waiter_pay", true);
    EXPECT_TRUE(fo()._fo_can("pay"));
    EXPECT_FALSE(fo()._fo_can("void"));
    // The same call without a record now answers for the manager, because login put that record
    // into `_fo_staff`.
    login(MANAGER_PIN);
    EXPECT_TRUE(fo()._fo_can("void"));
}

// ----- Authorisation by PIN -----

class FoAuthorize : public FoTest {
  protected:
    // Answers the next PIN question with `pin` (none: cancels it).
    void answer_pin(std::optional<std::string> pin) { answer_questions({std::move(pin)}); }
    // The labels of the one question asked.
    Texts labels() const { return asked.size() == 1 ? asked[0].labels : Texts{}; }
};

TEST_F(FoAuthorize, AWaitersVoidNeedsAManagersPinAndTheWaiterStaysSignedIn) {
    enter();
    login(WAITER_PIN);
    // The cashier's PIN is a good one, but its owner may not void. The warning is word for word
    // the one a wrong PIN gets, so it does not tell which of the two happened.
    answer_pin(CASHIER_PIN);
    EXPECT_TRUE(fo()._fo_authorize("void", "Ləğv").is_null());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Ləğv");
    EXPECT_TRUE(app::contains(labels(), "Bu əməliyyat üçün menecerin PIN kodu lazımdır"));
    EXPECT_EQ(asked[0].mask, "•");
    EXPECT_EQ(dialogs().messages,
              Texts{"warning|Ləğv|PIN səhvdir və ya bu işçinin icazəsi yoxdur."});

    // Messages pile up in the fake dialogs; they are cleared so that the last check speaks of the
    // second attempt alone.
    dialogs().messages.clear();
    answer_pin(MANAGER_PIN);
    const Record who = fo()._fo_authorize("void", "Ləğv");
    ASSERT_TRUE(who.is_object());
    EXPECT_EQ(text_of(who["id"]), manager);
    // The manager's record is only returned to the caller; the person at the terminal does not
    // change.
    EXPECT_EQ(text_of(fo()._fo_staff["id"]), waiter);
    EXPECT_TRUE(dialogs().messages.empty());
}

TEST_F(FoAuthorize, TheQuestionNamesWhosePinItWants) {
    enter();
    login(WAITER_PIN);
    const struct {
        const char* action;
        std::string who;
    } cases[] = {{"void", "menecerin"},
                 {"pay", "kassirin və ya menecerin"},
                 {"discount", "kassirin və ya menecerin"},
                 {"shift", "kassirin və ya menecerin"},
                 {"price", "menecerin"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Arming an answer clears `asked`, so labels() sees the single question of this case and
        // not those of earlier ones.
        answer_pin(std::nullopt);
        EXPECT_TRUE(fo()._fo_authorize(c.action, "Ödəniş").is_null());
        EXPECT_TRUE(app::contains(labels(), "Bu əməliyyat üçün " + c.who + " PIN kodu lazımdır"));
    }
    EXPECT_TRUE(dialogs().messages.empty()) << "a cancelled question is silent";
    answer_pin("");
    EXPECT_TRUE(fo()._fo_authorize("pay", "Ödəniş").is_null());
    EXPECT_TRUE(dialogs().messages.empty()) << "an empty PIN is silent";
    // None of the staff made at set-up has this PIN. The list below must hold exactly one warning,
    // so the cancelled questions and the empty PIN before it added none.
    answer_pin("0000");
    EXPECT_TRUE(fo()._fo_authorize("pay", "Ödəniş").is_null());
    EXPECT_EQ(dialogs().messages,
              Texts{"warning|Ödəniş|PIN səhvdir və ya bu işçinin icazəsi yoxdur."});
}

TEST_F(FoAuthorize, SomeoneWithTheRightAtTheTerminalIsReturnedWithoutAQuestion) {
    enter();
    login(MANAGER_PIN);
    // An answer is armed although no question should come: if one did open, it would be answered
    // and noted in `asked` instead of leaving the test waiting.
    answer_pin(MANAGER_PIN);
    const Record who = fo()._fo_authorize("void", "Ləğv");
    // The armed answer first looks for a dialog after 150 ms and then every 50 ms. Waiting 300 ms
    // gives it several looks, so an empty `asked` really means that no question was open.
    app::loop::wait(300);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(who, fo()._fo_staff);
    login(CASHIER_PIN);
    EXPECT_EQ(fo()._fo_authorize("shift", "Kassa növbəsi"), fo()._fo_staff);
}

// ----- The terminal -----

TEST_F(FoRights, TheTerminalIdIsMadeOnceAndTheActorCarriesIt) {
    enter();
    const std::string term = fo()._fo_term_id();
    // The id is exactly twelve lower-case hexadecimal digits; regex_match takes the whole string,
    // so a longer one fails too.
    EXPECT_TRUE(std::regex_match(term, std::regex("[0-9a-f]{12}"))) << term;
    EXPECT_EQ(fo()._fo_term_id(), term);
    EXPECT_LE(fo()._fo_host.size(), 20u);
    fo()._fo_exit();
    enter();
    EXPECT_EQ(fo()._fo_term_id(), term) << "it outlives the layer";

    const Record staff = login(WAITER_PIN);
    const Record actor = fo()._fo_actor();
    // The actor is the staff record with the terminal's id added. It keeps the token of the
    // sign-in, so the store can tie a write to that session.
    EXPECT_EQ(actor["term"], term);
    EXPECT_EQ(actor["id"], staff["id"]);
    EXPECT_EQ(actor["token"], staff["token"]);
    EXPECT_FALSE(fo()._fo_staff.contains("term")) << "the layer's record stays as it was";
    const Record other = rs().rs_staff_login(CASHIER_PIN);
    // A record passed in takes the place of the layer's person, but the terminal stays this one.
    EXPECT_EQ(fo()._fo_actor(other)["id"], other["id"]);
    EXPECT_EQ(fo()._fo_actor(other)["term"], term);
}

// ----- The order lock -----

// A waiter on the order screen of a bill with one unsent line.
class FoLock : public FoTest {
  protected:
    // The order matters: the base makes the tables and dishes, the sign-in supplies the person the
    // bill is opened for, and the line exists before the screen shows the bill. If the last check
    // fails, GoogleTest does not run the test body.
    void SetUp() override {
        FoTest::SetUp();
        enter_as(WAITER_PIN);
        oid = open_bill(tables[0]);
        add_line(oid, plov);
        fo()._fo_order(oid);
        app::loop::settle();
        ASSERT_EQ(fo()._fo_view, "order");
    }
    // Read from the database at each call, so it shows what another terminal would find. The tests
    // take a NULL lock_at as the sign of a free lock, whatever lock_term says.
    Record lock() {
        return one("SELECT lock_term, lock_name, lock_at FROM rs_orders WHERE id = ?", {oid});
    }
    // Tcl's "after info" lists the timers still waiting; one that has fired or was cancelled is no
    // longer there. The check for an empty id is needed because searching for an empty string
    // finds a match in any text.
    bool pending(const std::string& id) {
        return !id.empty() && tk({"after", "info"}).find(id) != std::string::npos;
    }
    std::string oid;
};

TEST_F(FoLock, TheOrderScreenHoldsTheLockAndItsRenewalKeepsItUnderTheStaffName) {
    const std::string taken = fo()._fo_job;
    EXPECT_TRUE(pending(taken)) << "the order screen arms the renewal";
    EXPECT_EQ(lock()["lock_term"], fo()._fo_term_id());
    // The attempt is made without force, and the record it returns means that the lock stayed
    // here.
    EXPECT_TRUE(lock_elsewhere(oid).is_object()) << "another terminal is refused";

    // An old time makes the renewal visible. Otherwise the taking and the renewal could carry the
    // same stamp, and the comparison below would prove nothing.
    sql("UPDATE rs_orders SET lock_at = '2025-01-01T00:00:00' WHERE id = ?", {oid});
    // Called by hand while the armed timer is still waiting, so the renewal has to cancel that one
    // as well as arm the next.
    fo()._fo_heartbeat();
    const Record l = lock();
    EXPECT_EQ(l["lock_term"], fo()._fo_term_id());
    EXPECT_EQ(l["lock_name"], "Nigar Əliyeva") << "a renewal gives the staff name alone";
    EXPECT_NE(l["lock_at"], "2025-01-01T00:00:00");
    EXPECT_EQ(fo()._fo_view, "order");
    EXPECT_NE(fo()._fo_job, taken);
    EXPECT_TRUE(pending(fo()._fo_job));
    EXPECT_FALSE(pending(taken)) << "one front-office timer at a time";
}

TEST_F(FoLock, ARenewalAnsweredByAnotherHolderWarnsAndReturnsToTheFloorReleasingNothing) {
    // Null means the forced take-over worked; without it the rest of the test would check nothing.
    ASSERT_TRUE(lock_elsewhere(oid, "other-term", "Kamran Quliyev", true).is_null());
    const std::string renewal = fo()._fo_job;
    fo()._fo_heartbeat();
    ASSERT_EQ(dialogs().messages.size(), 1u);
    EXPECT_EQ(dialogs().messages[0],
              "warning|Stol|Bu hesab indi başqa terminalda açılıb (Kamran Quliyev).\n\n"
              "Bu terminalda edilən dəyişikliklər saxlanılıb, amma hesabı artıq buradan "
              "dəyişmək olmaz.");
    EXPECT_EQ(fo()._fo_view, "floor");
    EXPECT_FALSE(pending(renewal));
    EXPECT_TRUE(pending(fo()._fo_job)) << "the floor's refresh is the one timer left";
    // Going to the floor normally frees the bill's lock. Here the lock already belongs to the
    // other terminal, so it must survive the move.
    const Record l = lock();
    EXPECT_EQ(l["lock_term"], "other-term");
    EXPECT_FALSE(l["lock_at"].is_null()) << "the new holder's lock stays";
    EXPECT_EQ(rows("SELECT uid FROM rs_order_items WHERE order_id = ?", {oid}).size(), 1u)
        << "what this terminal wrote stays in the store";
}

TEST_F(FoLock, NoRenewalOutsideTheOrderScreen) {
    for (const char* view : {"floor", "pin", "floor-pending", "opening"}) {
        SCOPED_TRACE(view);
        // Only the view is changed; the bill and the layer remain as the order screen left them,
        // so the view alone has to stop the renewal.
        fo()._fo_view = view;
        const std::string job = fo()._fo_job;
        // With the time emptied first, a renewal that ran after all would show up as a value in
        // lock_at.
        sql("UPDATE rs_orders SET lock_at = NULL WHERE id = ?", {oid});
        fo()._fo_heartbeat();
        EXPECT_TRUE(lock()["lock_at"].is_null());
        EXPECT_EQ(fo()._fo_job, job) << "nothing armed";
    }
    fo()._fo_view = "order";
    fo()._fo_exit();
    fo()._fo_view = "order";  // a stale view with the layer gone
    fo()._fo_heartbeat();
    EXPECT_TRUE(lock()["lock_at"].is_null());
    // Leaving the layer emptied the job id, and the call after it armed no new timer.
    EXPECT_EQ(fo()._fo_job, "");
}

TEST_F(FoLock, LeavingTheOrderForTheFloorFreesItForAnotherTerminalAtOnce) {
    fo()._fo_floor();
    EXPECT_TRUE(lock()["lock_at"].is_null());
    // The other terminal asks without force, so it gets the lock only because the bill is free.
    EXPECT_TRUE(lock_elsewhere(oid).is_null()) << "no 90 s wait";
}

TEST_F(FoLock, ReleasingNeverFreesALockAnotherTerminalTookOver) {
    lock_elsewhere(oid, "other-term", "Kamran", true);
    // `_fo_oid` still names the bill, so the release does aim at this row; the lock survives
    // because its holder is another terminal.
    fo()._fo_release();
    EXPECT_EQ(lock()["lock_term"], "other-term");
    EXPECT_FALSE(lock()["lock_at"].is_null());
}

TEST_F(FoLock, TheLockKeyLeavesTheOrderUnlessTheWaiterStays) {
    // Unsent lines: the question is cancelled, so the order screen, its lock and its
    // renewal go on.
    const std::string renewal = fo()._fo_job;
    // The fake dialogs give this as the reply to the question about unsent lines: no value is a
    // cancel, false is a "no".
    dialogs().choices = {std::nullopt};
    fo()._fo_lock();
    EXPECT_EQ(fo()._fo_view, "order");
    EXPECT_EQ(fo()._fo_job, renewal);
    EXPECT_TRUE(pending(renewal));
    EXPECT_FALSE(lock()["lock_at"].is_null());

    // Answered "no": the lines stay unsent, the layer goes to the PIN screen, the lock
    // is released and the renewal stopped.
    dialogs().choices = {false};
    fo()._fo_lock();
    EXPECT_EQ(fo()._fo_view, "pin");
    EXPECT_TRUE(fo()._fo_staff.is_null());
    // Set-up signed in one person only, so a single ended session brings the count to zero.
    EXPECT_EQ(count_sessions(), 0) << "the waiter's PIN session ends with the lock";
    EXPECT_FALSE(pending(renewal));
    EXPECT_TRUE(lock()["lock_at"].is_null());
    // Locking after a "no" neither sends nor deletes the line added at set-up.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM rs_order_items WHERE order_id = ? AND sent = 0", {oid}),
              1);
}

TEST_F(FoLock, AFailingReleaseIsIgnored) {
    // No bill has this id. Leaving a screen calls the release, and a bill that cannot be found
    // must not stop the staff from leaving.
    fo()._fo_oid = "no-such-bill";
    EXPECT_NO_THROW(fo()._fo_release());
}

}  // namespace
}  // namespace varokan::restaurant
