// Row actions, the button bar, type-ahead with the table's search entry, and the export of
// a table to files, in a real window.
#include <fstream>
#include <sstream>

#include "tests/app/table_fixture.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/window.h"
#include "tests/app/event_loop.h"

namespace varokan::app::kit_testing {
namespace {

// Drives the row features of TableKit on a table of sample goods: simulated clicks and keys go in
// through Tk, and results are read back from the selection, a log of the actions run, the recorded
// popups, dialogs and message boxes, and the files written. The Rows fixture fills the table
// before a test body starts and holds that log. The recorded counts grow through a test, so later
// checks build on earlier steps. Files are read in binary, which keeps byte order marks and line
// ends visible to the comparisons.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The log `ran` stores the action's name with the row id it was handed, so one comparison shows
// which actions ran, on which rows and in what order.
class Rows : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        t = table();
        TableKit::_tree_fill(*t, goods(30));
        settle();
    }
    // The second entry has a condition that is false for p2, so the menu's length depends on the
    // row clicked. The callbacks capture the fixture and must not run after it is gone.
    std::vector<TableKit::RowAction> actions() {
        return {{"Aç", [this](const std::string& id) { ran.push_back("aç " + id); }, {}},
                {"Qaytar", [this](const std::string& id) { ran.push_back("qaytar " + id); },
                 [](const std::string& id) { return id != "p2"; }}};
    }
    // Reads the labels from Tk itself. `index end` gives the last index, so two entries give "1"
    // and the loop includes it; an empty menu gives "none", which is tested first because
    // std::stoi would throw on it. The row menu must already exist, as it is dereferenced without
    // a check.
    Texts menu_labels() {
        Texts out;
        const std::string m = t->row_menu->path();
        const std::string end = tk({m, "index", "end"});
        for (int i = 0; end != "none" && i <= std::stoi(end); ++i)
            out.push_back(tk({m, "entrycget", i, "-label"}));
        return out;
    }
    // Tk makes a double click out of two presses close together in time and place, so both pairs
    // are sent at one point and the event loop is settled after the second.
    void double_click(int x, int y) {
        for (int i = 0; i < 2; ++i) {
            tk({"event", "generate", t->path(), "<ButtonPress-1>", "-x", x, "-y", y, "-button", 1});
            tk({"event", "generate", t->path(), "<ButtonRelease-1>", "-x", x, "-y", y, "-button",
                1});
        }
        settle();
    }
    ListTable* t = nullptr;
    Texts ran;
};

TEST_F(Rows, RightClickSelectsTheRowAndOffersItsActions) {
    kit->_tree_actions(*t, actions());
    // The selection starts on another row, so finding p1 selected afterwards shows that the right
    // click moved it.
    t->select_only("p7");
    auto [x, y] = cell_mid(t, "p1", "ad");
    mouse(t->path(), "<Button-3>", x, y);
    EXPECT_EQ(t->selection(), Texts{"p1"});
    EXPECT_EQ(t->focus_item(), "p1");
    EXPECT_EQ(menu_labels(), (Texts{"Aç", "Qaytar"}));
    ASSERT_EQ(fake->popups.size(), 1u);
    // Menu indices start at 0, so 1 is "Qaytar"; the log then shows that the entry acts on the
    // clicked p1.
    tk({t->row_menu->path(), "invoke", 1});
    EXPECT_EQ(ran, Texts{"qaytar p1"});

    std::tie(x, y) = cell_mid(t, "p2", "ad");
    mouse(t->path(), "<Button-3>", x, y);
    EXPECT_EQ(menu_labels(), Texts{"Aç"});  // the condition is false for p2
    // Index 0 must now act on p2: the entries follow the latest right click and do not stay bound
    // to p1.
    tk({t->row_menu->path(), "invoke", 0});
    EXPECT_EQ(ran, (Texts{"qaytar p1", "aç p2"}));

    // Below the last row and on the heading: no menu, no change of selection.
    TableKit::_tree_fill(*t, goods(3));
    // The refill keeps p2 selected because p2 is among the three new rows. The popup count stays
    // at the 2 from the clicks above.
    settle();
    mouse(t->path(), "<Button-3>", 100, t->height() - 10);
    EXPECT_EQ(fake->popups.size(), 2u);
    EXPECT_EQ(t->selection(), Texts{"p2"});
}

