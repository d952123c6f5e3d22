// The X/Z report window over the retail main window, driven as a user would: what X and Z
// show and leave out, the cash and extra cards, printing and saving the one text taken at
// opening under the one name, the keys and the buttons, the size, and no window for a
// summary the report cannot be made of. Pictures of X and Z in light and dark.
#include "app/screens/shift_report/shift_report_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cash_desk/window_desk.h"
#include "app/list_tables/list_tables.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "store/clock.h"
#include "store/shift_report_text.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/widget_walk.h"
#include "tests/app/window_fixture.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/progress_bar.h"
#include "ui/scrollable_frame.h"
#include "ui/tcl.h"
#include "ui/theme.h"

namespace varokan::app {
namespace {

// Opens real report windows over a real main window and reads their widgets, while printing,
// dialogs and the clock are replaced. ReportMainWindow installs a ReportDesk, which appends each
// print job to the window's own list instead of printing it. The ShiftReport fixture opens a
// store, names the shop and stops the clock at 22:15:30, and its open() returns a report once its
// timers have run. Tests then press keys or invoke buttons and look at the widgets, the print list
// or the recorded dialogs. Closing a report ends its widgets, so tests keep the path as a string
// when they need it afterwards.
struct ReportPrint {
    std::string name, text, parent;
};

// The window's cash desk with its printing replaced by a list of what it was handed.
class ReportDesk : public WindowDesk {
  public:
    // The desk keeps a reference to the list, so the list must outlive every print call.
    ReportDesk(MainWindow& window, std::vector<ReportPrint>& printed)
        : WindowDesk(window), printed_(printed) {}
    bool _print_text(const std::string& text, const std::string& name,
                     ui::Widget* parent) override {
        // The parent is noted by its path, not its pointer, so an entry can still be read after
        // the report window has closed. A null parent becomes an empty path.
        printed_.push_back({name, text, parent ? parent->path() : ""});
        return true;
    }

