// The question-to-report window on the retail window: opening with chips and the day's
// summary, a typed question and a follow-up, the chart as bars and as a line, a question not
// understood and a failed call, the workbook saved and read back, the supplier order on the
// clipboard and in its link, the real engine, and a LAN client's answer from a worker while
// the window stays live. Pictures in light and dark.
#include "app/screens/ai_report/ai_report_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "analytics/question_entry.h"
#include "app/main_window.h"
#include "platform/platform.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_platform.h"
#include "tests/app/scripted_shell_fixture.h"
#include "tests/store/xlsx_readback.h"
#include "ui/button.h"
#include "ui/dialogs.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

// The three days sum to the 1 340.50 of the note. The negative middle day takes the line chart
// below zero, and ctx is what the window must hand to the engine with the next question.
Record daily_answer() {
    return Record{{"ok", true},
                  {"title", "Günlük satış — son 30 gün"},
                  {"cols", Record::array({"Gün", "Satış ₼"})},
                  {"rows", Record::array({Record::array({"01.12", 120.5}), Record::array({"02.12", -30.0}),
                                          Record::array({"03.12", 1250.0})})},
                  {"chart", Record{{"type", "line"}, {"x", "Gün"}, {"y", "Satış ₼"}}},
                  {"note", "cəmi 1 340.50 ₼"},
                  {"say", "Ən yüksək: 03.12 (1250.00 ₼), ən aşağı: 02.12 (-30.00 ₼)."},
                  {"intent", "daily"},
                  {"ctx", Record{{"q", "Son 30 gündə günlük satış"}, {"intent", "daily"}}}};
}

// The "order" flag is what brings up the chat button. The supplier's id decides whether a phone
// can be looked up: a test passes a stored supplier's id for a link with a number, or null for a
// link without one.
Record order_answer(const Record& supplier_id) {
    return Record{{"ok", true},
                  {"title", "Ağıllı sifariş — Alfa"},
                  {"cols", Record::array({"Mal", "Firma", "Gündə satılır", "Qalıq", "Neçə günə çatır", "Sifariş et",
                                          "Təxmini ₼"})},
                  {"rows", Record::array({Record::array({"Çay", "Alfa", 1.5, 2, 1.3, 12, 30.0}),
                                          Record::array({"Qənd", "Alfa", 2.0, 0, 0, 1500.0, 900.0})})},
                  {"chart", Record{{"type", "none"}}},
                  {"order", true},
                  {"supplier_id", supplier_id},
                  {"supplier", "Alfa"}};
}

// Runs the report window on a real main window with a canned engine. Tests get the window from
// open, ask through type_and_ask, then compare the widgets, the stored recent list, and what the
// fake browser and the engine were given.
class AiReportWindowTest : public varokan::testing::ScriptedShellFixture<MainWindow> {
  protected:
    AiReportWindowTest() : ScriptedShellFixture("1366x768") {}
    void SetUp() override {
        ScriptedShellFixture::SetUp();
        platform::Platform os = platform::system_platform();
        // Only the browser is replaced in the system platform, so links and files are recorded
        // instead of opened.
        os.browser = &browser;
        window->set_os(os);
        // Set for every test, so a dark mode left by another test cannot change the pictures.
        ui::set_appearance_mode("light");
        loop::settle();
    }
    void TearDown() override {
        // The report window is closed and its remaining events are run while the main window still
        // exists; the base class takes that down afterwards.
        if (auto w = AiReportWindow::open_now()) w->close();
        loop::settle();
        ScriptedShellFixture::TearDown();
    }
    // The cast to a reference throws std::bad_cast if the window's store is not a DataStore, so a
    // wrong setup stops the test at once.
    DataStore& db() { return dynamic_cast<DataStore&>(*window->shop_store()); }

