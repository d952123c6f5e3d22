// The safe screen on the retail window: the balance now, the statement of a period with
// the balance after each movement and its tiles, the closed shifts not yet in the safe and
// their hand-over, cash put in and taken out, deletions refused and allowed, each read back
// in the database; and the statement printed on a receipt printer of the test's own print
// server and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "app/fixed_tables/tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/screens/safe/safe_screen.h"
#include "app/screens/safe/safe_statement.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/store_interface.h"
#include "tests/app/cups_receipt_queue.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/views_window.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "tests/store/store_rows.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/segmented_button.h"

namespace varokan::app {
namespace {

using varokan::testing::FakeDialogs;
using varokan::testing::ViewsWindow;

// The tests share a clock fixed at noon on 15 March 2026, so "this month" is March, "last month"
// is February and "today" is the 15th whatever day they run. Movements are written straight into
// `safe_moves` or made through the screen, and then the table, the tiles and the database are
// compared.
class SafeScreenTest : public varokan::testing::ShellFixture<ViewsWindow> {
  protected:
    SafeScreenTest() : ShellFixture("1366x768") {}
    // The clock is set before the store is opened and the layout built, so no part of the window
    // reads the real date. The store must be in place before sign_in(), which names the actor in
    // it, and the user and settings before _build_layout().
    void SetUp() override {
        ShellFixture::SetUp();
        set_fake_now(local_time(2026, 3, 15, 12, 0, 0));
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        open_own_store();
        window->settings = Record{{"business_name", "Bərəkət Market"}};
        sign_in("admin1", "Admin", "Administrator");
        window->_build_layout();
        loop::settle();
    }
    // The fake time belongs to the whole process, so it is lifted here or later tests would go on
    // living in March 2026.
    void TearDown() override {
        set_fake_now(std::nullopt);
        ShellFixture::TearDown();
    }
    // Sets the window's user, the sections open to that user and the store's actor together.
    // "shifts" is allowed next to "safe" so that a test can leave the safe screen and come back.
    void sign_in(const std::string& username, const std::string& role, const std::string& full_name) {
        window->set_signed_in_user(Record{{"username", username}, {"role", role}, {"role_name", role},
                                         {"full_name", full_name}});
        window->allowed = {"safe", "shifts"};
        db().set_actor(username, full_name);
    }
    StoreInterface& store() { return *window->shop_store(); }
    // The same store as store(), seen as the concrete class, because the tests need its SQL
    // connection to write and read rows directly.
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }
    // Looked up at each call because navigation can change the current screen. The cast is to a
    // reference, so it throws std::bad_cast when another screen is shown.
    SafeScreen& screen() { return dynamic_cast<SafeScreen&>(*window->current_screen()); }
    void open_safe() {
        window->_navigate("safe");
        loop::settle();
    }
    // Sets the period and then runs the refresh itself, so the test does not depend on the control
    // calling back when its value is set from code.
    void choose(const std::string& period) {
        screen().safe_period->set(period);
        screen()._safe_refresh();
        loop::settle();
    }
    // A movement written at `at`, as the store writes its own.
    void move(const std::string& id, const std::string& kind, double amount, const std::string& at,
              const std::string& user = "Administrator", const Record& ref = nullptr) {
        varokan::testing::insert_row(db(), "safe_moves",
                                     {{"id", id}, {"created_at", at}, {"kind", kind}, {"amount", amount},
                                      {"note", kind == "z_in" ? "Növbə: Kassir" : ""}, {"user", user},
                                      {"ref", ref}});
    }
    Texts row(const std::string& iid) { return screen().safe_tree->values(iid); }
    // Captions and amounts alternate, so the amounts sit at odd places: 1 is the opening balance,
    // 3 the money in, 5 the money out and 7 the closing balance.
    Texts tiles() {
        Texts out;
        for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(screen().safe_sum))
            out.push_back(text_of(l->cget("text")));
        return out;
    }
    // Matches the whole text, icon included, and gives the first button found, or nullptr. Tests
    // use the nullptr to show that a button is absent.
    ui::Button* button(const std::string& text, ui::Widget* under = nullptr) {
        for (ui::Button* b : varokan::testing::widgets_under<ui::Button>(under ? under : window->content))
            if (b->cget("text") == text) return b;
        return nullptr;
    }
    double balance() { return number_of(store().safe_balance()); }
    int64_t moves() { return db().conn().scalar("SELECT COUNT(*) FROM safe_moves").get<int64_t>(); }
    FakeDialogs* dialogs = nullptr;
};