  private:
    std::vector<ReportPrint>& printed_;
};

// The main window with its receipt printer replaced by a list of what it was handed.
class ReportMainWindow : public MainWindow {
  public:
    // The desk is set in the constructor's body because by then the base window and the list both
    // exist, and the desk needs the two of them.
    explicit ReportMainWindow(const std::string& mode) : MainWindow(mode) {
        set_desk(std::make_unique<ReportDesk>(*this, printed));
    }
    // As a member of the derived class, this list is destroyed before the MainWindow part, so
    // nothing may print while the base class is being torn down.
    std::vector<ReportPrint> printed;
};

// The closing time is present even when the shift is used for an X report, which lets the tests
// show that X ignores it. Its fraction of a second must not reach the period line.
const Record SHIFT{{"id", "s1"},
                   {"full_name", "Aysel Quliyeva"},
                   {"opened_at", "2024-03-05T08:00:00"},
                   {"closed_at", "2024-03-05T22:10:00.250000"},
                   {"status", "closed"}};

// A busy closed day: three ways of paying, refunds of an older receipt, a discount,
// card-to-card, cash in and out, counted cash with a surplus and a safe deposit.
Record busy_summary() {
    // The figures agree with each other: 800 + 400 + 50 = 1250 in turnover, 100 + 800 + 50 - 20 =
    // 930 expected in the drawer, and 935 - 930 = 5 of difference. Change one and its partners
    // must follow, since the tests compare the resulting texts.
    return Record{{"total", 1250},        {"sales_count", 40},      {"cash", 800},
                  {"cash_count", 25},     {"card", 400},            {"card_count", 14},
                  {"credit", 50},         {"credit_count", 1},      {"refund_count", 2},
                  {"refund_total", 30},   {"old_refund_count", 1},  {"old_refund_total", 10},
                  {"discount", 12.5},     {"c2c", 100},             {"c2c_count", 3},
                  {"bonus_used", 5},      {"opening_cash", 100},    {"cash_in", 50},
                  {"paid_out", 20},       {"expected_cash", 930},   {"counted_cash", 935},
                  {"difference", 5},      {"to_safe", 400}};
}

// Every line the report knows: five ways of paying, every cash line and every extra, with
// two sellers' bonus.
Record every_line_summary() {
    Record summ = busy_summary();
    // All these keys get the same long amount to strain the layout. The sums no longer add up, so
    // this summary suits tests of widths and places, not of arithmetic.
    for (const char* key : {"prepaid", "gift_paid", "debt_paid_cash", "deposit_in_cash",
                            "gift_sold_cash", "deposit_out_cash", "bonus_earned",
                            "debt_paid_card", "deposit_in_card", "gift_sold_card"})
        summ[key] = 12345.67;
    // The cashier's bonus equals the two sellers' shares, 30 + 12.
    summ["cashier_bonus"] = 42;
    summ["seller_bonus"] = Record::array({Record{{"seller", "Leyla Məmmədova-Hüseynova"},
                                                 {"count", 31}, {"bonus", 30}},
                                          Record{{"seller", "Rauf"}, {"count", 9}, {"bonus", 12}}});
    return summ;
}

// Fixture shared by the behaviour tests and the pictures. It runs on a 1366x768 screen, starts
// every test with an open store and a named shop, and closes any report a test has left open.
class ShiftReport : public varokan::testing::ShellFixture<ReportMainWindow> {
  protected:
    ShiftReport() : ShellFixture("1366x768") {}
    void SetUp() override {
        // The base set-up comes first because the steps after it use the window. The shop name is
        // written once the store is open. The clock is then held at a minute that differs from the
        // shift's opening (08:00) and closing (22:10), so a report name shows which time it was
        // made from.
        ShellFixture::SetUp();
        dialogs = &varokan::testing::install_fake_dialogs(*window);
        open_own_store();
        window->_build_layout();
        table_dialogs = &varokan::testing::install_fake_table_dialogs(window->tables());
        window->_set_meta("business_name", "Bərəkət Market");
        set_fake_now(local_time(2024, 3, 5, 22, 15, 30));
        loop::settle();
    }
    void TearDown() override {
        // Reports are closed while the main window still stands, and the faked clock is released
        // before the base takes the rest down. The list is a copy, so closing windows does not
        // disturb the loop.
        for (ShiftReportWindow* open : reports()) open->close();
        loop::settle();
        set_fake_now(std::nullopt);
        ShellFixture::TearDown();
    }
    // Opens a report and lets its grab and focus timers run.
    ShiftReportWindow& open(const Record& summ, bool final, const Record& shift = SHIFT) {
        ShiftReportWindow* report = open_shift_report(*window, shift, summ, final);
        // A reference cannot stand for "no window", so a refused report ends the test here. Tests
        // that expect a refusal call open_shift_report directly.
        if (!report) throw std::runtime_error("no report window");
        loop::wait(260);
        return *report;
    }
    std::vector<ShiftReportWindow*> reports() {
        return varokan::testing::widgets_under<ShiftReportWindow>(window.get());
    }
    static std::string text(ui::Widget* w) { return w->cget("text").get<std::string>(); }
    // The texts of the labels under `w`, in building order.
    static std::vector<std::string> texts(ui::Widget* w) {
        std::vector<std::string> out;
        for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(w)) out.push_back(text(l));
        return out;
    }
    // The grid row and column of `w`.
    static std::pair<int, int> grid_place(ui::Widget* w) {
        // Tk returns the grid options as a flat list of keys and values, which can be read as a
        // dict. The widget must be managed by grid, otherwise the list is empty and has no -row.
        const std::string info = ui::Tk::get().call({"grid", "info", w->path()});
        auto at = [&](const char* key) {
            return std::stoi(ui::Tk::get().call({"dict", "get", info, key}));
        };
        return {at("-row"), at("-column")};
    }
    // Takes a path rather than a widget, so it can be asked about a window that has already been
    // destroyed.
    static bool exists(const std::string& path) {
        return ui::Tk::get().call({"winfo", "exists", path}) == "1";
    }
    static void press(const std::string& path, const std::string& keysym) {
        // Tk sends generated key events to the widget that has the focus, so the focus has to be
        // moved before the key is pressed.
        loop::give_focus(path);
        ui::Tk::get().call({"event", "generate", path, "<KeyPress>", "-keysym", keysym});
        loop::settle();
    }
    std::string expected_text(const Record& summ, bool final, const Record& shift = SHIFT) {
        // Uses the same text builder as the program, so comparisons with it prove which text was
        // handed on, not how that text is laid out. The text carries the current time, so call
        // this before moving the faked clock.
        return shift_report_text(shift, summ, final, "Bərəkət Market");
    }