// With its one condition false the menu would be empty, so no popup is recorded. The row is
// selected all the same: selecting does not depend on there being an entry to offer.
TEST_F(Rows, NoEntryLeftOpensNoMenu) {
    kit->_tree_actions(
        *t, {{"Qaytar", [](const std::string&) {}, [](const std::string&) { return false; }}});
    auto [x, y] = cell_mid(t, "p4", "ad");
    mouse(t->path(), "<Button-3>", x, y);
    EXPECT_EQ(t->selection(), Texts{"p4"});
    EXPECT_TRUE(fake->popups.empty());
}

TEST_F(Rows, DoubleClickOnACellAndEnterRunTheDefault) {
    Texts opened;
    kit->_tree_actions(*t, actions(), [&](const std::string& id) {
        opened.push_back(id);
        return ui::Flow::Break;
    });
    auto [x, y] = cell_mid(t, "p5", "kat");
    double_click(x, y);
    EXPECT_EQ(opened, Texts{"p5"});
    // Same x, but y = 10 falls in the heading, so the list must stay as it was.
    double_click(x, 10);
    EXPECT_EQ(opened, Texts{"p5"});  // a heading is no cell

    // `focus` sets the current item without touching the selection, so p9 in the log shows that
    // Enter goes by the focus item.
    t->call("focus", {"p9"});
    key(t->path(), "Return");
    key(t->path(), "KP_Enter");
    EXPECT_EQ(opened, (Texts{"p5", "p9"}));
}

// No default is passed, and Return must not fall back to the first menu action; `ran` would show
// it if it did.
TEST_F(Rows, WithoutDefaultDoubleClickAndEnterDoNothingHere) {
    kit->_tree_actions(*t, actions());
    t->call("focus", {"p9"});
    key(t->path(), "Return");
    EXPECT_TRUE(ran.empty());
}

TEST_F(Rows, ButtonBarActsOnTheCurrentRow) {
    auto* bar = page->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"fill", "x"}});
    kit->_tree_buttons(bar, *t,
                       {{"A", [&](const std::string& id) { ran.push_back("A " + id); }, ""},
                        {"B", [&](const std::string& id) { ran.push_back("B " + id); }, COLOR_RED},
                        {"C", [&](const std::string& id) { ran.push_back("C " + id); }, ""}});
    settle();
    std::vector<ui::Button*> buttons;
    ui::Label* hint = nullptr;
    // The bar's children are told apart by type: the buttons are collected, and the label is the
    // hint text.
    for (const auto& c : bar->children()) {
        if (auto* b = dynamic_cast<ui::Button*>(c.get())) buttons.push_back(b);
        if (auto* l = dynamic_cast<ui::Label*>(c.get())) hint = l;
    }
    ASSERT_EQ(buttons.size(), 4u);
    // Child order need not be screen order, so the buttons are sorted by their left edge. The
    // indices below rely on this: 0 is the export button, 1 to 3 are A, B and C.
    std::sort(buttons.begin(), buttons.end(),
              [](ui::Button* a, ui::Button* b) { return a->root_x() < b->root_x(); });
    Texts captions;
    for (auto* b : buttons) captions.push_back(text_of(b->cget("text")));
    EXPECT_EQ(captions, (Texts{"📥  Excel", "A", "B", "C"}));
    EXPECT_EQ(text_of(buttons[2]->cget("text_color")), COLOR_RED);
    // A was given no colour of its own and takes the look's text colour, while B keeps its red.
    EXPECT_EQ(text_of(buttons[1]->cget("text_color")), look._text());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(text_of(hint->cget("text")), "İki klik / Enter — aç  •  sağ klik — əməliyyatlar");
    EXPECT_LT(hint->root_x(), buttons[0]->root_x());

    // No row is selected or current yet, so the action is skipped and a message asks for a row.
    // The leading false in the recorded box marks it as no error.
    buttons[1]->invoke();
    EXPECT_TRUE(ran.empty());
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0], std::make_tuple(false, std::string("Seçim"),
                                              std::string("Əvvəlcə cədvəldə sətri seçin.")));

    // With two rows selected and no focus item, C gets the first, p3. Once the focus is set to p8,
    // B gets p8 although p3 and p4 are still selected: the focus item comes before the selection.
    t->call("selection", {"set", Texts{"p3", "p4"}});
    buttons[3]->invoke();
    t->call("focus", {"p8"});
    buttons[2]->invoke();
    EXPECT_EQ(ran, (Texts{"C p3", "B p8"}));

    // With the answer cleared the dialog counts as cancelled, so this checks that the export asks,
    // without writing a file.
    fake->save_answer.clear();
    buttons[0]->invoke();  // the export asks where to save
    EXPECT_EQ(fake->dialogs.size(), 1u);
}