TEST_F(SafeScreenTest, TheStatementListsTheNewestFirstWithTheBalanceAfterEach) {
    move("m1", "in", 1000, "2026-02-10T09:00:00");
    move("m2", "out", 100, "2026-02-20T18:00:00", "");
    move("m3", "z_in", 150, "2026-03-02T21:00:00");
    move("m4", "expense", 30, "2026-03-05T10:00:00", "Administrator", "e1");
    open_safe();
    EXPECT_EQ(screen().safe_period->get(), "Bu ay");
    EXPECT_EQ(screen().safe_period->cget("values"), Record(EXPENSE_PERIODS()));
    EXPECT_EQ(text_of(screen().safe_bal_lbl->cget("text")), "Seyfdə:  1,020.00 ₼");
    EXPECT_EQ(screen().safe_bal_lbl->cget("text_color"), COLOR_EMERALD);
    // The opening balance is what came before March: 1000 − 100 = 900. March adds 150 and takes
    // 30, which gives 900 + 150 − 30 = 1020, the same as the headline because the period reaches
    // up to now.
    EXPECT_EQ(tiles(), (Texts{"Dövrün əvvəli", "900.00 ₼", "＋  Mədaxil", "150.00 ₼", "−  Məxaric", "30.00 ₼",
                              "Dövrün sonu", "1,020.00 ₼"}));
    // The rows are shown newest first, but the balance after each is counted from the oldest: 900
    // + 150 = 1050 for m3, then 1050 − 30 = 1020 for m4.
    EXPECT_EQ(screen().safe_tree->items(), (Texts{"m4", "m3"}));
    // The columns are time, kind, note, in, out, balance and user. An amount stands in one of the
    // two money columns and the other stays empty.
    EXPECT_EQ(row("m3"), (Texts{"02.03.2026 21:00", "Növbədən (Z)", "Növbə: Kassir", "150.00 ₼", "", "1,050.00 ₼",
                                "Administrator"}));
    EXPECT_EQ(row("m4"), (Texts{"05.03.2026 10:00", "Xərc", "", "", "30.00 ₼", "1,020.00 ₼", "Administrator"}));
    // m3 is the second row, so it has the stripe tag as well as the one for incoming money. m4 is
    // first and outgoing and has neither.
    EXPECT_EQ(screen().safe_tree->call("item", {"m3", "-tags"}), "in odd");
    EXPECT_EQ(screen().safe_tree->call("item", {"m4", "-tags"}), "");
    EXPECT_EQ(screen().safe_tree->call("tag", {"configure", "in", "-foreground"}), COLOR_EMERALD);
    loop::wait(200);
    EXPECT_FALSE(loop::screenshot("safe67_safe_screen", window->path()).empty());

    // Last month: its end is the balance then; the headline stays the balance now.
    choose("Keçən ay");
    // Selected here so that the next change of period can show the selection surviving a reload of
    // the table.
    screen().safe_tree->select_only("m2");
    EXPECT_EQ(tiles(), (Texts{"Dövrün əvvəli", "0.00 ₼", "＋  Mədaxil", "1,000.00 ₼", "−  Məxaric", "100.00 ₼",
                              "Dövrün sonu", "900.00 ₼"}));
    EXPECT_EQ(row("m2")[4], "100.00 ₼");
    EXPECT_EQ(row("m2")[6], "") << "a movement without a user";
    EXPECT_EQ(text_of(screen().safe_bal_lbl->cget("text")), "Seyfdə:  1,020.00 ₼");
    choose("Hamısı");
    EXPECT_EQ(screen().safe_tree->items(), (Texts{"m4", "m3", "m2", "m1"}));
    EXPECT_EQ(screen().safe_tree->selection(), Texts{"m2"}) << "the selected movement stays selected";
    // With no start to the period nothing comes before it, so the opening balance is 0 and the
    // closing one is the whole sum.
    EXPECT_EQ(tiles()[1], "0.00 ₼");
    EXPECT_EQ(tiles()[7], "1,020.00 ₼");
    choose("Bu gün");
    // No movement falls on the 15th yet. The period still has its balance, and its opening and
    // closing amounts are equal.
    EXPECT_TRUE(screen().safe_tree->items().empty());
    EXPECT_EQ(tiles()[1], "1,020.00 ₼");
    EXPECT_EQ(tiles()[7], "1,020.00 ₼");
    // A negative balance (written by an older program) is red.
    move("m5", "out", 2000, "2026-03-15T11:00:00");
    screen()._safe_refresh();
    // 1020 − 2000 leaves −980. The row was inserted past the store, since the screen itself
    // refuses to take out more than there is.
    EXPECT_EQ(screen().safe_bal_lbl->cget("text_color"), COLOR_RED);
}