    varokan::testing::FakeDialogs* dialogs = nullptr;
    varokan::testing::FakeTableDialogs* table_dialogs = nullptr;
};

TEST_F(ShiftReport, AnXReportIsInterimAndNeverShowsTheCountedCash) {
    ShiftReportWindow& x = open(busy_summary(), false);
    EXPECT_EQ(x.title(), "X hesabat");
    EXPECT_EQ(text(x.head_title), "X hesabat");
    EXPECT_EQ(text(x.chip), "  aralıq hesabat  ");
    EXPECT_EQ(x.chip->cget("text_color"), COLOR_BLUE);
    EXPECT_EQ(text(x.shop_line), "Bərəkət Market · Kassir: Aysel Quliyeva");
    EXPECT_EQ(text(x.period), "05.03.2024 08:00  →  indi");
    EXPECT_EQ(x.offline_note, nullptr);
    EXPECT_EQ(text(x.turnover), "1,250.00 ₼");
    // This line groups thousands with a comma and names the currency, unlike the payment tiles,
    // which use a blank and no currency.
    EXPECT_EQ(text(x.counts), "40 satış · qaytarma 2 (\u221230.00 ₼) · endirim 12.50 ₼");
    // Even though the summary holds counted cash.
    EXPECT_TRUE(x.count_values.empty());
    // The 2215 is the faked present minute, not the shift's 08:00 opening.
    EXPECT_EQ(x.snapshot().name, "X_hesabat_20240305_2215");
    // The report holds the grab, so the main window takes no clicks while it is open.
    EXPECT_EQ(ui::grab_current(), x.path());
}

TEST_F(ShiftReport, AZReportShowsTheCloseTheCountedCashAndTheSafe) {
    ShiftReportWindow& z = open(busy_summary(), true);
    EXPECT_EQ(z.title(), "Z hesabat");
    EXPECT_EQ(text(z.chip), "  ✓ Növbə bağlandı  ");
    EXPECT_EQ(z.chip->cget("text_color"), COLOR_EMERALD);
    EXPECT_EQ(text(z.period), "05.03.2024 08:00  →  05.03.2024 22:10");
    // Stops the test before the indexed reads below if a tile is missing. The order is counted,
    // difference, safe.
    ASSERT_EQ(z.count_values.size(), 3u);
    EXPECT_EQ(text(z.count_values[0]), "935.00 ₼");
    EXPECT_EQ(text(z.count_values[1]), "+5.00 ₼");
    EXPECT_EQ(z.count_values[1]->cget("text_color"), COLOR_EMERALD);
    EXPECT_EQ(text(z.count_values[2]), "400.00 ₼");
    // A Z report is also named after the minute it was opened, 22:15, not after the shift's close
    // at 22:10.
    EXPECT_EQ(z.snapshot().name, "Z_hesabat_20240305_2215");
}

TEST_F(ShiftReport, TheCountedTilesFollowWhatTheSummaryHolds) {
    Record summ = busy_summary();
    summ.erase("to_safe");
    // Counted and expected cash still differ by +5 here, so a tile reading -0.50 shows that the
    // report takes the stored difference and does not work it out again.
    summ["difference"] = -0.5;
    ShiftReportWindow& short_day = open(summ, true);
    ASSERT_EQ(short_day.count_values.size(), 2u);
    EXPECT_EQ(text(short_day.count_values[1]), "-0.50 ₼");
    EXPECT_EQ(short_day.count_values[1]->cget("text_color"), COLOR_RED);
    short_day.close();
    // A Z summary without counted cash (a preliminary one) goes on to the extras.
    summ.erase("counted_cash");
    summ.erase("difference");
    EXPECT_TRUE(open(summ, true).count_values.empty());
}

TEST_F(ShiftReport, AnOfflineSummaryCarriesTheAmberNote) {
    // Little more than the totals and the mark: without a sales count the counts line must still
    // read "0 satış", although there is a turnover of 20.
    Record summ{{"total", 20}, {"expected_cash", 20}, {"cash", 20}, {"offline", true}};
    ShiftReportWindow& x = open(summ, false);
    ASSERT_NE(x.offline_note, nullptr);
    EXPECT_EQ(text(x.offline_note),
              "⚠ Oflayn — ilkin hesab (bu kassanın satışları); dəqiq Z serverdə");
    EXPECT_EQ(x.offline_note->cget("text_color"), COLOR_AMBER);
    // Between the period line and the turnover caption.
    const std::vector<std::string> head = texts(x.offline_note->parent());
    // The note's index among its parent's labels; the neighbours on either side then prove its
    // place.
    const auto at = std::find(head.begin(), head.end(), text(x.offline_note)) - head.begin();
    EXPECT_EQ(head.at(at - 1), text(x.period));
    EXPECT_EQ(head.at(at + 1), "DÖVRİYYƏ");
    EXPECT_EQ(text(x.counts), "0 satış");
}

TEST_F(ShiftReport, PaymentTilesShareTheTurnoverByTheirBars) {
    ShiftReportWindow& z = open(busy_summary(), true);
    ASSERT_EQ(z.bars.size(), 3u);
    // Each bar is its amount over the sum of all three, 1250: 0.64, 0.32 and 0.04.
    EXPECT_DOUBLE_EQ(z.bars[0]->get(), 800.0 / 1250);
    EXPECT_DOUBLE_EQ(z.bars[1]->get(), 400.0 / 1250);
    EXPECT_DOUBLE_EQ(z.bars[2]->get(), 50.0 / 1250);
    EXPECT_EQ(z.bars[0]->cget("progress_color"), COLOR_EMERALD);
    EXPECT_EQ(z.bars[1]->cget("progress_color"), COLOR_BLUE);
    EXPECT_EQ(z.bars[2]->cget("progress_color"), COLOR_AMBER);
    const std::vector<std::string> tile = texts(z.bars[0]->parent());
    EXPECT_EQ(tile, (std::vector<std::string>{"💵 Nağd  (25)", "800.00"}));
    z.close();
    // A shift with nothing paid: every bar is empty.
    ShiftReportWindow& idle = open(Record{{"total", 0}, {"expected_cash", 0}}, false);
    // Cash and card keep their tiles even when the summary holds neither; the credit tile of the
    // busy day is gone.
    ASSERT_EQ(idle.bars.size(), 2u);
    for (ui::ProgressBar* bar : idle.bars) EXPECT_EQ(bar->get(), 0.0);
    EXPECT_EQ(texts(idle.bars[1]->parent()), (std::vector<std::string>{"💳 Kart", "0.00"}));
}

TEST_F(ShiftReport, FiveWaysOfPayingTakeTwoLinesAndKeepTheirAmountsWhole) {
    ShiftReportWindow& z = open(every_line_summary(), true);
    ASSERT_EQ(z.bars.size(), 5u);
    // Three tiles to a line, so the fourth starts row 1 at column 0.
    const std::vector<std::pair<int, int>> places = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}};
    for (size_t i = 0; i < places.size(); ++i) {
        ui::Widget* t = z.bars[i]->parent();
        EXPECT_EQ(grid_place(t), places[i]) << i;
        // A label that asks for more width than its tile has would be cut off, so the requested
        // width is compared with the tile's real one.
        for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(t))
            EXPECT_LE(l->req_width(), t->width()) << text(l);
    }
    EXPECT_EQ(texts(z.bars[3]->parent()),
              (std::vector<std::string>{"📌 Behdən (bron)", "12 345.67"}));
}