// ---- type-ahead ----

TEST_F(Rows, TypeAheadJumpsToTheFirstMatchingRow) {
    // The letters gather in a buffer that is looked up anywhere in the text, ignoring case: "col"
    // is found in the second half of Coca-Cola. `host.now` is the clock the pauses are measured
    // by, so the test moves it and need not wait.
    key(t->path(), "c");
    key(t->path(), "o");
    key(t->path(), "l");
    EXPECT_EQ(t->selection(), Texts{"p0"});  // Coca-Cola
    host.now += 1.0;
    // One second is still within the same word, while the 1.3 seconds below start a new one; the
    // limit lies between the two.
    key(t->path(), "b");  // "colb": Kolbasa is spelt with K, no match, nothing moves
    EXPECT_EQ(t->selection(), Texts{"p0"});
    host.now += 1.3;  // a pause starts a new word
    key(t->path(), "k");
    key(t->path(), "o");
    key(t->path(), "l");
    EXPECT_EQ(t->selection(), Texts{"p1"});  // Şokolad holds "kol" too, and comes first
    host.now += 2;
    for (const char* c : {"p", "e", "n", "d"}) key(t->path(), c);  // "pen" would find Alpen first
    EXPECT_EQ(t->selection(), Texts{"p6"});
    EXPECT_EQ(t->focus_item(), "p6");
    host.now += 2;
    // p2 stands above p4 and has the price 3.50, so a search that took in plain numbers would stop
    // there.
    key(t->path(), "3");  // "Süd 3.2%" holds 3; the bare numbers of other rows never match
    EXPECT_EQ(t->selection(), Texts{"p4"});
}

TEST_F(Rows, ModifiedKeysAndTheSpaceBarPassOver) {
    t->select_only("p5");
    key(t->path(), "c", 4);  // Control
    key(t->path(), "c", 8);  // Alt
    key(t->path(), "space");
    key(t->path(), "Down");
    // Control, Alt, the space bar and an arrow key have all left the buffer empty. The letter
    // typed with Shift is then stored as typed, as a capital.
    EXPECT_EQ(t->_vr_ta_buf, "");
    key(t->path(), "C", 1);  // Shift counts as typing
    EXPECT_EQ(t->_vr_ta_buf, "C");
    EXPECT_EQ(t->selection(), Texts{"p0"});
}

TEST_F(Rows, TypingGoesIntoTheSearchEntryNearby) {
    auto* bar = page->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->pack(Record{{"fill", "x"}, {"before", t->parent()->path()}});
    // This entry comes first and has a search word in its placeholder, but it is disabled, so the
    // lookup must pass it over and go on to `q`.
    auto* off =
        bar->make<ui::Entry>(Record{{"placeholder_text", "Barkod axtar"}, {"state", "disabled"}});
    off->pack(Record{{"side", "left"}});
    auto* q = bar->make<ui::Entry>(Record{{"placeholder_text", "🔍  Firma axtar…"}});
    q->pack(Record{{"side", "left"}});
    // The entries must be on screen before a key is sent, because the lookup does not take one
    // that is not shown.
    settle();
    // The old text is there to be replaced: typing "m" in the table leaves "m", not "colam".
    q->insert("end", "cola");
    t->select_only("p5");
    key(t->path(), "m");
    EXPECT_EQ(q->get(), "m");
    // The focus goes to the Tk entry inside the widget, whose path is not that of the widget. The
    // cursor stands after the first letter, so further typing carries on from there.
    EXPECT_EQ(tk({"focus"}), q->entry_path());
    EXPECT_EQ(tk({q->entry_path(), "index", "insert"}), "1");
    EXPECT_EQ(t->selection(), Texts{"p5"});
    // The found entry is remembered by its path, which names the outer widget.
    EXPECT_EQ(t->_vr_search, q->path());
}