    // The window over canned answers: `answers` by question, anything else not understood.
    std::shared_ptr<AiReportWindow> open(std::map<std::string, Record> answers, bool worker = false,
                                         int delay_ms = 0, int limit_ms = 60000) {
        AiAsking a;
        a.worker = worker;
        a.limit_ms = limit_ms;
        // The answers are copied into the function, so each opened window keeps its own set. The
        // fixture is captured by pointer and must outlive every call, also one made on a worker.
        a.run = [this, answers, delay_ms](const std::string& q, const Record& ctx) {
            {
                // The question is recorded before the delay and before the lookup, so a call still
                // under way, or one that will fail, is already counted. The lock ends before the
                // sleep; otherwise asked_n() would block the event loop for as long as the
                // pretended server works.
                std::lock_guard<std::mutex> hold(asked_lock);
                asked.emplace_back(q, ctx);
            }
            if (delay_ms) std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
            const auto it = answers.find(q);
            if (it == answers.end()) {
                // Two ways to get no answer: "boom" throws, as a broken call does, while any other
                // unlisted question returns ok = false with a text. The window treats them
                // differently.
                if (q == "boom") throw std::runtime_error("disk I/O error");
                return Record{{"ok", false}, {"error", "Sualı başa düşmədim. Belə soruşa bilərsiniz:\n• Firmalara borc"}};
            }
            return it->second;
        };
        AiReportWindow::_ai_report_window(*window, a);
        loop::settle();
        return AiReportWindow::open_now();
    }
    static void type_and_ask(AiReportWindow& w, const std::string& q) {
        w.qe->erase("0");
        // The placeholder is cleared before the text goes in, so that the entry holds only the
        // question.
        w.qe->remove_placeholder();
        w.qe->insert("0", q);
        // Tk sends generated key presses to the window with the focus, so the entry needs it
        // before Return. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(loop::give_focus(w.qe->entry_path()));
        ui::Tk::get().call({"event", "generate", w.qe->entry_path(), "<KeyPress>", "-keysym", "Return"});
        loop::settle();
    }
    static std::string text(ui::Widget* w) { return text_of(w->cget("text")); }
    // Asks Tk for the geometry manager: "pack" while the widget is packed, empty after it has been
    // taken out. This tells whether the window laid it out, not whether it is visible on the
    // screen.
    static bool shown(ui::Widget* w) { return ui::Tk::get().call({"winfo", "manager", w->path()}) == "pack"; }
    // The rows of the answer table (the one tree table in the table area).
    static size_t table_rows(AiReportWindow& w) {
        // The script looks two levels below the table area, adds up the top-level rows of each
        // Treeview and returns the sum as the value of its last command. With no table it is 0.
        return std::stoul(ui::Tk::get().call(
            {"eval", "set n 0; foreach f [winfo children " + w.table_box->path() +
                         "] { foreach c [winfo children $f] { if {[winfo class $c] eq \"Treeview\"} "
                         "{ incr n [llength [$c children {}]] } } }; set n"}));
    }
    std::string out_dir() {
        const auto d = dir.path() / "out";
        // An existing folder is no error here, so the same test can call this repeatedly and get
        // the same path.
        std::filesystem::create_directories(d);
        return d.string();
    }

    varokan::testing::FakeBrowser browser;
    // The questions the engine was given, with their contexts; a worker adds to it.
    size_t asked_n() {
        // Takes the lock because a worker may be adding a question at this moment. Tests without a
        // worker read the list directly, since their calls run on the test's own thread.
        std::lock_guard<std::mutex> hold(asked_lock);
        return asked.size();
    }
    std::mutex asked_lock;
    std::vector<std::pair<std::string, Record>> asked;
};