TEST_F(ShiftReport, TheCashCardAddsUpToWhatShouldBeInTheDrawer) {
    ShiftReportWindow& z = open(busy_summary(), true);
    const std::vector<std::string> cash = texts(z.cash_card);
    // One heading and five lines of three labels each (sign, caption, amount) make 16. An opening
    // or closing line has an empty sign label, which keeps the count at three. Labels beyond these
    // are not compared.
    const std::vector<std::string> lines(cash.begin(), cash.begin() + 16);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "💵  Kassadakı nağd pul",
                         "", "Açılış nağdı", "100.00",
                         "+", "Nağd satış", "800.00",
                         "+", "Kassaya mədaxil", "50.00",
                         "\u2212", "Kassadan ödəniş (firma, xərc)", "20.00",
                         "", "Kassada olmalı", "930.00 ₼"}));
    // The expected cash stands out: caption 15 bold, value 17 bold.
    std::vector<ui::Label*> labels = varokan::testing::widgets_under<ui::Label>(z.cash_card);
    EXPECT_EQ(labels[14]->cget("font"), (Record{{"size", 15}, {"weight", "bold"}}));
    EXPECT_EQ(labels[15]->cget("font"), (Record{{"size", 17}, {"weight", "bold"}}));
    EXPECT_EQ(labels[15]->cget("text_color"), z.snapshot().colors.text);
    EXPECT_EQ(labels[3]->cget("font"), (Record{{"size", 14}, {"weight", "bold"}}));
    EXPECT_EQ(labels[2]->cget("font"), (Record{{"size", 14}}));
}

