// The window of a till's failed offline operations: the cells of its rows from the till's
// report (times, kinds, amounts, tries, reasons, and what an odd report gives), and the
// window itself under Xvfb on the main window: title, header, explanation, the five columns,
// twenty red striped rows, its size and place, the grab, an empty list, and the dark look.
#include <gtest/gtest.h>

#include "app/list_tables/table_tree.h"
#include "app/screens/dashboard/terminal_errors_window.h"
#include "tests/app/widget_kit_fixture.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app {
namespace {

// Checks first the plain function term_error_rows, which turns a till's errors array into table
// rows and needs no window, then the window that shows such rows. The window tests go through
// open(), which calls TermErrorsWindow::_term_errors on the fixture's main window and runs the
// event loop before anything is read back. What is compared comes from Tk (title, geometry, grab,
// headings) or from the widget tree under w->win. The fixture closes a window still open at the
// end, so a failed ASSERT does not leave it to the next test.
TEST(TermErrorRows, CellsOfEachFailedOperation) {
    const struct {
        const char* what;
        Record op;
        Texts cells;  // time, kind, amount, tries, reason
    } cases[] = {
        {"a refused sale",
         Record{{"name", "add_sale"}, {"created_at", "2024-03-05T14:07:33"}, {"total", 1234.5},
                {"tries", 7}, {"error", "ValueError: Müştəri tapılmadı"}},
         {"05.03 14:07", "Satış", "1,234.50 ₼", "7", "ValueError: Müştəri tapılmadı"}},
        {"the year's last minute", Record{{"name", "open_shift"}, {"created_at", "2024-12-31T23:59:59"}},
         {"31.12 23:59", "Növbə açılışı", "—", "0", ""}},
        {"a day alone", Record{{"name", "close_shift"}, {"created_at", "2024-03-05"}, {"tries", 0}},
         {"05.03 00:00", "Növbə bağlanışı", "—", "0", ""}},
        {"a time that is no date", Record{{"name", "refund_sale"}, {"created_at", "dünən"}},
         {"dünən", "Qaytarma", "—", "0", ""}},
        {"no time", Record{{"name", "partial_return"}, {"created_at", ""}}, {"", "Qismən qaytarma", "—", "0", ""}},
        {"zero is an amount", Record{{"name", "audit"}, {"total", 0}}, {"", "Jurnal", "0.00 ₼", "0", ""}},
        {"none is not", Record{{"name", "add_sale"}, {"total", nullptr}}, {"", "Satış", "—", "0", ""}},
        {"a text is not a number", Record{{"name", "add_sale"}, {"total", "çox"}}, {"", "Satış", "—", "0", ""}},
        {"a restaurant terminal's own kind", Record{{"name", "rs_pay"}, {"tries", 2}},
         {"", "rs_pay", "—", "2", ""}},
        {"a till of an earlier build names its time \"at\"",
         Record{{"name", "add_sale"}, {"at", "2026-03-14T09:12:00"}}, {"14.03 09:12", "Satış", "—", "0", ""}},
        {"an entry that is no record", Record("?"), {"", "", "—", "0", ""}},
    };
    // A case goes in alone, as an array of one, so its row has the iid 0: the iid is the row's
    // place in the report, not the operation's id.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<TableRow> rows = term_error_rows(Record::array({c.op}));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].iid, "0");
        EXPECT_EQ(rows[0].tags, Texts{"red"});
        Texts cells;
        for (const Record& v : rows[0].values) cells.push_back(text_of(v));
        EXPECT_EQ(cells, c.cells);
    }
    // A null in place of the list counts as no failed operations, so no row appears.
    EXPECT_TRUE(term_error_rows(nullptr).empty());
    // A reason longer than a till sends is cut to its 300 characters.
    const std::string long_reason(400, 'x');
    // A record without name, time or total still makes a row. The reason is its fifth cell, index
    // 4, and no mark is added where it was cut.
    EXPECT_EQ(text_of(term_error_rows(Record::array({Record{{"error", long_reason}}}))[0].values[4]),
              std::string(300, 'x'));
}

class TermErrorsWindowTest : public kit_testing::WidgetKitTest {
  protected:
    // The window is closed before the base class takes down its part; open_now() gives null when
    // none is open.
    void TearDown() override {
        if (auto open = TermErrorsWindow::open_now()) open->close();
        WidgetKitTest::TearDown();
    }
    // A till record with `n` failed sales, 0.50 ₼ apart.
    static Record till_with(int n) {
        Record errors = Record::array();
        // Even i make a sale with a total of 10.0 + 0.5 * i, odd i an opened shift with a null
        // total: i = 0 gives 10.00, i = 1 a dash, i = 2 gives 11.00. The minute is i itself, so n
        // must not exceed 60 if the times are to stay valid.
        for (int i = 0; i < n; ++i)
            errors.push_back(Record{{"id", "op" + std::to_string(i)},
                                    {"name", i % 2 ? "open_shift" : "add_sale"},
                                    {"created_at", "2026-03-14T09:" + std::string(i < 10 ? "0" : "") +
                                                       std::to_string(i) + ":00"},
                                    {"error", "ValueError: Oflayn satışın ödəniş hissələrinin cəmi uyğun deyil"},
                                    {"tries", i + 1},
                                    {"total", i % 2 ? Record() : Record(10.0 + 0.5 * i)}});
        return Record{{"name", "Kassa 3"}, {"user", "Leyla Kassir"}, {"errors", errors}};
    }
    std::shared_ptr<TermErrorsWindow> open(const Record& t) {
        auto w = TermErrorsWindow::_term_errors(*window, t);
        settle_window();
        return w;
    }
    // The extra 200 ms let timed steps of the window finish; tests read the grab right after
    // open().
    void settle_window() {
        loop::settle();
        wait(200);
    }
    // The texts of the labels in the window's rounded frame.
    Texts labels(const TermErrorsWindow& w) {
        // The frame is the window's first child, and children of another kind than Label are
        // passed over.
        Texts out;
        for (const auto& c : w.win->children().at(0)->children())
            if (c->kind() == "Label") out.push_back(text_of(c->cget("text")));
        return out;
    }
};