TEST_F(SafeScreenTest, CashGoesInAndOutWithANoteAndAnOverdrawIsRefused) {
    open_safe();
    struct Case {
        const char* kind;
        // The answers are given to the prompts in turn, first the amount and then the note. An
        // empty optional is a cancelled prompt, while "" is a note left blank and confirmed.
        std::deque<std::optional<std::string>> answers;
        double balance_after;
        std::string warning;  // "" none
    };
    // The cases run on one safe, so each balance builds on the ones before. "150,5" is read with a
    // decimal comma; 0,001 is refused as not above zero; "abc" stores nothing and warns of
    // nothing. Putting in may go without a note, taking out may not, and a note of spaces counts
    // as none. 150.51 is one qəpik over the 150.50 held, and exactly 150.50 empties the safe.
    const Case cases[] = {
        {"in", {"150,5", ""}, 150.5, ""},
        {"in", {"0,001", "bank"}, 150.5, "warning|Seyf|Məbləğ 0-dan böyük olmalıdır"},
        {"in", {"abc"}, 150.5, ""},
        {"in", {"20", std::nullopt}, 150.5, ""},
        {"out", {"10", "  "}, 150.5, "warning|Seyf|Pulu kimin / nə üçün götürdüyünü yazın"},
        {"out", {"150.51", "Sahibkar"}, 150.5, "warning|Seyf|Seyfdə kifayət qədər pul yoxdur (qalıq 150.50 ₼)"},
        {"out", {"150.50", "Sahibkar"}, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.answers.front().value_or("-"));
        // The fake dialogs pile up what they are shown, so the lists are emptied and the
        // comparison below sees this case's messages alone.
        dialogs->messages.clear();
        dialogs->prompts.clear();
        dialogs->values = c.answers;
        screen()._safe_move(c.kind);
        EXPECT_EQ(balance(), c.balance_after);
        EXPECT_EQ(dialogs->messages, c.warning.empty() ? Texts{} : Texts{c.warning});
    }
    // The out question shows the balance; the stored moves name the user and the note.
    dialogs->values = {std::nullopt};
    // The amount prompt is cancelled at once, so this call stores nothing and serves to read its
    // text, now with the balance at 0.00.
    screen()._safe_move("out");
    EXPECT_EQ(dialogs->prompts.back(), "Seyf — pul götürmək|Məbləğ (₼):\nSeyfdə: 0.00 ₼|");
    // With the clock faked both rows may carry the same time. The kind then settles the order,
    // "in" before "out".
    const Records rows = db().conn().query("SELECT * FROM safe_moves ORDER BY created_at, kind");
    // Two of the seven cases were accepted, so two rows exist; refusals and cancelled prompts left
    // none.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["kind"], "in");
    EXPECT_EQ(rows[0]["amount"], 150.5);
    EXPECT_EQ(rows[0]["note"], "");
    EXPECT_EQ(rows[1]["note"], "Sahibkar");
    EXPECT_EQ(rows[1]["user"], "Administrator");
    EXPECT_EQ(screen().safe_tree->items().size(), 2u);
    EXPECT_EQ(text_of(screen().safe_bal_lbl->cget("text")), "Seyfdə:  0.00 ₼");
}