TEST_F(ShiftReport, ExtrasStandTwoALineFlushLeft) {
    ShiftReportWindow& z = open(busy_summary(), true);
    const std::vector<std::string> extras = texts(z.extras_card);
    // Each cell holds its amount and then its label.
    EXPECT_EQ(extras, (std::vector<std::string>{"Əlavə",
                                                "30.00", "Qaytarma (2)",
                                                "10.00", "o cümlədən köhnə çeklər (1)",
                                                "12.50", "Endirim",
                                                "100.00", "Kartın içində KA (3)",
                                                "5.00", "Bonusla ödənilib"}));
    // Five extras: the last line holds one cell, on the left.
    auto* grid = varokan::testing::widgets_under<ui::Frame>(z.extras_card).front();
    // At two cells a line, five extras fill rows 0 and 1 and leave the fifth in row 2. Tk
    // separates the names with blanks, so a list without a blank cannot hold two cells.
    const std::string last = ui::Tk::get().call({"grid", "slaves", grid->path(), "-row", "2"});
    EXPECT_EQ(std::count(last.begin(), last.end(), ' '), 0) << last;
    EXPECT_EQ(ui::Tk::get().call({"grid", "slaves", grid->path(), "-row", "2", "-column", "0"}),
              last);
    // A long label wraps beside its amount instead of being cut.
    loop::wait(100);
    for (ui::Frame* cell : varokan::testing::widgets_under<ui::Frame>(grid)) {
        const auto labels = varokan::testing::widgets_under<ui::Label>(cell);
        ASSERT_EQ(labels.size(), 2u);
        // What the two labels ask for together must fit into the cell; a long label that had not
        // wrapped would exceed it.
        EXPECT_LE(labels[0]->req_width() + labels[1]->req_width(), cell->width())
            << text(labels[1]);
    }
}