TEST_F(TermErrorsWindowTest, ListsTwentyFailedOperationsInRedRows) {
    auto w = open(till_with(20));
    ASSERT_NE(w->win, nullptr);
    EXPECT_EQ(tk({"wm", "title", w->win->path()}), "Kassa 3 — göndərilməyənlər");
    EXPECT_EQ(tk({"wm", "transient", w->win->path()}), window->path());
    EXPECT_EQ(labels(*w), (Texts{"⚠  Kassa 3: serverə yazıla bilməyən oflayn əməliyyatlar",
                                 "Kassa bunları hər dəfə yenidən göndərməyə çalışır və silmir — məlumat "
                                 "itmir. Səbəb aradan qalxanda (məs. silinmiş müştəri / növbə) özü "
                                 "yazılacaq. Davam edərsə, proqramçıya bu siyahının şəklini göndərin."}));
    ui::Widget* head = w->win->children().at(0)->children().at(0).get();
    EXPECT_EQ(head->cget("text_color"), Record(COLOR_RED));

    ListTable& table = *w->table;
    EXPECT_EQ(table.displayed(), (Texts{"t", "k", "s", "n", "e"}));
    Texts headings;
    // Asked with -text and no value, the Treeview's heading command returns the current text and
    // changes nothing.
    for (const char* id : {"t", "k", "s", "n", "e"}) headings.push_back(table.call("heading", {id, "-text"}));
    EXPECT_EQ(headings, (Texts{"Vaxt", "Növ", "Məbləğ", "Cəhd", "Səbəb"}));
    // Only the reason keeps to the left; the other cells are centred.
    EXPECT_EQ(table.call("column", {"e", "-anchor"}), "w");
    EXPECT_EQ(table.call("column", {"s", "-anchor"}), "center");

    const Texts items = table.items();
    ASSERT_EQ(items.size(), 20u);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i], std::to_string(i));
        // Tcl returns the tags as one list string. A row may carry both tags, so each is looked
        // for by itself and their order does not matter.
        const auto tags = ui::split_list(table.call("item", {items[i], "-tags"}));
        EXPECT_NE(std::find(tags.begin(), tags.end(), "red"), tags.end());
        // The stripe on the second row, the fourth, ...
        EXPECT_EQ(std::find(tags.begin(), tags.end(), "odd") != tags.end(), i % 2 == 1);
    }
    EXPECT_EQ(table.values("0"), (Texts{"14.03 09:00", "Satış", "10.00 ₼", "1",
                                        "ValueError: Oflayn satışın ödəniş hissələrinin cəmi uyğun deyil"}));
    EXPECT_EQ(table.values("1"), (Texts{"14.03 09:01", "Növbə açılışı", "—", "2",
                                        "ValueError: Oflayn satışın ödəniş hissələrinin cəmi uyğun deyil"}));

    // 760 × 420 in the middle of the 1600 × 1000 screen, 20 above it; the grab comes after.
    EXPECT_EQ(tk({"wm", "geometry", w->win->path()}), "760x420+420+270");
    // The place just read follows from (1600 - 760) / 2 = 420 and (1000 - 420) / 2 - 20 = 270.
    // While the grab holds, pointer events do not reach the main window.
    EXPECT_EQ(tk({"grab", "current"}), w->win->path());
    screenshot("terminal_errors_light");

    // Closing releases the grab.
    w->close();
    loop::settle();
    EXPECT_EQ(tk({"grab", "current"}), "");
    EXPECT_EQ(TermErrorsWindow::open_now(), nullptr);
}

// The first record has no errors field, the second an empty array; both must open. The second call
// does not replace the first window, so both are closed by hand.
TEST_F(TermErrorsWindowTest, AnEmptyListOpensWithAnEmptyTableAndEveryCallANewWindow) {
    auto first = open(Record{{"name", "Kassa 5"}});
    auto second = open(Record{{"name", "Kassa 5"}, {"errors", Record::array()}});
    ASSERT_NE(first->win, nullptr);
    ASSERT_NE(second->win, nullptr);
    EXPECT_NE(first->win, second->win);
    EXPECT_TRUE(second->table->items().empty());
    EXPECT_EQ(labels(*second).at(0), "⚠  Kassa 5: serverə yazıla bilməyən oflayn əməliyyatlar");
    first->close();
    second->close();
}

TEST_F(TermErrorsWindowTest, LooksRightInTheDarkTheme) {
    ui::set_appearance_mode("dark");
    // The main window was made before the switch, so its background is set again by hand from the
    // look, which now answers with dark colours.
    window->configure(Record{{"fg_color", window->look()._bg()}});
    auto w = open(till_with(6));
    EXPECT_EQ(w->win->children().at(0)->cget("fg_color"), Record(window->look()._card()));
    screenshot("terminal_errors_dark");
}

}  // namespace
}  // namespace varokan::app