TEST_F(SafeScreenTest, ClosedShiftsWaitInTheListUntilTheirCashIsHandedOverOnce) {
    // Shifts s1 to s7 close on 11 to 17 March with 100 to 700 in steps of 100, except that s7 has
    // no counted cash at all and gets a null.
    for (int i = 1; i <= 7; ++i)
        varokan::testing::insert_shift(db(), "s" + std::to_string(i),
                                       {{"status", "closed"},
                                        {"closed_at", "2026-03-1" + std::to_string(i) + "T20:00:00"},
                                        {"counted_cash", i == 7 ? Record() : Record(100.0 * i)}});
    // Closed on 1 February, well outside the 14 days the list covers, so it must not appear.
    varokan::testing::insert_shift(db(), "old", {{"status", "closed"}, {"closed_at", "2026-02-01T20:00:00"}});
    open_safe();
    const Texts shown = varokan::testing::texts_under(screen().safe_pending);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], "⚠  Seyfə yazılmamış bağlı növbələr (son 14 gün):");
    // The area also holds the heading and the button texts, so the shift lines are picked out by
    // the cashier's name. Five come back, newest first: s1 and s2 are recent enough but fall
    // beyond the fifth line. A missing count is shown as 0.00.
    Texts lines;
    for (const std::string& t : shown)
        if (t.rfind("Kassir Bir", 0) == 0) lines.push_back(t);
    EXPECT_EQ(lines, (Texts{"Kassir Bir  •  17.03 20:00  •  sayılan nağd 0.00 ₼",
                            "Kassir Bir  •  16.03 20:00  •  sayılan nağd 600.00 ₼",
                            "Kassir Bir  •  15.03 20:00  •  sayılan nağd 500.00 ₼",
                            "Kassir Bir  •  14.03 20:00  •  sayılan nağd 400.00 ₼",
                            "Kassir Bir  •  13.03 20:00  •  sayılan nağd 300.00 ₼"}));
    loop::wait(150);
    EXPECT_FALSE(loop::screenshot("safe67_safe_pending", window->path()).empty());
    // The shift without counted cash: its preset 0.00 confirmed stores nothing.
    dialogs->values = {"0.00"};
    // The first matching button belongs to the newest shift, s7.
    button("Seyfə yaz", screen().safe_pending)->invoke();
    loop::settle();
    EXPECT_EQ(dialogs->prompts.back(), "Seyf|Növbə: Kassir Bir\nSayılan nağd: 0.00 ₼\n\nSeyfə qoyulan (₼):|0.00");
    // A hand-over of zero is no movement, so the shift stays in the waiting list.
    EXPECT_EQ(moves(), 0);
    // The counted 600 of the next shift, confirmed: one hand-over, gone from the list.
    const Record s6 = store().shifts_not_in_safe()[1];
    EXPECT_EQ(s6["id"], "s6");
    dialogs->values = {"600.00"};
    screen()._safe_from_shift(s6);
    // The fake needs a fresh answer for the second call. The record in hand is now out of date,
    // and the store must still not take the same shift's cash twice.
    dialogs->values = {"600.00"};
    screen()._safe_from_shift(s6);  // a second computer's screen, not yet reloaded
    EXPECT_EQ(moves(), 1);
    EXPECT_EQ(balance(), 600.0);
    EXPECT_EQ(db().conn().scalar("SELECT kind FROM safe_moves WHERE shift_id = 's6'"), "z_in");
    // The screen reloaded its waiting list after the hand-over, so the shift's closing time is no
    // longer found in it.
    for (const std::string& t : varokan::testing::texts_under(screen().safe_pending))
        EXPECT_EQ(t.find("16.03 20:00"), std::string::npos) << t;
    // The store made the movement's id itself. With a single row in the table it can be read back
    // and used to find the row on the screen.
    EXPECT_EQ(row(text_of(db().conn().scalar("SELECT id FROM safe_moves")))[1], "Növbədən (Z)");
}