TEST_F(ShiftReport, PrintingAndSavingHandOnTheOneTextTakenAtOpening) {
    const Record summ = busy_summary();
    ShiftReportWindow& x = open(summ, false);
    // Taken before the clock moves, so it holds the 22:15 of the opening.
    const std::string at_opening = expected_text(summ, false);
    const std::string path = x.path();
    // Enter anywhere in the window prints; twice gives two copies.
    press(x.turnover->path(), "Return");
    press(path, "Return");
    // From here on, a text or name made anew at printing or saving would carry 22:40 and fail the
    // comparisons below.
    set_fake_now(local_time(2024, 3, 5, 22, 40));
    x.print_btn->invoke();
    loop::settle();
    // Two presses of Enter and one of the button.
    ASSERT_EQ(window->printed.size(), 3u);
    for (const auto& printed : window->printed) {
        EXPECT_EQ(printed.name, "X_hesabat_20240305_2215");
        EXPECT_EQ(printed.text, at_opening);
        EXPECT_EQ(printed.parent, path);
    }
    // Makes the comparison above meaningful: the text does contain the minute, so it would differ
    // if it were built again later.
    EXPECT_NE(at_opening.find("05.03.2024 22:15"), std::string::npos);

    const std::filesystem::path file = dir.path() / "hesabat.txt";
    // The path the faked save dialog hands back, as if the user had picked this file.
    table_dialogs->save_answer = file.string();
    x.save_btn->invoke();
    loop::settle();
    ASSERT_EQ(table_dialogs->dialogs.size(), 1u);
    EXPECT_EQ(table_dialogs->dialogs[0].initialfile, "X_hesabat_20240305_2215.txt");
    // Opened as binary so that line ends are read as they were written and not translated on the
    // way in.
    std::ifstream in(file, std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    std::string crlf;
    // The saved file has CR LF line ends while the printed text has bare LF, so each LF is widened
    // before comparing.
    for (char c : at_opening) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(saved.str(), crlf);
    ASSERT_EQ(table_dialogs->boxes.size(), 1u);
    EXPECT_EQ(std::get<1>(table_dialogs->boxes[0]), "Saxlanıldı");
    // Cancelling the save dialog does nothing; the window stays open throughout.
    table_dialogs->save_answer = "";
    x.save_btn->invoke();
    loop::settle();
    EXPECT_EQ(table_dialogs->boxes.size(), 1u);
    EXPECT_TRUE(exists(path));
}

TEST_F(ShiftReport, EscapeTheButtonAndTheCloseBoxCloseTheWindow) {
    // Just the path is kept; the report object must not be used once Escape has closed the window.
    std::string path = open(busy_summary(), false).path();
    press(path, "Escape");
    EXPECT_FALSE(exists(path));
    ShiftReportWindow& second = open(busy_summary(), true);
    path = second.path();
    second.close_btn->invoke();
    loop::settle();
    EXPECT_FALSE(exists(path));
    path = open(busy_summary(), true).path();
    // Asks Tk for the script registered for the window's close box and runs it, as a click on the
    // box would.
    ui::Tk::get().eval_script(ui::Tk::get().call({"wm", "protocol", path, "WM_DELETE_WINDOW"}));
    loop::settle();
    EXPECT_FALSE(exists(path));
    EXPECT_TRUE(reports().empty());
    // None of the three ways of closing prints a copy on the way out.
    EXPECT_TRUE(window->printed.empty());
}

TEST_F(ShiftReport, ASummaryTheReportCannotBeMadeOfOpensNoWindow) {
    // This summary has no turnover total. Shifts with a total and the expected cash alone do open,
    // as the idle shift above shows.
    EXPECT_EQ(open_shift_report(*window, SHIFT, Record{{"expected_cash", 5}}, false), nullptr);
    Record no_time = SHIFT;
    no_time.erase("opened_at");
    EXPECT_EQ(open_shift_report(*window, no_time, busy_summary(), true), nullptr);
    loop::settle();
    EXPECT_TRUE(reports().empty());
    // One message for each refusal, in the order of the calls.
    ASSERT_EQ(dialogs->messages.size(), 2u);
    // A result of 0 means the message starts with this text; what follows it is left open.
    EXPECT_EQ(dialogs->messages[0].rfind("error|X hesabat|Növbənin hesabatı qurulmadı", 0), 0u)
        << dialogs->messages[0];
    EXPECT_EQ(dialogs->messages[1].rfind("error|Z hesabat|", 0), 0u) << dialogs->messages[1];
}

TEST_F(ShiftReport, AnUnnamedShopShowsVarokan) {
    // The name is cleared before opening, because the report takes the shop name into its snapshot
    // at that moment.
    window->_set_meta("business_name", "");
    ShiftReportWindow& x = open(busy_summary(), false);
    EXPECT_EQ(text(x.shop_line), "Varokan · Kassir: Aysel Quliyeva");
    // The printed text falls back to the same name as the head line, but in capitals and indented
    // by 16 blanks.
    EXPECT_EQ(x.snapshot().text.rfind(std::string(16, ' ') + "VAROKAN", 0), 0u);
}

TEST_F(ShiftReport, TheWindowIs560WideAndAsHighAsTheScreenAllows) {
    // The three values agree with the screen height less 120, held between 560 and 860: 600 - 120
    // = 480 is raised to 560, 768 - 120 = 648 stands, and 1080 - 120 = 960 is cut to 860.
    EXPECT_EQ(ShiftReportWindow::height_for(600), 560);
    EXPECT_EQ(ShiftReportWindow::height_for(768), 648);
    EXPECT_EQ(ShiftReportWindow::height_for(1080), 860);
    ShiftReportWindow& z = open(busy_summary(), true);
    const int screen_h = std::stoi(ui::Tk::get().call({"winfo", "screenheight", z.path()}));
    const double scale = z.scaling_factor();
    // Tk reports real pixels while the 560 and height_for are unscaled, so both are multiplied by
    // the scale and cut to whole pixels before comparing.
    EXPECT_EQ(std::stoi(ui::Tk::get().call({"winfo", "width", z.path()})),
              static_cast<int>(560 * scale));
    EXPECT_EQ(std::stoi(ui::Tk::get().call({"winfo", "height", z.path()})),
              static_cast<int>(ShiftReportWindow::height_for(screen_h) * scale));
    // The buttons stay in view under the scrolling body.
    const int bottom = z.close_btn->root_y() + z.close_btn->height() - z.root_y();
    EXPECT_LE(bottom, z.height());
}

using ShiftReportPictures = ShiftReport;

// Runs on the same fixture under a suite name of its own, so the pictures can be chosen or left
// out with a test filter.
TEST_F(ShiftReportPictures, XAndZInLightAndDark) {
    Record x_summ = busy_summary();
    x_summ["offline"] = true;
    for (const char* mode : {"light", "dark"}) {
        // Set before the windows are opened, so each is built in the look it is pictured in.
        ui::set_appearance_mode(mode);
        ShiftReportWindow& x = open(x_summ, false);
        loop::screenshot(std::string("shift_report_x_") + mode, x.path());
        // Each report is closed before the next opens, since an open one holds the grab.
        x.close();
        ShiftReportWindow& z = open(busy_summary(), true);
        loop::screenshot(std::string("shift_report_z_") + mode, z.path());
        z.close();
        // Every way of paying and the sellers' bonus, scrolled to the end.
        ShiftReportWindow& full = open(every_line_summary(), true);
        loop::screenshot(std::string("shift_report_z_full_top_") + mode, full.path());
        // 1.0 is the end of the scrolled body; the short wait lets it redraw before the picture.
        full.body->scroll_to(1.0);
        loop::wait(100);
        loop::screenshot(std::string("shift_report_z_full_") + mode, full.path());
        full.close();
        loop::settle();
    }
    // The look belongs to the whole program and not to this window, so it is put back for the
    // tests that run afterwards.
    ui::set_appearance_mode("light");
}

}  // namespace
}  // namespace varokan::app