TEST_F(Rows, HiddenDisabledAndFarAwayEntriesAreNotTaken) {
    auto* hidden = page->make<ui::Entry>(Record{{"placeholder_text", "Axtar..."}});  // never placed
    (void)hidden;
    auto* off = page->make<ui::Entry>(Record{{"placeholder_text", "🔎"}, {"state", "disabled"}});
    off->pack();
    settle();
    key(t->path(), "s");
    EXPECT_EQ(t->selection(), Texts{"p1"});  // type-ahead: Şokolad
    // Neither entry was taken, so no path is remembered and the key went to the type-ahead.
    EXPECT_EQ(t->_vr_search, "");

    // A table inside a dialog does not reach the main window's search entry.
    auto* main_q = page->make<ui::Entry>(Record{{"placeholder_text", "Axtar"}});
    main_q->pack();
    // The dialog is a child of the main window, so a search climbing through the parents would get
    // to `main_q` unless it stopped at the dialog.
    auto* dialog = window->make<ui::Toplevel>();
    auto [frame, inner] = kit->_fast_table(dialog, goods_columns());
    frame->pack(Record{{"fill", "both"}, {"expand", true}});
    TableKit::_tree_fill(*inner, goods(5));
    settle();
    EXPECT_EQ(kit->_tree_find_search(*inner), nullptr);
    EXPECT_EQ(kit->_tree_find_search(*t), main_q);
}

TEST_F(Rows, HandLinkedEntryWinsWhateverItsPlaceholder) {
    auto* q = page->make<ui::Entry>(Record{{"placeholder_text", "Ad"}});
    q->pack();
    settle();
    // The placeholder "Ad" holds no search word, so the entry is found through this stored path
    // alone.
    t->_vr_search = q->path();
    key(t->path(), "z");
    EXPECT_EQ(q->get(), "z");
    q->destroy();  // gone: the lookup walks again and finds nothing
    // The first "z" moved the focus into `q`, which is now destroyed, so the table needs it back
    // before the next key. That key finds the stored path dead and clears it.
    loop::give_focus(t->path());
    key(t->path(), "z");
    EXPECT_EQ(t->_vr_search, "");
}

// A letter is consumed even with no row to jump to. Return is let through although its event
// carries text, since "\r" is not a printable character.
TEST_F(Rows, EmptyTableConsumesTheKey) {
    TableKit::_tree_fill(*t, {});
    ui::Event e;
    e.keysym = e.text = "a";
    EXPECT_EQ(kit->_tree_typeahead(*t, e), ui::Flow::Break);
    e.keysym = "Return";
    e.text = "\r";
    EXPECT_EQ(kit->_tree_typeahead(*t, e), ui::Flow::Go);
}

// ---- export ----

TEST_F(Rows, ExportsVisibleColumnsInShownOrderAndAllRows) {
    // The columns are defined as n, ad, kat, say, qiy; here two are shown, price first. The sort
    // arrow in the heading must not reach the file.
    t->call("configure", {"-displaycolumns", Texts{"qiy", "ad"}});
    t->call("heading", {"ad", "-text", "Məhsul ▼"});
    std::vector<TableRow> rows = goods(25);
    // Three values leave the price of this row missing, which exports as an empty field. The text
    // starting with "=" gets an apostrophe so that a spreadsheet does not run it as a formula; its
    // quotes are doubled and the field is quoted. The -5 below also starts with a formula
    // character but stays a plain number.
    rows[0].values = Record::array({1, "=HYPERLINK(\"http://x\")", "İçkilər"});  // fewer values
    rows[1].values[4] = "-5";
    TableKit::_tree_fill(*t, rows);
    // Added under p3, which is then closed. The child still counts, so the message reports 25 + 1
    // = 26 rows.
    t->call("insert",
            {"p3", "end", "-id", "p3a", "-values", Texts{"", "Alt sətir", "", "", "2.00"}});
    t->call("item", {"p3", "-open", 0});
    host.view = "history";
    const std::string path = dir.file("cedvel.csv");
    fake->save_answer = path;
    kit->_tree_excel(*t);

    ASSERT_EQ(fake->dialogs.size(), 1u);
    const ui::FileDialog& d = fake->dialogs[0];
    // The view decides the 24-byte prefix. Past it, the length alone is checked: 24 + 8 + 5 = 37
    // bytes.
    EXPECT_EQ(d.initialfile.substr(0, 24), "Varokan_satis_tarixcesi_");
    EXPECT_EQ(d.initialfile.size(), 24u + 8u + 5u);
    EXPECT_EQ(d.defaultextension, ".xlsx");
    ASSERT_EQ(d.filetypes.size(), 2u);
    EXPECT_EQ(d.filetypes[0].label, "Excel faylı");
    EXPECT_EQ(d.filetypes[1].label, "CSV faylı");
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(std::get<2>(fake->boxes[0]), "26 sətir yadda saxlandı:\n" + path);

    const std::string csv = slurp(path);
    const std::string want_start =
        "\xEF\xBB\xBF"
        "Qiymət;Məhsul\r\n"
        ";\"'=HYPERLINK(\"\"http://x\"\")\"\r\n"
        "-5;Şokolad Alpen\r\n"
        "3.50;Çörək\r\n";
    EXPECT_EQ(csv.substr(0, want_start.size()), want_start);
    EXPECT_NE(csv.find("4.50;Ayran 0.5\r\n2.00;Alt sətir\r\n5.50;Süd 3.2%\r\n"), std::string::npos)
        << "a folder's child follows it, also when collapsed";
}

