// Closing a shift from the shifts screen: the count and its checks, the difference and the
// unsent receipts questions, the close, the safe deposit, the backups and the refresh with
// the Z report 200 ms later.
#include "tests/app/screens/shifts/shifts_fixture.h"

namespace varokan::app::shifts_test {
namespace {

// Drives the closing flow through the real button, with its dialogs answered from lists filled
// beforehand. A test puts a shift into the store, sets dialogs->values (the count first, the safe
// deposit second) and dialogs->answers for the yes/no questions, and then presses. The outcome is
// read back from the stored shift row, the safe moves and the recorded dialogs. The refresh and
// the Z report are only scheduled by the press, so tests that look at them call let_rebuild_run()
// first.
class ShiftClosing : public ShiftsTest {
  protected:
    // The signed-in administrator's shift with `opening` cash and one cash sale of `sold`.
    std::string own_shift(double opening = 100.0, double sold = 0.0) {
        // The shift goes straight into the store, without the opening panel. The cash expected at
        // the close is opening plus sold, so 10 and 5 give 15.
        const std::string id = text_of(store().open_shift("admin1", "Administrator", opening)["id"]);
        if (sold > 0) sell(id, sold);
        return id;
    }
    // Presses the closing button of the user's own shift.
    void close_own() {
        // The screen is drawn again on each call, so the button found belongs to the shift just
        // stored.
        open_shifts();
        press("⏹  Növbəni bağla (Z hesabat)");
    }
    // Reads the stored row, not what the screen shows.
    bool is_open(const std::string& id) { return shift_row(id)["status"] == "open"; }
};

TEST_F(ShiftClosing, TheCountPromptNamesTheExpectedCashAndStopsOnCancelOrBadInput) {
    struct Case {
        std::optional<std::string> typed;
        bool error;
    };
    // One shift serves all four rounds, because none of them may close it.
    const std::string id = own_shift(100.0);
    // A missing value is a cancelled prompt and ends silently. Text that is no number, a negative
    // amount and a number with two commas each bring the error.
    for (const Case& c : {Case{std::nullopt, false}, Case{std::string("abc"), true},
                          Case{std::string("-5"), true}, Case{std::string("5,5,5"), true}}) {
        SCOPED_TRACE(c.typed.value_or("(ləğv)"));
        // The recorded dialogs pile up over the rounds, so they are emptied to let the checks
        // below see this round alone.
        dialogs->prompts.clear();
        dialogs->messages.clear();
        dialogs->values = {c.typed};
        close_own();
        ASSERT_EQ(dialogs->prompts.size(), 1u);
        EXPECT_EQ(dialogs->prompts[0],
                  "Növbəni bağla|Kassada olmalı: 100.00 ₼\n\nKassadakı nəğd pulu sayın və məbləği "
                  "yazın (₼):|");
        EXPECT_EQ(dialogs->messages,
                  c.error ? Texts{"error|Xəta|Düzgün məbləğ daxil edin."} : Texts{});
        EXPECT_TRUE(is_open(id));
    }
    // Checked after the loop, so it covers all four rounds: stopping at the count schedules no
    // refresh.
    EXPECT_EQ(window->times_scheduled("rebuild"), 0);
}

TEST_F(ShiftClosing, ADifferenceIsAskedAboutAndNoKeepsTheShiftOpen) {
    struct Case {
        const char* counted;
        const char* question;  // "" none
    };
    const std::string id = own_shift(100.0);
    // Against 100 expected, 95 is 5.00 short and 105 is 5.00 over. The question gives the size
    // without a sign and tells the direction in words.
    for (const Case& c : {Case{"95", "Fərq var|Kassada 5.00 ₼ əskik pul var.\n\nYenə də növbəni bağlamaq istəyirsiniz?"},
                          Case{"105", "Fərq var|Kassada 5.00 ₼ artıq pul var.\n\nYenə də növbəni bağlamaq istəyirsiniz?"}}) {
        SCOPED_TRACE(c.counted);
        dialogs->questions.clear();
        dialogs->values = {std::string(c.counted)};
        dialogs->answers = {false};
        close_own();
        EXPECT_EQ(dialogs->questions, Texts{c.question});
        EXPECT_TRUE(is_open(id));
    }
}

TEST_F(ShiftClosing, CountsWithinAQepikCloseWithoutAQuestion) {
    // With 100 expected, 100.004 is off by 0.004, less than one qəpik (0.01), and a comma serves
    // as the decimal point.
    for (const char* counted : {"100", "100.004", "100,00"}) {
        SCOPED_TRACE(counted);
        // Each round needs its own shift, since the one before has been closed.
        const std::string id = own_shift(100.0);
        dialogs->questions.clear();
        dialogs->values = {std::string(counted), std::nullopt};  // the safe prompt cancelled
        close_own();
        EXPECT_TRUE(dialogs->questions.empty());
        EXPECT_EQ(shift_row(id)["status"], "closed");
    }
}

TEST_F(ShiftClosing, AnEmptyCountClosesWithNothingCountedAndNoSafePrompt) {
    const std::string id = own_shift(0.0);
    // An empty text is an answer, unlike a missing value, which cancels. It counts as 0 and
    // matches the 0 expected, so no difference is asked about.
    dialogs->values = {std::string("")};
    close_own();
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_EQ(dialogs->prompts.size(), 1u) << "no safe prompt without counted cash";
    const Record row = shift_row(id);
    EXPECT_EQ(row["status"], "closed");
    EXPECT_DOUBLE_EQ(number_of(row["counted_cash"]), 0.0);
}

TEST_F(ShiftClosing, UnsentFiscalReceiptsAreAskedAboutOnlyWithTheRegisterOn) {
    unsent_receipts(2);
    const std::string first = own_shift(0.0);
    dialogs->values = {std::string("0")};
    close_own();
    EXPECT_TRUE(dialogs->questions.empty()) << "register off: the journal is not asked";
    EXPECT_EQ(shift_row(first)["status"], "closed");

    window->fiscal = true;
    // The same two receipts are still unsent; only the register setting differs from the first
    // close.
    const std::string second = own_shift(0.0);
    // The count matches the expected 0, which leaves the register's question as the only one.
    dialogs->values = {std::string("0")};
    dialogs->answers = {false};
    close_own();
    ASSERT_EQ(dialogs->questions.size(), 1u);
    // rfind from position 0 is a prefix test, so only the start of the question is compared.
    EXPECT_EQ(dialogs->questions[0].rfind("Vergi kassası|Vergi kassasına göndərilməmiş 2 çek var.", 0), 0u);
    EXPECT_TRUE(is_open(second));
}

TEST_F(ShiftClosing, TheSafePromptOffersTheCountedCashAndTakesWhatFits) {
    struct Case {
        std::optional<std::string> answer;
        double written;          // 0: nothing in the safe
        const char* warning;     // "" none
    };
    const char* too_much =
        "warning|Seyf|Seyfə qoyulan məbləğ sayılan puldan çox ola bilməz — seyfə yazılmadı (Seyf "
        "bölməsindən sonra yazmaq olar).";
    // The limit is the counted 125.50. 125.503 is written as 125.50 and fits, while 125.51 is one
    // qəpik too much. Text that is no number is passed over without a warning, but a negative
    // amount gets one.
    for (const Case& c : {Case{std::nullopt, 0, ""}, Case{std::string(""), 0, ""},
                          Case{std::string("0"), 0, ""}, Case{std::string("abc"), 0, ""},
                          Case{std::string("125.5"), 125.5, ""}, Case{std::string("100,25"), 100.25, ""},
                          Case{std::string("125.503"), 125.5, ""},
                          Case{std::string("125.51"), 0, too_much},
                          Case{std::string("-3"), 0, "warning|Seyf|Seyfə mənfi məbləğ qoymaq olmaz — seyfə yazılmadı."}}) {
        SCOPED_TRACE(c.answer.value_or("(ləğv)"));
        // Opening 0 plus 125.5 sold equals the count below, so no difference question comes
        // between the two prompts.
        const std::string id = own_shift(0.0, 125.5);
        dialogs->prompts.clear();
        dialogs->messages.clear();
        window->reports.clear();
        dialogs->values = {std::string("125.5"), c.answer};
        close_own();
        ASSERT_EQ(dialogs->prompts.size(), 2u);
        EXPECT_EQ(dialogs->prompts[1],
                  "Seyfə|Növbə bağlandı. Sayılan nəğd: 125.50 ₼\n\nSeyfə qoyulan məbləğ (₼)?\nKassada "
                  "xırda pul saxlanırsa — onu çıxın.\nBoş və ya 0 — seyfə yazılmasın.|125.50");
        EXPECT_EQ(shift_row(id)["status"], "closed") << "the safe prompt comes after the close";
        const Records moves = safe_moves(id);
        EXPECT_EQ(moves.size(), c.written > 0 ? 1u : 0u);
        if (!moves.empty()) {
            EXPECT_DOUBLE_EQ(number_of(moves[0]["amount"]), c.written);
        }
        // An empty warning begins with the terminating zero, so the condition is false and no
        // message is expected.
        EXPECT_EQ(dialogs->messages, *c.warning ? Texts{c.warning} : Texts{});
        let_rebuild_run();
        ASSERT_EQ(window->reports.size(), 1u);
        const Record& summ = window->reports[0].summ;
        if (c.written > 0) {
            EXPECT_DOUBLE_EQ(number_of(summ["to_safe"]), c.written);
        } else {
            // Without a deposit the key is absent from the summary, not present as zero.
            EXPECT_FALSE(summ.contains("to_safe"));
        }
    }
}

TEST_F(ShiftClosing, AfterTheCloseTheBackupsStartAndTheScreenAndZReportFollow) {
    // 10 opening plus 5 sold makes the counted 15 match, hence the difference of 0 in the report.
    const std::string id = own_shift(10.0, 5.0);
    dialogs->values = {std::string("15"), std::string("15")};
    close_own();
    EXPECT_EQ(net->ran_names(), (std::vector<std::string>{"_extra_backup_async", "_cloud_backup"}));
    EXPECT_EQ(window->delay_of("rebuild"), 200);
    EXPECT_TRUE(window->reports.empty()) << "the Z report waits for the refresh";
    // Taken before the scheduled refresh runs, so a higher number afterwards can only come from
    // that refresh.
    const int builds = window->sidebar_builds;
    let_rebuild_run();
    EXPECT_GT(window->sidebar_builds, builds);
    EXPECT_EQ(window->current_view, "shifts");
    EXPECT_TRUE(shows("⚪  Hazırda açıq növbəniz yoxdur"));
    ASSERT_EQ(window->reports.size(), 1u);
    const auto& z = window->reports[0];
    EXPECT_TRUE(z.final);
    EXPECT_EQ(z.shift["id"], id);
    EXPECT_EQ(z.shift["status"], "closed");
    EXPECT_DOUBLE_EQ(number_of(z.summ["counted_cash"]), 15.0);
    EXPECT_DOUBLE_EQ(number_of(z.summ["difference"]), 0.0);
    EXPECT_DOUBLE_EQ(number_of(z.summ["to_safe"]), 15.0);
}

TEST_F(ShiftClosing, AShiftClosedElsewhereMeanwhileEndsWithoutARefresh) {
    const std::string id = own_shift(0.0);
    open_shifts();
    store().close_shift(id, 0.0);  // another till closes it while the page stands
    dialogs->values = {std::string("0")};
    // Pressed directly, because close_own() would draw the screen again and lose the outdated
    // button this test needs.
    press("⏹  Növbəni bağla (Z hesabat)");
    EXPECT_TRUE(dialogs->messages.empty());
    EXPECT_EQ(window->times_scheduled("rebuild"), 0);
    EXPECT_TRUE(net->ran_names().empty());
}

TEST_F(ShiftClosing, AnAdministratorClosesACashiersShiftAndTheSafeMoveCarriesTheirNames) {
    // The actor is cleared while the cashier's shift and sale are made, then set to the
    // administrator, whose names the safe move must carry.
    db().set_actor("", "");
    const std::string id = text_of(store().open_shift("kassir1", "Kassir Bir", 0.0)["id"]);
    sell(id, 40.0);
    db().set_actor("admin1", "Administrator");
    open_shifts();
    dialogs->values = {std::string("40"), std::string("30")};
    // Another user's shift has its own button, with a shorter text than the one for the user's own
    // shift.
    press("⏹  Bağla");
    EXPECT_EQ(shift_row(id)["status"], "closed");
    const Records moves = safe_moves(id);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]["username"], "admin1");
    EXPECT_EQ(moves[0]["user"], "Administrator");
}

TEST_F(ShiftClosing, TheRegistersZFailureIsToldAndTheShiftStaysClosed) {
    window->fiscal = true;
    const std::string id = own_shift(0.0);
    dialogs->values = {std::string("0")};
    close_own();
    EXPECT_EQ(shift_row(id)["status"], "closed");
    // The register's answer arrives after the press has returned, so the message is waited for,
    // while the shift is already closed.
    ASSERT_TRUE(run_until([&] { return !dialogs->messages.empty(); }, 3000));
    const std::string& told = dialogs->messages[0];
    // Only the start and the end of the message are compared, as the cause of the failure stands
    // between them.
    EXPECT_EQ(told.rfind("warning|Vergi kassası|Vergi kassasında növbə bağlanmadı (Z-hesabat):\n\n", 0), 0u) << told;
    EXPECT_NE(told.find("\n\nServis → Vergi kassası bölməsindən təkrar edin."), std::string::npos);
}

}  // namespace
}  // namespace varokan::app::shifts_test