TEST_F(AiReportWindowTest, OpensWithRecentChipsAndTheDaysSummaryOnce) {
    // Five stored questions, one of which is also an example. Without it four remain, exactly the
    // number of recent places, so "c" is the last recent chip and the first example follows it.
    db().set_meta("ai_recent", R"(["Firmalara borc","Çayın satışı","a","b","c"])");
    const Record summary{{"ok", true},
                         {"title", "Bu günün xülasəsi"},
                         {"cols", Record::array({"", "Məlumat"})},
                         {"rows", Record::array({Record::array({"✅", "Satış 120.00 ₼"})})}};
    // The key is the question the window asks by itself shortly after opening; the state records
    // it under the other text checked below.
    auto w = open({{"bu gün üçün xülasə", summary}});
    ASSERT_TRUE(w);
    ASSERT_EQ(w->chip_buttons.size(), 10u);
    EXPECT_EQ(text(w->chip_buttons[0]), "🕘 Çayın satışı") << "an example is no recent chip";
    EXPECT_EQ(text(w->chip_buttons[3]), "🕘 c");
    EXPECT_EQ(text(w->chip_buttons[4]), "Bu gün üçün xülasə");
    EXPECT_FALSE(shown(w->canvas));
    EXPECT_FALSE(shown(w->wa_btn));
    EXPECT_EQ(text_of(w->xl_btn->cget("state")), "disabled");
    // The summary is asked from a timer, so the test keeps the event loop running until the title
    // arrives.
    ASSERT_TRUE(run_until([&] { return text(w->title_lbl) == "Bu günün xülasəsi"; }));
    EXPECT_EQ(w->state.q, "Ağıllı xülasə");
    EXPECT_TRUE(w->state.ctx.is_null()) << "the summary is no context for the next question";
    EXPECT_EQ(table_rows(*w), 1u);
    EXPECT_EQ(asked.size(), 1u);
    // Opening again brings the same window forward; nothing is asked again.
    AiReportWindow::_ai_report_window(*window, AiAsking{});
    loop::wait(400);  // past the 350 ms at which a new window would ask for its summary
    EXPECT_EQ(AiReportWindow::open_now(), w);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(text_of(db().get_meta("ai_recent")), R"(["Firmalara borc","Çayın satışı","a","b","c"])")
        << "the summary leaves the recent list alone";
}

TEST_F(AiReportWindowTest, AQuestionAndAFollowUpWithTheirChartTableAndRecentList) {
    Record follow = daily_answer();
    follow["chart"]["type"] = "bar";
    // With no summary sentence of its own, this answer leaves the label to the follow-up notice,
    // which quotes the question as the engine understood it.
    follow["say"] = "";
    follow["followup"] = "Son 30 gündə günlük satış Alfa";
    auto w = open({{"Son 30 gündə günlük satış", daily_answer()}, {"bəs Alfa?", follow}});
    // Outer blanks are dropped and inner runs become one. The canned answers are found by exact
    // text, so the answer itself depends on this.
    type_and_ask(*w, "  Son 30   gündə günlük satış ");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().first, "Son 30 gündə günlük satış");
    EXPECT_EQ(text(w->title_lbl), "Günlük satış — son 30 gün");
    EXPECT_TRUE(shown(w->say_lbl));
    // The status joins the number of rows with the answer's note.
    EXPECT_EQ(text(w->status), "3 sətir  ·  cəmi 1 340.50 ₼");
    EXPECT_TRUE(shown(w->canvas)) << "a line chart";
    EXPECT_EQ(ui::Tk::get().call({w->canvas->path(), "find", "withtag", "all"}).empty(), false);
    EXPECT_EQ(table_rows(*w), 3u);
    EXPECT_EQ(text_of(w->xl_btn->cget("state")), "normal");
    EXPECT_EQ(text(w->ask_btn), "Soruş  ➜");
    loop::screenshot("ai_report_line_light", w->win->path());

    type_and_ask(*w, "bəs Alfa?");
    EXPECT_EQ(asked.back().second["intent"], "daily") << "the context of the last answer goes along";
    EXPECT_EQ(text(w->say_lbl), "↪ Əvvəlki suala davam kimi başa düşdüm: «Son 30 gündə günlük satış Alfa».");
    EXPECT_TRUE(shown(w->canvas)) << "bars";
    loop::screenshot("ai_report_bars_light", w->win->path());
    // The list stores the follow-up as it was typed, not in the completed form shown in the label.
    EXPECT_EQ(text_of(db().get_meta("ai_recent")), R"(["bəs Alfa?","Son 30 gündə günlük satış"])");
}