TEST_F(SafeScreenTest, DeletionsAreRefusedOrAllowedByWhatTheSafeHolds) {
    move("z", "z_in", 500, "2026-03-02T21:00:00");
    move("e", "expense", 100, "2026-03-03T10:00:00", "Administrator", "e1");
    move("o", "out", 350, "2026-03-04T10:00:00");
    move("i", "in", 100, "2026-03-05T10:00:00");
    open_safe();
    ASSERT_NE(screen().delete_btn, nullptr);
    struct Case {
        const char* select;  // "" nothing selected
        std::string message;
        int64_t moves_after;
    };
    // The safe starts with 500 − 100 − 350 + 100 = 150. Deleting the 500 would leave −350, so it
    // is refused. Once the 350 taken out is deleted the balance is 500, and deleting the same 500
    // then leaves exactly 0, which is allowed. The expense is refused whatever the balance,
    // because it belongs to another section.
    const Case cases[] = {
        {"", "info|Seyf|Silmək üçün sətri seçin.", 4},
        {"e", "warning|Seyf|Bu yazı xərcdən / firma və ya borc ödənişindən yaranıb — onu öz bölməsindən silin", 4},
        {"z", "warning|Seyf|Silinsə, seyfin qalığı mənfi olar", 4},
        {"o", "", 3},
        {"z", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        dialogs->messages.clear();
        // An empty id cannot be selected, so that case clears the selection through Tk instead.
        if (*c.select) screen().safe_tree->select_only(c.select);
        else screen().safe_tree->call("selection", {"set", ""});
        screen()._safe_delete_selected();
        EXPECT_EQ(dialogs->messages, c.message.empty() ? Texts{} : Texts{c.message});
        EXPECT_EQ(moves(), c.moves_after);
    }
    EXPECT_EQ(dialogs->questions.back(), "Seyf|Seçilən yazı silinsin?");
    // What remains is the 100 put in and the expense of 100, which cancel out to the balance of 0.
    EXPECT_EQ(screen().safe_tree->items(), (Texts{"i", "e"}));
    EXPECT_EQ(balance(), 0.0);
    // Declining the question deletes nothing.
    dialogs->answer = false;
    screen().safe_tree->select_only("i");
    screen()._safe_delete_selected();
    EXPECT_EQ(moves(), 2);
    // A user who is no administrator gets no delete button.
    sign_in("kassir1", "Kassir", "Kassir Bir");
    // Goes through another screen first, so that the safe is entered anew with the cashier signed
    // in and its buttons are decided for that user.
    window->_navigate("shifts");
    loop::settle();
    open_safe();
    EXPECT_EQ(screen().delete_btn, nullptr);
    EXPECT_EQ(button("🗑  Yazını sil"), nullptr);
    // Printing stays open to the cashier; deletion alone is withheld.
    EXPECT_NE(button("🖨  Çap"), nullptr);
}

// Works on the text function alone, with a made-up report and no window. The balance now, 80,
// deliberately differs from the closing −11095.5, which shows that the last line is taken from its
// own field.
TEST(SafeStatementText, FortyColumnsWithEveryMovementAndTheTotals) {
    const Record report = {
        {"opening", 1100.0}, {"in", 150.0}, {"out", 12345.5}, {"closing", -11095.5}, {"balance_now", 80.0},
        {"rows", Record::array({Record{{"created_at", "2026-03-02T21:05:09.123"}, {"kind_name", "Növbədən (Z)"},
                                       {"note", ""}, {"sign", 1}, {"amount", 150.0}, {"balance", 1250.0}},
                                Record{{"created_at", "2026-03-05T10:00:00"},
                                       {"kind_name", "Firmaya ödəniş uzun bir adla yazılmış növ adı"},
                                       {"note", std::string(50, 'q')}, {"sign", -1}, {"amount", 12345.5},
                                       {"balance", -11095.5}}})}};
    const std::string text = safe_statement_text(report, "Bu ay", "Şirin İlham Market", "15.03.2026 12:00");
    // A line has at most 40 characters, counted as letters and not as bytes. The long kind name is
    // cut after the 12 characters of date and time, the note of 50 letters is indented by two and
    // cut at 38, and an empty note takes no line. The shop's name is put in capitals by the local
    // rule, i becoming İ.
    const Texts want = {
        "           ŞİRİN İLHAM MARKET           ",
        "             SEYF HESABATI              ",
        "                 Bu ay                  ",
        "         Çap: 15.03.2026 12:00          ",
        std::string(40, '-'),
        "Dövrün əvvəli:                   1100.00",
        "02.03 21:05 Növbədən (Z)",
        "                      +150.00  = 1250.00",
        "05.03 10:00 Firmaya ödəniş uzun bir adla",
        "  " + std::string(38, 'q'),
        "                  -12345.50  = -11095.50",
        std::string(40, '-'),
        "Mədaxil:                          150.00",
        "Məxaric:                        12345.50",
        "Dövrün sonu:                   -11095.50",
        "Seyfdə indi:                       80.00",
    };
    EXPECT_EQ(text, [&] {
        std::string joined;
        // The line break goes before each line but the first, so the expected text has none at its
        // end.
        for (const std::string& line : want) joined += (joined.empty() ? "" : "\n") + line;
        return joined;
    }());
    // An empty period and no shop name; a name longer than the line is cut, not padded.
    const Record empty = {{"opening", 0.0}, {"in", 0.0}, {"out", 0.0}, {"closing", 0.0}, {"balance_now", 0.0},
                          {"rows", Record::array()}};
    const std::string none = safe_statement_text(empty, "Hamısı", "", "01.01.2026 00:00");
    // Forty columns and the line break make 41. Without a shop name the program's own name takes
    // its place, centred.
    EXPECT_EQ(none.substr(0, 41), "                VAROKAN                 \n");
    // Ten breaks make eleven lines: four of heading, a rule, the opening balance, a second rule
    // and four totals. No line stands in for the missing movements.
    EXPECT_EQ(std::count(none.begin(), none.end(), '\n'), 10);
    EXPECT_EQ(safe_statement_text(empty, "Hamısı", std::string(45, 'a'), "x").substr(0, 41),
              std::string(40, 'A') + "\n");
    // 8 characters, 26 spaces and 6 characters make 40. The letter ə takes two bytes in UTF-8 but
    // one column, so padding by bytes would come out one short.
    EXPECT_EQ(safe_statement_row("Mədaxil:", "350.00"), "Mədaxil:" + std::string(26, ' ') + "350.00");
}

// The real print layer: the statement as a raw job of a print server of the test's own,
// read back.
TEST_F(SafeScreenTest, TheStatementPrintsOnTheReceiptPrinter) {
    varokan::testing::CupsReceiptQueue queue(*window);
    // A machine that cannot run the print server skips the test with the reason. A server that
    // runs but does not take the printer is a failure, shown with its log.
    if (!queue.skip.empty()) GTEST_SKIP() << queue.skip;
    ASSERT_TRUE(queue.added) << queue.cups->log();
    move("m1", "in", 1100, "2026-03-01T09:00:00");
    move("m2", "z_in", 150, "2026-03-02T21:00:00");
    open_safe();
    screen()._safe_print();
    // The job goes through a separate print server, so its output file appears some time after
    // _safe_print() returns.
    const std::string job = varokan::testing::wait_for_file(queue.cups->file("cek.bin.job1"));
    // The search strings keep to plain ASCII, so they do not depend on how ə is encoded for the
    // printer. The line starts with "Seyfdə", and 12 characters, 21 spaces and the 7 of the amount
    // fill the 40 columns.
    const std::string now_line = " indi:" + std::string(21, ' ') + "1250.00";
    for (const std::string& line : {std::string("SEYF HESABATI"), std::string(22, ' ') + "+150.00  = 1250.00\n", now_line})
        EXPECT_NE(job.find(line), std::string::npos) << line;
    EXPECT_TRUE(dialogs->messages.empty());
}

}  // namespace
}  // namespace varokan::app