TEST_F(Rows, ExportNamesEmptyTablesCancelAndFailures) {
    host.view = "products";
    // A title passed in replaces the view's name. Without one, "products" falls back to "cedvel".
    // No save answer is set yet, so both dialogs count as cancelled.
    kit->_tree_excel(*t, "Müştəri sorğuları");
    EXPECT_EQ(fake->dialogs.back().initialfile.rfind("Varokan_Müştəri sorğuları_", 0), 0u);
    kit->_tree_excel(*t);
    EXPECT_EQ(fake->dialogs.back().initialfile.substr(0, 15), "Varokan_cedvel_");
    EXPECT_TRUE(fake->boxes.empty()) << "cancelled: nothing shown";

    // The folder does not exist, so the write fails; the failure ends in a box flagged as an error
    // and does not escape as an exception.
    fake->save_answer = dir.file("yox/qovluq/a.XLSX");
    kit->_tree_excel(*t);
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_TRUE(std::get<0>(fake->boxes[0]));
    EXPECT_EQ(std::get<2>(fake->boxes[0]).rfind("Alınmadı: ", 0), 0u);

    fake->save_answer = dir.file("a.XLSX");
    kit->_tree_excel(*t);
    // A spreadsheet file is a zip archive, and those begin with "PK".
    EXPECT_EQ(slurp(dir.file("a.XLSX")).substr(0, 2), "PK") << "upper-case ending: a spreadsheet";

    TableKit::_tree_fill(*t, {});
    // The count is taken before the call to show that an empty table is reported without asking
    // where to save.
    const size_t asked = fake->dialogs.size();
    kit->_tree_excel(*t);
    EXPECT_EQ(fake->dialogs.size(), asked);
    EXPECT_EQ(fake->boxes.back(),
              std::make_tuple(false, std::string("Excel"), std::string("Cədvəl boşdur.")));
}

// An ending other than .xlsx gives the CSV text, with byte order mark and CRLF line ends.
TEST_F(Rows, SaveRowsChoosesTheFormatByTheEnding) {
    TableKit::_save_rows(dir.file("a.txt"), {"Ad"}, {{"Çay"}});
    EXPECT_EQ(slurp(dir.file("a.txt")),
              "\xEF\xBB\xBF"
              "Ad\r\nÇay\r\n");
    TableKit::_save_rows(dir.file("b.xlsx"), {"Ad"}, {{"Çay"}});
    EXPECT_EQ(slurp(dir.file("b.xlsx")).substr(0, 2), "PK");
}

TEST_F(Rows, TextFileIsSavedWithCrLf) {
    fake->save_answer = dir.file("hesabat.txt");
    kit->_save_text_file("Növbə\nCəmi: 12.50\n", "Novbe.txt", page);
    // Line feeds become CRLF, and unlike the table export no byte order mark is put in front.
    EXPECT_EQ(slurp(dir.file("hesabat.txt")), "Növbə\r\nCəmi: 12.50\r\n");
    EXPECT_EQ(fake->dialogs.back().initialfile, "Novbe.txt");
    EXPECT_EQ(fake->dialogs.back().filetypes[0].label, "Mətn faylı");
    EXPECT_EQ(fake->boxes.back(), std::make_tuple(false, std::string("Saxlanıldı"),
                                                  "Fayl saxlanıldı:\n" + dir.file("hesabat.txt")));

    fake->save_answer = dir.file("yox/h.txt");
    kit->_save_text_file("x", "h.txt", page);
    EXPECT_EQ(std::get<1>(fake->boxes.back()), "Xəta");
    EXPECT_EQ(std::get<2>(fake->boxes.back()).rfind("Saxlamaq alınmadı:\n", 0), 0u);
    // A failed save must not leave the missing folder behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("yox")));
}

}  // namespace
}  // namespace varokan::app::kit_testing
