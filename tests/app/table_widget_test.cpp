// The fast table in a real window: its look, remembered layout, filling, fitting,
// debouncing, the column tracker and heading menu, and the screenshots of a filled table.
#include <fstream>

#include "store/json_text.h"
#include "tests/app/table_fixture.h"
#include "ui/button.h"
#include "ui/label.h"

namespace varokan::app::kit_testing {
namespace {

// Builds tables through TableKit in a real window and checks them by asking Tk for the options,
// styles and positions in force. The first tests cover building, filling, fitting and debouncing;
// the Tracker fixture then works the headings with simulated drags and compares the table, the
// layout held in memory and the layout file. Remembered widths and order are stored under a key
// made from the columns, so tables with the same columns share them. Column positions are computed
// from the current widths, so they have to be asked for again after a drag.
std::string col_opt(ListTable* t, const std::string& id, const std::string& opt) {
    return t->call("column", {id, opt});
}

// Declared widths are multiplied by the scale: 100 becomes 125, and the 36-pixel minimum becomes
// 45. The scale is set before the table is built, since the sizes are worked out then.
TEST_F(TableTest, BuildAtScaleOneAndAQuarter) {
    window->set_scaling(1.25);
    ListTable* t = table({{"p", "Qiymət", 100, "e", false},
                          {"n", "№", 50, "w", false},
                          {"t", "Tarix", 130, "w", false},
                          {"c", "Kateqoriya", 170, "w", true}});
    EXPECT_EQ(col_opt(t, "p", "-width"), "125");
    EXPECT_EQ(col_opt(t, "p", "-minwidth"), "45");
    // The declared anchor is not the last word: the price, declared "e", and the date, declared
    // "w", are both centred, while the number and category columns keep "w". Headings are centred
    // throughout.
    EXPECT_EQ(col_opt(t, "p", "-anchor"), "center");
    EXPECT_EQ(col_opt(t, "n", "-anchor"), "w");
    EXPECT_EQ(col_opt(t, "t", "-anchor"), "center");
    EXPECT_EQ(col_opt(t, "c", "-anchor"), "w");
    EXPECT_EQ(col_opt(t, "c", "-stretch"), "1");
    EXPECT_EQ(col_opt(t, "p", "-stretch"), "0");
    for (const char* id : {"p", "n", "t", "c"})
        EXPECT_EQ(t->call("heading", {id, "-anchor"}), "center");
    EXPECT_EQ(tk({"ttk::style", "configure", "VR.Treeview", "-rowheight"}), "37");
    // The clam theme draws the configured colours, headings included; native themes may ignore
    // them.
    EXPECT_EQ(tk({"ttk::style", "theme", "use"}), "clam");
    EXPECT_EQ(t->call("cget", {"-show"}), "headings");
    EXPECT_EQ(t->call("tag", {"configure", "odd", "-background"}), "#f6f9f7");
    EXPECT_EQ(t->call("tag", {"configure", "red", "-foreground"}), COLOR_RED);
    EXPECT_EQ(t->call("tag", {"configure", "amber", "-foreground"}), COLOR_AMBER);
    EXPECT_EQ(t->call("cget", {"-selectmode"}), "browse");
}

// Ttk styles belong to the whole interpreter, so building the dark table recolours the light one
// too. Tags belong to a single table, which is why the light table's stripe colour survives.
TEST_F(TableTest, SharedStylesFollowTheNewestBuildButZebraStaysPerTable) {
    ListTable* light = table();
    ui::set_appearance_mode("dark");
    ListTable* dark = table();
    EXPECT_EQ(tk({"ttk::style", "configure", "VR.Treeview", "-background"}), look._card());
    EXPECT_EQ(tk({"ttk::style", "configure", "VR.Treeview.Heading", "-background"}), look._bg());
    EXPECT_EQ(light->call("tag", {"configure", "odd", "-background"}), "#f6f9f7");
    EXPECT_EQ(dark->call("tag", {"configure", "odd", "-background"}), "#19211c");
}

TEST_F(TableTest, RememberedWidthsAndOrderApply) {
    const ColumnDefs cols = goods_columns();
    const std::string key = kit->layouts()._col_key(cols);
    Record file = Record::object();
    // The widths and the order lie under two keys, the second being the first plus "|order".
    // Columns left out of the widths keep their declared ones.
    file[key] = Record{{"ad", 400}, {"say", 5000}};
    file[key + "|order"] = Record::array({"qiy", "n", "ad", "kat", "say"});
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before table() reads it.
    std::ofstream(ColumnLayouts::col_layout_path()) << json_line(file);
    ListTable* t = table(cols);
    EXPECT_EQ(col_opt(t, "ad", "-width"), "400");
    EXPECT_EQ(col_opt(t, "ad", "-stretch"), "0");  // a remembered width no longer stretches
    EXPECT_EQ(col_opt(t, "say", "-width"), "80");  // out of range: declared width
    EXPECT_EQ(list({t->path(), "cget", "-displaycolumns"}),
              (Texts{"qiy", "n", "ad", "kat", "say"}));
    EXPECT_EQ(t->_vr_order, (Texts{"qiy", "n", "ad", "kat", "say"}));
    // The key lists the column ids in definition order, not in the shown order, so moving columns
    // does not change it.
    EXPECT_EQ(key, "market:n,ad,kat,say,qiy");
}

TEST_F(TableTest, DamagedLayoutFileIsIgnored) {
    // The JSON breaks off inside a string. Building must still succeed, with declared widths and
    // stretching, and "#all" shows that no order was set.
    std::ofstream(ColumnLayouts::col_layout_path()) << "{\"market:n,ad";
    ListTable* t = table();
    EXPECT_EQ(col_opt(t, "kat", "-width"), "150");
    EXPECT_EQ(col_opt(t, "ad", "-stretch"), "1");
    EXPECT_EQ(list({t->path(), "cget", "-displaycolumns"}), (Texts{"#all"}));
}

TEST_F(TableTest, FillKeepsSelectionScrollAndStripes) {
    window->geometry("900x400+0+0");
    // The "extended" mode lets several rows be selected, which the check on keeping the selection
    // needs.
    ListTable* t = table(goods_columns(), "extended");
    auto rows = goods(10000);
    rows[3].tags = {"red"};
    rows[0].tags = {"red"};
    TableKit::_tree_fill(*t, rows);
    EXPECT_EQ(t->items().size(), 10000u);
    // Rows count from 0, so p3 is striped. Its own tag stays in front of the stripe tag; p0 has
    // just its own, and p2 has none.
    EXPECT_EQ(list({t->path(), "item", "p3", "-tags"}), (Texts{"red", "odd"}));
    EXPECT_EQ(list({t->path(), "item", "p0", "-tags"}), (Texts{"red"}));
    EXPECT_EQ(list({t->path(), "item", "p2", "-tags"}), Texts{});
    EXPECT_EQ(t->values("p1")[1], "Şokolad Alpen");

    t->call("selection", {"set", Texts{"p5000", "p5002"}});
    t->call("yview", {"moveto", 0.5});
    settle();
    const double top = std::stod(list({t->path(), "yview"})[0]);
    EXPECT_NEAR(top, 0.5, 0.001);

    // New rows: p5002 again (now first), p5001, p5000; most of the rest gone.
    std::vector<TableRow> again = goods(10000);
    // The swap puts p5002 at position 5000 and p5000 at 5002; the cut then leaves 9000 rows. Both
    // selected ids survive, and Tk reports them in row order, so p5002 comes first.
    std::swap(again[5000], again[5002]);
    again.erase(again.begin() + 9000, again.end());
    TableKit::_tree_fill(*t, again);
    settle();
    EXPECT_EQ(t->selection(), (Texts{"p5002", "p5000"}));
    // The scroll position is kept as a fraction, not as a row: 0.5 was row 5000 of 10000 and is
    // now about row 4500 of 9000.
    EXPECT_NEAR(std::stod(list({t->path(), "yview"})[0]), top, 0.001);
    EXPECT_EQ(t->items().size(), 9000u);

    TableKit::_tree_fill(*t, {});
    EXPECT_TRUE(t->items().empty());
    EXPECT_TRUE(t->selection().empty());
    // After an empty fill nothing of the old scroll position may return, so the new rows start at
    // the top.
    TableKit::_tree_fill(*t, goods(5));
    EXPECT_EQ(list({t->path(), "yview"})[0], "0.0");
}

// Tk refuses a second item with the same id, and the fill passes that error on to its caller.
TEST_F(TableTest, RepeatedRowIdReachesTheCaller) {
    ListTable* t = table();
    std::vector<TableRow> rows = goods(3);
    rows[2].iid = "p0";
    EXPECT_THROW(TableKit::_tree_fill(*t, rows), ui::TclError);
}

TEST_F(TableTest, AutofitFitsTheTableWidthAndAsksForTheCellCursor) {
    const ColumnDefs cols = {{"n", "№", 50},
                             {"ad", "Ad", 300},
                             {"q", "Say", 100},
                             {"p", "Qiymət", 100},
                             {"c", "Qeyd", 120, "w", true}};
    window->geometry("620x400+0+0");
    ListTable* t = table(cols);
    const int w = t->width();
    // The expected widths come from calling the fitting function directly with the table's real
    // width, so the test checks that the plan is applied, not how it is worked out.
    const auto plan = fit_columns(cols, w, 1.0);
    ASSERT_TRUE(plan);
    kit->_tree_autofit(*t, cols);
    for (const auto& f : *plan)
        EXPECT_EQ(col_opt(t, f.id, "-width"), std::to_string(f.width)) << f.id;
    // The cell cursor is placed later through the event loop: the count is still 0 right after the
    // call and 1 once the loop has settled.
    EXPECT_EQ(cur_placed, 0);
    settle();
    EXPECT_EQ(cur_placed, 1);
}

TEST_F(TableTest, DebounceRunsOnceAfterTheTypingPauses) {
    int hist = 0, exp = 0;
    // Six calls about 30 ms apart keep restarting the 80 ms delay of "hist", so it has not run
    // when the loop ends near 180 ms. "exp" is armed once near 60 ms and runs near 140 ms,
    // untouched by the calls under the other name.
    for (int i = 0; i < 6; ++i) {
        kit->_debounced(
            "hist", [&] { ++hist; }, 80);
        if (i == 2)
            kit->_debounced(
                "exp", [&] { ++exp; }, 80);
        wait(30);
    }
    EXPECT_EQ(hist, 0);
    EXPECT_EQ(exp, 1);
    // The last "hist" call was made near 150 ms and is due near 230 ms, which this wait covers.
    // The further wait below shows that the earlier calls were dropped, not just delayed.
    wait(120);
    EXPECT_EQ(hist, 1);
    wait(100);
    EXPECT_EQ(hist, 1);
}

// ---- the column tracker ----

class Tracker : public TableTest {
  protected:
    // The rows are needed as well as the headings, because some tests check that the same mouse
    // action over a row does nothing.
    void SetUp() override {
        TableTest::SetUp();
        t = table();
        TableKit::_tree_fill(*t, goods(20));
        settle();
    }
    // Adds up the widths in displayed order, counting from 0, so border(0) is the width of the
    // first column. `n` must be below the number of shown columns, as the index is not checked.
    int border(int n) {  // right border of the n-th displayed column
        int sum = 0;
        const Texts shown = t->displayed();
        for (int i = 0; i <= n; ++i) sum += t->column_width(shown[static_cast<size_t>(i)]);
        return sum;
    }
    // Reads the file again at each call, so a check sees what reached the disk and not the copy in
    // memory.
    Record stored() { return read_layout_file(ColumnLayouts::col_layout_path()); }
    ListTable* t = nullptr;
};

TEST_F(Tracker, GripReachesTenPixelsAndResizeIsRemembered) {
    const int b = border(0);
    // Ten pixels past the border still grips and eleven does not. The grip exists in the heading
    // alone, which is why the point at y = 40 shows no arrow.
    mouse(t->path(), "<Motion>", b + 10, 10);
    EXPECT_EQ(t->call("cget", {"-cursor"}), "sb_h_double_arrow");
    mouse(t->path(), "<Motion>", b + 11, 10);
    EXPECT_EQ(t->call("cget", {"-cursor"}), "");
    mouse(t->path(), "<Motion>", b - 3, 40);  // over the rows: no grip
    EXPECT_EQ(t->call("cget", {"-cursor"}), "");

    // The width changes by the distance dragged, not to the pointer's position: 50 + 60 = 110,
    // although the drag began 8 pixels off the border.
    drag_heading(t, b + 8, b + 68);
    EXPECT_EQ(t->column_width("n"), 110);
    EXPECT_EQ(col_opt(t, "n", "-stretch"), "0");
    EXPECT_EQ(t->call("cget", {"-cursor"}), "");
    const Record file = stored();
    ASSERT_TRUE(file.contains(t->table_key));
    EXPECT_EQ(file[t->table_key]["n"], 110);
    // One resize stores the widths of all five columns.
    EXPECT_EQ(file[t->table_key].size(), 5u);

    // Dragging far left stops at 36 px.
    drag_heading(t, border(0), 0);
    EXPECT_EQ(t->column_width("n"), 36);
    EXPECT_EQ(stored()[t->table_key]["n"], 36);
}

// The last column has no neighbour to its right, yet its border can be gripped from inside. While
// the button is held the pointer may leave the table without losing the arrow, and the release
// ends the drag.
TEST_F(Tracker, LastBorderGripsAndLeavingKeepsTheArrowOnlyWhileResizing) {
    const int last = border(4);
    mouse(t->path(), "<ButtonPress-1>", last - 2, 10);
    EXPECT_EQ(t->drag.col, "qiy");
    mouse(t->path(), "<Leave>", -1, -1);
    EXPECT_EQ(t->call("cget", {"-cursor"}), "sb_h_double_arrow");
    // 256 is Tk's state bit for the first mouse button being held.
    mouse(t->path(), "<ButtonRelease-1>", last - 2, 10, 256);
    EXPECT_TRUE(t->drag.col.empty());
}

TEST_F(Tracker, HeadingDragMovesTheColumnAndSkipsTheHeadingCommand) {
    int clicks = 0;
    // Replaces the heading's command with a counter, so that a click and a move can be told apart.
    t->call("heading", {"kat", "-command", t->table_proc([&](const std::vector<std::string>&) {
                            ++clicks;
                            return std::string();
                        })});
    // A press and release within 14 px is a click: the command runs, nothing moves.
    const int mid_kat = border(1) + 40;
    drag_heading(t, mid_kat, mid_kat + 10);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(t->displayed(), column_ids(goods_columns()));
    EXPECT_FALSE(stored().contains(order_key(t->table_key)));

    // Left to right: lands after the column it is dropped on.
    drag_heading(t, mid_kat, border(3) - 20);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(t->displayed(), (Texts{"n", "ad", "say", "kat", "qiy"}));
    EXPECT_EQ(stored()[order_key(t->table_key)], Record::array({"n", "ad", "say", "kat", "qiy"}));
    EXPECT_EQ(t->call("cget", {"-cursor"}), "");

    // The first defined column is still known after it has been moved to the middle.
    drag_heading(t, 20, border(2) - 20);
    EXPECT_EQ(t->displayed(), (Texts{"ad", "say", "n", "kat", "qiy"}));
    // The first column is known by its id, not its place: "n" now stands third, after border(1).
    // Position 20 is in "ad", and the last point lies beyond the table's columns.
    EXPECT_TRUE(TableKit::_is_first_col(*t, border(1) + 10));
    EXPECT_FALSE(TableKit::_is_first_col(*t, 20));
    EXPECT_FALSE(TableKit::_is_first_col(*t, border(4) + 30));

    // Right to left: before it; back to the definition order removes the entry.
    drag_heading(t, border(1) + 20, 20);
    drag_heading(t, border(2) + 20, border(1) + 20);
    EXPECT_EQ(t->displayed(), column_ids(goods_columns()));
    EXPECT_FALSE(stored().contains(order_key(t->table_key)));
}

// With "kat" hidden, a move among the shown columns must still fit into the full order: "qiy" goes
// to the front and "kat" keeps its place behind "ad". Showing every column again follows that
// order, although the list passed in is in definition order.
TEST_F(Tracker, HiddenColumnsKeepTheirPlaces) {
    TableKit::_col_set_display(*t, {"n", "ad", "say", "qiy"});
    EXPECT_EQ(t->displayed(), (Texts{"n", "ad", "say", "qiy"}));
    drag_heading(t, border(3) - 20, 20);  // qiy before n
    EXPECT_EQ(t->displayed(), (Texts{"qiy", "n", "ad", "say"}));
    EXPECT_EQ(t->_vr_order, (Texts{"qiy", "n", "ad", "kat", "say"}));
    TableKit::_col_set_display(*t, column_ids(goods_columns()));
    EXPECT_EQ(t->displayed(), (Texts{"qiy", "n", "ad", "kat", "say"}));
}

TEST_F(Tracker, HeadingMenuResetsWidthsAndOrder) {
    // Both kinds of layout are changed first, a width and then the order, so that each reset can
    // be seen to leave the other alone.
    drag_heading(t, border(0), border(0) + 40);
    drag_heading(t, 20, border(3) - 10);
    ASSERT_NE(t->displayed(), column_ids(goods_columns()));

    // A right click on the rows opens no heading menu.
    const auto [rx, ry] = cell_mid(t, "p2", "kat");
    mouse(t->path(), "<Button-3>", rx, ry);
    EXPECT_TRUE(fake->popups.empty());
    mouse(t->path(), "<Button-3>", 30, 10);
    ASSERT_EQ(fake->popups.size(), 1u);
    ASSERT_NE(t->head_menu, nullptr);
    const std::string menu = t->head_menu->path();
    EXPECT_EQ(tk({menu, "entrycget", 0, "-label"}), "↺  Sütun enlərini əvvəlki halına qaytar");
    EXPECT_EQ(tk({menu, "entrycget", 3, "-state"}), "disabled");

    // Entry 0 drops the stored widths: "n" returns to 50 and "ad" stretches again as declared.
    tk({menu, "invoke", 0});
    EXPECT_EQ(t->column_width("n"), 50);
    EXPECT_EQ(col_opt(t, "ad", "-stretch"), "1");
    EXPECT_FALSE(stored().contains(t->table_key));
    EXPECT_TRUE(stored().contains(order_key(t->table_key)));  // the order stays

    tk({menu, "invoke", 1});
    EXPECT_EQ(t->displayed(), column_ids(goods_columns()));
    EXPECT_FALSE(stored().contains(order_key(t->table_key)));
}

TEST_F(Tracker, LayoutIsKeptWhenTheFileCannotBeWritten) {
    // The layout is written to a temporary file beside the real one. A directory with that name
    // makes the write fail, and the real file must then not appear.
    std::filesystem::create_directory(ColumnLayouts::col_layout_path() +
                                      ".tmp");  // the temporary cannot be made
    drag_heading(t, border(0), border(0) + 30);
    // The new width, 50 + 30 = 80, is held in memory although nothing was saved.
    EXPECT_EQ(kit->layouts()._col_store()[t->table_key]["n"], 80);
    EXPECT_FALSE(std::filesystem::exists(ColumnLayouts::col_layout_path()));
    // The next table of the same columns opens with the width held in memory.
    ListTable* again = table();
    EXPECT_EQ(again->column_width("n"), 80);
}

// ---- pictures ----

TEST_F(TableTest, ScreenshotsOfAFilledTableWithButtonBarAndHeadingMenu) {
    for (const char* mode : {"light", "dark"}) {
        // The mode is switched before the colours are read and the table is built, as both take
        // the look in force at that moment.
        ui::set_appearance_mode(mode);
        page->configure(Record{{"fg_color", look._bg()}});
        ListTable* t = table();
        auto rows = goods(40);
        rows[2].tags = {"red"};
        rows[4].tags = {"amber"};
        TableKit::_tree_fill(*t, rows);
        t->select_only("p1");
        auto* bar =
            page->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
        bar->pack(Record{{"fill", "x"}, {"padx", 10}, {"pady", Record::array({0, 10})}});
        kit->_tree_buttons(
            bar, *t,
            {{"Aç", [](const std::string&) {}, ""}, {"Sil", [](const std::string&) {}, COLOR_RED}});
        settle();
        const std::string path = shot(std::string("table_filled_") + mode);
        EXPECT_TRUE(std::filesystem::exists(path));
        if (std::string(mode) == "light") {
            // Popups are normally just recorded; for this picture the menu must really open. The
            // root coordinates name the same heading point on the screen.
            fake->real_popups = true;
            tk({"event", "generate", t->path(), "<Button-3>", "-x", 120, "-y", 10, "-rootx",
                t->root_x() + 120, "-rooty", t->root_y() + 10});
            settle();
            shot("table_heading_menu", true);
            // The menu is closed and the recording restored before the table is destroyed and the
            // dark round begins.
            tk({t->head_menu->path(), "unpost"});
            fake->real_popups = false;
        }
        // The parent frame takes the table with it, so the next mode starts on a page without the
        // old table and bar.
        for (auto* w : std::vector<ui::Widget*>{t->parent(), bar}) w->destroy();
    }
}

}  // namespace
}  // namespace varokan::app::kit_testing