TEST_F(AiReportWindowTest, NotUnderstoodClearsTheAnswerAFailedCallKeepsIt) {
    auto w = open({{"Son 30 gündə günlük satış", daily_answer()}});
    type_and_ask(*w, "Son 30 gündə günlük satış");
    // Copied now to show that neither of the two failures below changes the context, so a later
    // follow-up still refers to the last good answer.
    const Record ctx = w->state.ctx;

    // A thrown error replaces the status and clears the title, but leaves the table and the chart
    // of the previous answer in place.
    type_and_ask(*w, "boom");
    EXPECT_EQ(text(w->status), "✗ Hesabat alınmadı: disk I/O error");
    EXPECT_EQ(text(w->title_lbl), "");
    EXPECT_EQ(table_rows(*w), 3u) << "the previous answer stays";
    EXPECT_TRUE(shown(w->canvas));
    EXPECT_EQ(w->state.q, "boom");
    EXPECT_EQ(w->state.ctx, ctx);

    // An answer with ok = false empties the table and hides the chart, so there is nothing left to
    // save and the button is disabled.
    type_and_ask(*w, "nə?");
    EXPECT_EQ(text(w->status), "Sualı başa düşmədim. Belə soruşa bilərsiniz:\n• Firmalara borc");
    EXPECT_EQ(table_rows(*w), 0u);
    EXPECT_FALSE(shown(w->canvas));
    EXPECT_FALSE(shown(w->say_lbl));
    EXPECT_EQ(text_of(w->xl_btn->cget("state")), "disabled");
    EXPECT_EQ(w->state.ctx, ctx);
    // Only the answered question entered the list; the failed and the misunderstood one did not.
    EXPECT_EQ(text_of(db().get_meta("ai_recent")), R"(["Son 30 gündə günlük satış"])");

    const size_t before = asked.size();
    type_and_ask(*w, "   ");
    EXPECT_EQ(asked.size(), before) << "blanks ask nothing";
}

TEST_F(AiReportWindowTest, TheWorkbookIsSavedReadBackAndOpened) {
    auto w = open({{"Son 30 gündə günlük satış", daily_answer()}});
    type_and_ask(*w, "Son 30 gündə günlük satış");
    const std::string path = (std::filesystem::path(out_dir()) / "cavab.xlsx").string();
    // The scripted save dialog returns this path, in place of a user's choice.
    table_dialogs->save_answer = path;
    w->xl_btn->invoke();
    loop::settle();
    ASSERT_EQ(table_dialogs->dialogs.size(), 1u);
    // The suggested name has two blanks where the long dash of the title was removed.
    EXPECT_EQ(table_dialogs->dialogs[0].initialfile,
              "Günlük satış  son 30 gün " + day_text(local_today()) + ".xlsx");
    ASSERT_EQ(browser.pages, Texts{path});
    const varokan::testing::XlsxReadback book(path);
    EXPECT_EQ(book.sheets(), Texts{"Hesabat"});
    auto cells = book.cells("Hesabat");
    // Title in row 1, question in row 2, row 3 empty, headings in row 4 and the data from row 5,
    // so the third day's 1250.0 is in B7.
    EXPECT_EQ(cells["A1"].value, "Günlük satış — son 30 gün");
    EXPECT_TRUE(cells["A1"].look.bold);
    EXPECT_EQ(cells["A1"].look.size, 13);
    EXPECT_EQ(cells["A2"].value, "Sual: Son 30 gündə günlük satış");
    EXPECT_FALSE(cells.count("A3"));
    EXPECT_EQ(cells["B4"].value, "Satış ₼");
    EXPECT_TRUE(cells["B4"].look.bold);
    EXPECT_EQ(cells["A5"].value, "01.12");
    EXPECT_FALSE(cells["B7"].text) << "numbers stay numbers";
    EXPECT_EQ(std::stod(cells["B7"].value), 1250.0);
    // "Gün" is short and gets the least width, 12; "Satış ₼" has seven characters, and 7 + 6 = 13.
    EXPECT_EQ(book.column_width("Hesabat", 1), 12);
    EXPECT_EQ(book.column_width("Hesabat", 2), 13);

    // A workbook open in the spreadsheet program: the permission message, the old file kept.
    std::filesystem::permissions(out_dir(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    dialogs->messages.clear();
    w->xl_btn->invoke();
    loop::settle();
    // Restored before the checks, so a failed ASSERT cannot leave behind a folder whose contents
    // cannot be deleted.
    std::filesystem::permissions(out_dir(), std::filesystem::perms::owner_all);
    // Root writes regardless of permission bits, so the refusal can be checked only for an
    // ordinary user.
    if (::geteuid() != 0) {
        ASSERT_EQ(dialogs->messages.size(), 1u);
        EXPECT_EQ(dialogs->messages[0], "error|Xəta|Fayla yazmaq olmadı — Excel-də açıqdırsa bağlayın.");
        EXPECT_EQ(browser.pages.size(), 1u);
    }
}

TEST_F(AiReportWindowTest, TheOrderGoesToTheClipboardAndTheSuppliersChat) {
    // The phone is stored in local form. The link below needs the international one: the
    // separators go and the leading 0 becomes 994, giving 994501234567.
    const Record sid = db().add_supplier("Alfa MMC", "050-123 45 67")[0];
    auto w = open({{"Alfa nə sifariş edim", order_answer(sid)}, {"Ağıllı sifariş", order_answer(nullptr)}});
    type_and_ask(*w, "Alfa nə sifariş edim");
    EXPECT_TRUE(shown(w->wa_btn));
    loop::screenshot("ai_report_order_light", w->win->path());
    w->wa_btn->invoke();
    loop::settle();
    const std::string message = "Salam! sifariş (" + day_text(local_today()) +
                                "):\n\n1. Çay — 12\n2. Qənd — 1 500.00\n\nTəşəkkür edirik!";
    EXPECT_EQ(ui::clipboard_get(), message);
    ASSERT_EQ(browser.opened.size(), 1u);
    // rfind with position 0 tests the beginning only, since the rest of the link contains today's
    // date.
    EXPECT_EQ(browser.opened[0].rfind("https://wa.me/994501234567?text=Salam%21%20sifari", 0), 0u) << browser.opened[0];
    EXPECT_TRUE(dialogs->messages.empty()) << "a phone was found";

    // Set between the two orders, so the second message carries the trimmed name and a dash, which
    // the first one lacks.
    db().set_meta("business_name", " Sahil ");
    // This answer has a null supplier id, so no phone is found. The link opens without a number,
    // and the user is told to choose the recipient and that the text was also copied.
    type_and_ask(*w, "Ağıllı sifariş");
    w->wa_btn->invoke();
    loop::settle();
    ASSERT_EQ(browser.opened.size(), 2u);
    EXPECT_EQ(browser.opened[1].rfind("https://wa.me/?text=Salam%21%20Sahil%20%E2%80%94%20", 0), 0u) << browser.opened[1];
    ASSERT_EQ(dialogs->messages.size(), 1u);
    EXPECT_EQ(dialogs->messages[0],
              "info|📲 Sifariş|Firmanın telefonu yazılmayıb — WhatsApp-da kimə göndərəcəyinizi seçin.\n"
              "Mətn həm də kopyalandı (Ctrl+V ilə yapışdırmaq olar).");
}

TEST_F(AiReportWindowTest, TheRealEngineAnswersFromTheShop) {
    analytics::use_question_engine();  // as the program does at start-up
    // Called without an AiAsking, so the window uses its default engine, which must have been
    // installed before the question is asked.
    AiReportWindow::_ai_report_window(*window);
    loop::settle();
    auto w = AiReportWindow::open_now();
    ASSERT_TRUE(w);
    type_and_ask(*w, "Bu gün satış nə qədər");
    // The title is filled only by an answer that was understood; the status is printed on failure
    // because it holds the reason.
    EXPECT_FALSE(text(w->title_lbl).empty()) << text(w->status);
    EXPECT_EQ(text_of(db().get_meta("ai_recent")), R"(["Bu gün satış nə qədər"])");
}

// A LAN client asks the server from a worker: the window keeps drawing and answering its
// timers meanwhile, a second question is refused, and a server past the limit ends the wait.
TEST_F(AiReportWindowTest, OnALanClientTheWindowStaysLiveWhileTheServerAnswers) {
    // Each call sleeps 400 ms on the worker, long enough to look at the window while the answer is
    // still on its way.
    auto w = open({{"Son 30 gündə günlük satış", daily_answer()}, {"bu gün üçün xülasə", Record{{"ok", false}}}},
                  true, 400);
    // The opening summary must be finished first, because a question typed while the window is
    // busy is refused.
    ASSERT_TRUE(run_until([&] { return asked_n() == 1 && !w->state.busy; }));  // the summary's worker
    loop::settle();
    {
        std::lock_guard<std::mutex> hold(asked_lock);
        // The summary's entry is removed, so a later count of 1 means the typed question alone.
        asked.clear();
    }
    type_and_ask(*w, "Son 30 gündə günlük satış");
    EXPECT_EQ(text(w->ask_btn), "Gözləyin…");
    EXPECT_EQ(text(w->status), "🤖 Hesablanır…");
    bool ticked = false;
    // The 50 ms timer can fire during the 400 ms call only if the event loop is not blocked by it.
    w->win->after(50, [&ticked] { ticked = true; });
    ASSERT_TRUE(run_until([&] { return ticked; }));
    EXPECT_TRUE(w->state.busy) << "the timer ran while the server was still at work";
    // Typed while the first call is still running. The count is checked after the answer has
    // arrived, so a question merely put off until then would have a chance to show.
    type_and_ask(*w, "başqa sual");
    ASSERT_TRUE(run_until([&] { return text(w->title_lbl) == "Günlük satış — son 30 gün"; }));
    EXPECT_EQ(asked_n(), 1u) << "a question while busy is refused";
    EXPECT_EQ(text(w->ask_btn), "Soruş  ➜");
    w->close();
    loop::settle();

    // The limit of 150 ms ends before the 600 ms the worker sleeps, so the window gives up first
    // and must enable its button again.
    auto slow = open({{"x", daily_answer()}}, true, 600, 150);
    // The list still holds the question from the first window, so a count of 2 means that this
    // window's own summary call has started.
    ASSERT_TRUE(run_until([&] { return asked_n() == 2; }));
    type_and_ask(*slow, "x");
    ASSERT_TRUE(run_until([&] { return !slow->state.busy; }));
    EXPECT_EQ(text(slow->status), "✗ Hesabat alınmadı: Server vaxtında cavab vermədi — yenidən cəhd edin.");
    EXPECT_EQ(text(slow->ask_btn), "Soruş  ➜");
    loop::wait(500);  // the late answer lands in the dropped job
    EXPECT_EQ(text(slow->title_lbl), "");
}

TEST_F(AiReportWindowTest, DarkPicture) {
    // Set before the window opens, so that it is built in dark colours. Light is set again after
    // the picture, because the mode is not tied to this window.
    ui::set_appearance_mode("dark");
    auto w = open({{"Son 30 gündə günlük satış", daily_answer()}});
    type_and_ask(*w, "Son 30 gündə günlük satış");
    loop::screenshot("ai_report_line_dark", w->win->path());
    ui::set_appearance_mode("light");
}

}  // namespace
}  // namespace varokan::app
