// The receipt's line table on the real window: the cell cursor and its marker, editing a
// cell from the keyboard, a scanner's burst on the table, clicks, blank rows, and moving,
// deleting and clearing lines, with the totals checked against sums worked out here.
#include "app/kits/form_keys.h"
#include "app/kits/list_picker.h"
#include "app/screens/receiving/line_values.h"
#include "store/money.h"
#include "tests/app/screens/receiving/receiving_fixture.h"
#include "ui/scrollbar.h"

namespace varokan::app::receiving_test {
namespace {

class LineTableTest : public ReceivingTest {
  protected:
    void SetUp() override {
        ReceivingTest::SetUp();
        before_open();
        open_receiving();
        start_new_receipt();
    }
    // Settings a test wants before the screen is first built.
    virtual void before_open() {}
    varokan::testing::FakeDialogs& dialogs() { return dynamic_cast<varokan::testing::FakeDialogs&>(window->dialogs()); }
    ListTable* tree() { return screen().recv_tree(); }
    LineTable& table() { return screen().table(); }
    CellCursor cur() { return table().cursor(); }
    std::string id(const Record& p) { return id_of(p); }
    // The receipt of milk, bread and sugar, each once.
    void three_lines() {
        for (const Record* p : {&milk, &bread, &sugar}) screen()._recv_add_product(*p);
        loop::settle();
    }
    // The table takes the keyboard, as after a click on it.
    void focus_table() { ASSERT_TRUE(loop::give_focus(tree()->path())); }
    // Keys sent at once, one after another, to whatever has the keyboard focus (a scanner
    // is this fast); then the events are handled.
    void keys(const Texts& keysyms, int state = 0) {
        ui::Tk& tk = ui::Tk::get();
        for (const std::string& k : keysyms) {
            const std::string target = tk.call({"focus"});
            const std::string seq = state & 4 ? "<Control-KeyPress>" : "<KeyPress>";
            tk.call({"event", "generate", target.empty() ? tree()->path() : target, seq, "-keysym", k});
        }
        loop::settle();
    }
    // Typed by a person: the burst ends by its timer before anything else is pressed.
    void typed(const Texts& keysyms) {
        keys(keysyms);
        loop::wait(150);
    }
    // Keys pressed `ms` apart, the way a practised hand (60 ms) or a scanner (a few ms)
    // sends them.
    void paced(const Texts& keysyms, int ms) {
        for (size_t i = 0; i < keysyms.size(); ++i) {
            if (i > 0) loop::wait(ms);
            keys({keysyms[i]});
        }
    }
    static Texts key_list(const std::string& digits, bool enter = true) {
        Texts out;
        for (char c : digits) out.push_back(c == '.' ? std::string("period") : std::string(1, c));
        if (enter) out.push_back("Return");
        return out;
    }
    ui::Widget* editor() { return tree()->live_editor(); }
    std::string editor_text() { return editor() ? editor()->call("get") : "<no editor>"; }
    std::string focus() { return focus_asked(); }
    Texts row(const std::string& iid) { return tree()->values(iid); }
    // The centre of a cell in table coordinates.
    std::pair<int, int> cell_at(const std::string& iid, const std::string& col) {
        const Texts box = ui::split_list(tree()->call("bbox", {iid, col}));
        EXPECT_EQ(box.size(), 4u) << iid << " " << col;
        if (box.size() != 4) return {0, 0};
        return {std::stoi(box[0]) + std::stoi(box[2]) / 2, std::stoi(box[1]) + std::stoi(box[3]) / 2};
    }
    void click(const std::string& iid, const std::string& col, int state = 0) {
        const auto [x, y] = cell_at(iid, col);
        ui::Tk::get().call({"event", "generate", tree()->path(), "<ButtonPress-1>", "-x", x, "-y", y, "-button", 1,
                            "-state", state});
        ui::Tk::get().call({"event", "generate", tree()->path(), "<ButtonRelease-1>", "-x", x, "-y", y, "-button", 1,
                            "-state", state});
        loop::settle();
    }
    // The purchase total under the table, worked out here from the lines.
    std::string expected_total() {
        double sum = 0;
        for (const ReceivingLine& ln : recv().recv_lines)
            sum += money((_num(ln.qty).value_or(0) - _num(ln.gift).value_or(0)) * _num(ln.cost).value_or(0));
        return "Alış cəmi:  " + fmt_money(money(sum));
    }
    std::string total_text() { return text_of(screen().form().total_lbl->cget("text")); }
};

TEST_F(LineTableTest, TheColumnsAndTheRowOfALine) {
    three_lines();
    ASSERT_EQ(tree()->displayed().size() >= 9, true);
    // Without a product card the heading promises no double-click.
    EXPECT_EQ(text_of(Record(tree()->call("heading", {"name", "-text"}))), "Məhsul");
    const Texts r = row(id(milk));
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(r[0], "1");
    EXPECT_EQ(r[1], "Süd Atena 1L");
    EXPECT_EQ(r[2], "4760001000011");
    EXPECT_EQ(r[4], "1");
    EXPECT_EQ(r[5], "1.2345");
    EXPECT_EQ(r[7], "1.9");
    EXPECT_EQ(r[8], "1.23");
    EXPECT_EQ(r[9], "—");
    // 1.9 over 1.2345 is a margin of 35 %: the line is green.
    EXPECT_EQ(ui::split_list(tree()->call("item", {id(milk), "-tags"})), Texts{"ok"});
    EXPECT_EQ(total_text(), expected_total());
}

TEST_F(LineTableTest, ArrowsMoveTheCellCursorOverLinesOnly) {
    three_lines();
    table()._recv_cur_set(id(milk), "q");
    tree()->select_only(id(milk));
    table()._recv_blank_add();  // a blank row under milk, stepped over
    focus_table();
    struct Step {
        const char* key;
        std::string row;
        const char* col;
    };
    const Step steps[] = {
        {"Left", id(milk), "q"},   {"Right", id(milk), "c"},  {"Right", id(milk), "m"},
        {"Down", id(bread), "m"},  {"Down", id(sugar), "m"},  {"Down", id(sugar), "m"},
        {"Right", id(sugar), "p"}, {"Right", id(sugar), "t"}, {"Right", id(sugar), "g"},
        {"Right", id(sugar), "g"}, {"Up", id(bread), "g"},    {"Up", id(milk), "g"},
        {"Up", id(milk), "g"},
    };
    for (const Step& s : steps) {
        keys({s.key});
        EXPECT_EQ(cur().key, s.row) << s.key;
        EXPECT_EQ(cur().col, s.col) << s.key;
        EXPECT_EQ(tree()->selection(), Texts{s.row});
    }
    // From the name column Right goes to the quantity; Left and Down keep the name.
    table()._recv_cur_set(id(bread), "name");
    keys({"Left"});
    EXPECT_EQ(cur().col, "name");
    keys({"Down"});
    EXPECT_EQ(cur().key, id(sugar));
    EXPECT_EQ(cur().col, "name");
    keys({"Right"});
    EXPECT_EQ(cur().col, "q");
    // Any other column counts as the quantity.
    table()._recv_cur_set(id(bread), "bc");
    EXPECT_EQ(cur().col, "q");
}

TEST_F(LineTableTest, TheMarkerLiesOverTheMarkedCellWithItsText) {
    three_lines();
    table()._recv_cur_set(id(bread), "c");
    loop::settle();
    ui::Widget* m = table().marker();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->call("cget", {"-text"}), " 0.45 ");
    const Texts box = ui::split_list(tree()->call("bbox", {id(bread), "c"}));
    ASSERT_EQ(box.size(), 4u);
    EXPECT_EQ(ui::Tk::get().call({"winfo", "x", m->path()}), std::to_string(std::stoi(box[0]) + 1));
    EXPECT_EQ(ui::Tk::get().call({"winfo", "y", m->path()}), std::to_string(std::stoi(box[1]) + 1));
    // A cursor that names no row hides it.
    recv().table._recv_cur = CellCursor{"yox", "q"};
    table()._recv_cur_place();
    EXPECT_EQ(m->manager(), "");
}

// Scrolling the table by the wheel or its scroll bar takes the marker along with its cell,
// and away while the cell is out of sight.
TEST_F(LineTableTest, TheMarkerFollowsItsCellWhenTheTableScrolls) {
    for (int i = 0; i < 40; ++i)
        add_product_line(recv().recv_lines,
                         Record{{"id", store().add_product(Record{{"name", "Mal " + std::to_string(i)}, {"cost", 1.0}})},
                                {"name", "Mal " + std::to_string(i)}, {"cost", 1.0}});
    screen()._recv_redraw();
    const std::string first = tree()->items().front();
    table()._recv_cur_set(first, "q");
    loop::settle();
    ui::Widget* m = table().marker();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->manager(), "place");
    ui::Tk& tk = ui::Tk::get();
    // The wheel scrolls the row away: the marker goes with it.
    tk.call({tree()->path(), "yview", "scroll", 20, "units"});
    tk.call({"event", "generate", tree()->path(), "<Button-5>"});
    loop::wait(60);
    EXPECT_EQ(m->manager(), "");
    // The scroll bar brings it back: the marker lies over the cell again.
    ui::Scrollbar* bar = nullptr;
    for (const auto& child : tree()->parent()->children())
        if (auto* b = dynamic_cast<ui::Scrollbar*>(child.get())) bar = b;
    ASSERT_NE(bar, nullptr);
    // A press at the top of the bar's trough scrolls to the top.
    for (const char* seq : {"<ButtonPress-1>", "<ButtonRelease-1>"})
        tk.call({"event", "generate", bar->path(), seq, "-x", 4, "-y", 1, "-button", 1});
    loop::settle();
    EXPECT_EQ(m->manager(), "place");
    const Texts box = ui::split_list(tree()->call("bbox", {first, "q"}));
    ASSERT_EQ(box.size(), 4u);
    EXPECT_EQ(tk.call({"winfo", "y", m->path()}), std::to_string(std::stoi(box[1]) + 1));
}

TEST_F(LineTableTest, TypingANumberEditsTheCellAndEnterWalksToTheCostThenTheSearch) {
    three_lines();
    table()._recv_cur_set(id(milk), "q");
    focus_table();
    typed({"5"});
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor_text(), "5");
    keys({"0"});
    EXPECT_EQ(editor_text(), "50");
    keys({"Return"});
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(recv().recv_lines[0].qty, "50");
    EXPECT_EQ(cur().col, "c");
    EXPECT_EQ(cur().key, id(milk));
    EXPECT_EQ(row(id(milk))[8], plain_money(50 * 1.2345));
    EXPECT_EQ(total_text(), expected_total());

    // Letters in a fast burst are dropped: 3, a, comma, 5 give 3,5.
    keys({"3", "a", "comma", "5"});
    loop::wait(150);
    EXPECT_EQ(editor_text(), "3,5");
    keys({"Return"});
    EXPECT_EQ(recv().recv_lines[0].cost, "3,5");
    EXPECT_EQ(cur().col, "c");
    EXPECT_EQ(focus(), screen().recv_search()->entry_path());
    EXPECT_EQ(total_text(), expected_total());
    EXPECT_EQ(total_text(), "Alış cəmi:  " + fmt_money(money(50 * 3.5 + 0.45 + 1.6)));
}

TEST_F(LineTableTest, ATypedLineTotalGivesItsCostBackToTheQepik) {
    three_lines();
    recv().recv_lines[1].qty = "3000";
    screen()._recv_update_row(recv().recv_lines[1]);
    table()._recv_cur_set(id(bread), "t");
    focus_table();
    keys({"Return"});  // Enter opens the marked cell
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor_text(), plain_money(3000 * 0.45));
    keys({"1", "0", "period", "0", "0"});
    EXPECT_EQ(editor_text(), "10.00");
    // A person, not a scanner: five fast characters ended by Enter at once would be a code.
    loop::wait(200);
    keys({"Return"});
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(recv().recv_lines[1].cost, "0.003333");
    EXPECT_EQ(row(id(bread))[8], "10.00");
    EXPECT_EQ(row(id(bread))[5], "0.003333");
    EXPECT_EQ(cur().col, "t");
    EXPECT_EQ(total_text(), expected_total());
    EXPECT_EQ(total_text(), "Alış cəmi:  " + fmt_money(money(1.23 + 10.00 + 1.6)));
}

TEST_F(LineTableTest, EscapeAndARefusedValueLeaveTheLineAsItWas) {
    three_lines();
    table()._recv_cur_set(id(sugar), "p");
    focus_table();
    typed({"9"});
    keys({"Escape"});
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(recv().recv_lines[2].price, "2.2");
    EXPECT_EQ(focus(), tree()->path());
    // A quantity of 0 is refused: the editor stays open, the line unchanged.
    table()._recv_cur_set(id(sugar), "q");
    typed({"0"});
    keys({"Return"});
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(recv().recv_lines[2].qty, "1");
    keys({"Escape"});
    // A markup of 25 % over the cost 1.6 sets the sale price.
    table()._recv_cur_set(id(sugar), "m");
    typed({"2", "5"});
    keys({"Return"});
    EXPECT_EQ(recv().recv_lines[2].price, "2.00");
    EXPECT_EQ(cur().col, "m");
}

TEST_F(LineTableTest, AScannerBurstOnTheTableAddsItsProduct) {
    three_lines();
    table()._recv_cur_set(id(milk), "q");
    focus_table();
    Texts digits;
    for (char c : std::string("4760001000028")) digits.push_back(std::string(1, c));
    digits.push_back("Return");
    keys(digits);
    loop::settle();
    EXPECT_EQ(editor(), nullptr);
    ASSERT_EQ(recv().recv_lines.size(), 3u);
    EXPECT_EQ(recv().recv_lines[1].qty, "2");
    EXPECT_EQ(recv().recv_lines[0].qty, "1");
    EXPECT_EQ(screen().recv_search()->get(), "");
    EXPECT_EQ(focus(), screen().recv_search()->entry_path());
    EXPECT_EQ(total_text(), expected_total());

    // Two digits and Enter are a person's typing: the editor opens with them and stays.
    focus_table();
    keys({"1", "2", "Return"});
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor_text(), "12");
    // A scanner fired at the open editor: it closes unsaved and the code adds its product.
    Texts sugar_code;
    for (char c : std::string("4760001000035")) sugar_code.push_back(std::string(1, c));
    sugar_code.push_back("Return");
    keys(sugar_code);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(recv().recv_lines[0].qty, "1");
    EXPECT_EQ(recv().recv_lines[2].qty, "2");
    // Digits without Enter open the editor once the burst ends.
    focus_table();
    keys({"7", "7", "7", "7", "7"});
    EXPECT_EQ(editor(), nullptr);
    loop::wait(150);
    EXPECT_EQ(editor_text(), "77777");
}

// A practised hand types about 60 ms a key: quicker than the pause that ends a burst on
// the table, slower than any scanner. What it types stays in the cell, and its Enter saves
// the cell as it would in an open editor.
TEST_F(LineTableTest, KeysTypedQuicklyByHandStayInTheirCellAndTheirEnterSavesIt) {
    three_lines();
    table()._recv_cur_set(id(milk), "q");
    focus_table();
    paced(key_list("12"), 60);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(recv().recv_lines[0].qty, "12");
    EXPECT_EQ(cur().key, id(milk));
    EXPECT_EQ(cur().col, "c");
    // The cost, four characters and Enter: the cost cell's, not a code for the search.
    paced(key_list("2.50"), 60);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(recv().recv_lines[0].cost, "2.50");
    ASSERT_EQ(recv().recv_lines.size(), 3u);
    EXPECT_EQ(recv().recv_lines[1].qty, "1");
    EXPECT_EQ(screen().recv_search()->get(), "");
    EXPECT_EQ(focus(), screen().recv_search()->entry_path());
    EXPECT_EQ(total_text(), expected_total());
    // Typed into a cell already open, the keys stay there as well.
    table()._recv_cur_set(id(bread), "p");
    focus_table();
    keys({"F2"});
    ASSERT_NE(editor(), nullptr);
    paced(key_list("3.75"), 60);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(recv().recv_lines[1].price, "3.75");
    EXPECT_EQ(recv().recv_lines.size(), 3u);
}

// A scanner's burst on the table, a few ms a key and ended by Enter, is a code however its
// keys are spaced, a late key included; the code's product is added.
TEST_F(LineTableTest, AScannersBurstAtItsOwnPaceIsStillACode) {
    three_lines();
    struct Case {
        int gap_ms;
        int late_key;  // the key that comes 40 ms after the one before (-1 none)
    } cases[] = {{0, -1}, {5, -1}, {10, -1}, {5, 6}};
    int bread_qty = 1;
    for (const Case& c : cases) {
        table()._recv_cur_set(id(milk), "q");
        focus_table();
        const Texts code = key_list("4760001000028");
        for (size_t i = 0; i < code.size(); ++i) {
            if (i > 0) loop::wait(static_cast<int>(i) == c.late_key ? 40 : c.gap_ms);
            keys({code[i]});
        }
        ++bread_qty;
        EXPECT_EQ(editor(), nullptr) << c.gap_ms << " " << c.late_key;
        ASSERT_EQ(recv().recv_lines.size(), 3u) << c.gap_ms << " " << c.late_key;
        EXPECT_EQ(recv().recv_lines[1].qty, std::to_string(bread_qty)) << c.gap_ms << " " << c.late_key;
        EXPECT_EQ(recv().recv_lines[0].qty, "1") << c.gap_ms << " " << c.late_key;
    }
}

TEST_F(LineTableTest, LettersOpenTheFindBarAndControlKeysAreLeftAlone) {
    three_lines();
    Texts found;
    table().find_open = [&found](const std::string& text) { found.push_back(text); };
    table()._recv_cur_set(id(milk), "c");
    focus_table();
    keys({"s", "u"});
    loop::wait(150);
    keys({"space"});
    loop::wait(150);
    table()._recv_cur_set(id(milk), "name");
    keys({"4", "2"});
    loop::wait(150);
    keys({"a"}, 4);
    loop::wait(150);
    EXPECT_EQ(found, (Texts{"su", " ", "42"}));
    EXPECT_EQ(editor(), nullptr);
}

TEST_F(LineTableTest, ClicksMarkCellsAndNeverStartEditing) {
    three_lines();
    table()._recv_cur_set(id(milk), "c");
    click(id(sugar), "bc");
    EXPECT_EQ(cur().key, id(sugar));
    EXPECT_EQ(cur().col, "c");
    EXPECT_EQ(tree()->selection(), Texts{id(sugar)});
    click(id(bread), "name");
    EXPECT_EQ(cur().col, "name");
    click(id(milk), "p");
    EXPECT_EQ(cur().key, id(milk));
    EXPECT_EQ(cur().col, "p");
    EXPECT_EQ(editor(), nullptr);
    // Control adds a line to the selection and leaves the cursor.
    click(id(sugar), "q", 4);
    EXPECT_EQ(cur().key, id(milk));
    EXPECT_EQ(tree()->selection().size(), 2u);
    // A double click on an editable cell opens its editor.
    ui::Event dbl;
    std::tie(dbl.x, dbl.y) = cell_at(id(bread), "q");
    table()._recv_tree_dbl(dbl);
    loop::settle();
    EXPECT_EQ(cur().key, id(bread));
    EXPECT_EQ(editor_text(), "1");
}

TEST_F(LineTableTest, BlankRowsHoldAPlaceForTheNextProduct) {
    // On an empty receipt Ctrl+Enter makes nothing.
    table()._recv_blank_add();
    EXPECT_TRUE(recv().table.recv_blanks.empty());
    three_lines();
    ui::Tk::get().call({tree()->path(), "selection", "set", Texts{id(milk), id(sugar)}});
    table()._recv_blank_add();
    tree()->select_only(id(milk));
    table()._recv_blank_add();
    tree()->select_only(id(milk));
    table()._recv_blank_add();
    // With only a blank row selected the next one goes below the last line.
    table()._recv_blank_add();
    EXPECT_EQ(row_ids().back(), "blank::4");
    tree()->select_only("blank::4");
    screen()._recv_remove_selected();
    EXPECT_EQ(row_ids(), (Texts{id(milk), "blank::2", "blank::3", id(bread), id(sugar), "blank::1"}));
    EXPECT_EQ(row("blank::2"), (Texts{"2", BLANK_ROW_TEXT, "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(row(id(bread))[0], "4");

    // Blank row 2 opened; a scanned new product lands in its place, row 3 stays below it.
    click("blank::2", "name");
    loop::wait(60);
    ASSERT_TRUE(recv().table._recv_blank_pending);
    EXPECT_EQ(recv().table._recv_blank_pending->id, 2);
    // The goods list opened for it; closed without a choice, the place keeps waiting.
    ASSERT_NE(screen().pickers().picker(), nullptr);
    screen().pickers().picker()->close();
    loop::settle();
    const Record oil = product("Yağ Gilan 1L", "4760001000059", 4.1, 5.5);
    type_and_enter("4760001000028");  // bread is there already: nothing moves
    EXPECT_TRUE(recv().table._recv_blank_pending);
    type_and_enter("4760001000059");
    EXPECT_EQ(row_ids(), (Texts{id(milk), id(oil), "blank::3", id(bread), id(sugar), "blank::1"}));
    EXPECT_FALSE(recv().table._recv_blank_pending);
    EXPECT_EQ(cur().key, id(oil));
    EXPECT_EQ(tree()->selection(), Texts{id(oil)});
    // Deleting a line takes its blank rows with it.
    tree()->select_only(id(sugar));
    screen()._recv_remove_selected();
    EXPECT_EQ(row_ids(), (Texts{id(milk), id(oil), "blank::3", id(bread)}));
    EXPECT_TRUE(dialogs().questions.empty());
}

// A blank row's own goods list takes one product and puts it in the blank row's place;
// its "＋  Yeni mal" closes the list and opens an empty product card instead.
TEST_F(LineTableTest, ABlankRowsOwnListTakesOneProductIntoItsPlace) {
    three_lines();
    tree()->select_only(id(milk));
    table()._recv_blank_add();
    click("blank::1", "name");
    loop::wait(60);
    std::shared_ptr<ListPicker> p = screen().pickers().picker();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ui::Tk::get().call({"wm", "title", p->win->path()}), "Boş sətrə mal");
    ASSERT_NE(p->ok_btn, nullptr);
    EXPECT_EQ(text_of(p->ok_btn->cget("text")), "✓  Bu sətrə əlavə et");
    ASSERT_NE(p->extra, nullptr);
    EXPECT_EQ(text_of(p->extra->cget("text")), "＋  Yeni mal");
    loop::screenshot("receiving_blank_row_list", p->win->path());

    const Record oil = product("Yağ Gilan 1L", "4760001000059", 4.1, 5.5);
    p->q->insert("0", "Yağ");
    p->fill();
    p->tree->call("selection", {"set", Texts{id(oil)}});
    p->pick();
    loop::settle();
    EXPECT_FALSE(p->alive());
    EXPECT_EQ(row_ids(), (Texts{id(milk), id(oil), id(bread), id(sugar)}));
    EXPECT_FALSE(recv().table._recv_blank_pending);

    // The new-product button: the list closes, an empty card is asked for, and the product
    // saved there takes the next blank row's place.
    std::vector<ProductFormRequest> asked;
    const Record tea = product("Çay Azərçay 100q", "4760001000066", 2.0, 3.2);
    CardSave save = [&](const ProductFormRequest&) { return id(tea); };
    recv().product_form = stand_in_card(asked, save);
    tree()->select_only(id(bread));
    table()._recv_blank_add();
    click("blank::1", "name");
    loop::wait(60);
    p = screen().pickers().picker();
    ASSERT_NE(p, nullptr);
    p->extra->invoke();
    loop::settle();
    EXPECT_FALSE(p->alive());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].barcode, "");
    EXPECT_EQ(row_ids(), (Texts{id(milk), id(oil), id(bread), id(tea), id(sugar)}));
}

TEST_F(LineTableTest, MovingLinesCarriesTheirBlankRows) {
    three_lines();
    tree()->select_only(id(milk));
    table()._recv_blank_add();
    table()._recv_cur_set(id(milk), "p");
    focus_table();
    keys({"Up"}, 4);
    EXPECT_EQ(row_ids(), (Texts{id(milk), "blank::1", id(bread), id(sugar)}));
    keys({"Down"}, 4);
    EXPECT_EQ(row_ids(), (Texts{id(bread), id(milk), "blank::1", id(sugar)}));
    EXPECT_EQ(cur().key, id(milk));
    EXPECT_EQ(cur().col, "p");
    EXPECT_EQ(tree()->selection(), Texts{id(milk)});
    EXPECT_EQ(row(id(milk))[0], "2");
    keys({"Down"}, 4);
    keys({"Down"}, 4);
    EXPECT_EQ(row_ids(), (Texts{id(bread), id(sugar), id(milk), "blank::1"}));
    // With the focus on a blank row and no cursor, nothing moves.
    recv().table._recv_cur = CellCursor{};
    tree()->call("focus", {"blank::1"});
    table()._recv_move(-1);
    EXPECT_EQ(row_ids(), (Texts{id(bread), id(sugar), id(milk), "blank::1"}));
}

TEST_F(LineTableTest, DeletingAsksOnlyForSeveralLinesAndClearingEmptiesTheReceipt) {
    three_lines();
    tree()->select_only(id(milk));
    table()._recv_blank_add();
    // Two lines and the blank row selected, answer No: the lines stay, the blank row goes.
    ui::Tk::get().call({tree()->path(), "selection", "set", Texts{id(milk), id(bread), "blank::1"}});
    dialogs().answers = {false};
    focus_table();
    keys({"Delete"});
    EXPECT_EQ(dialogs().questions, (std::vector<std::string>{"Qaimə|2 sətir silinsin?"}));
    EXPECT_EQ(row_ids(), (Texts{id(milk), id(bread), id(sugar)}));
    tree()->select_only(id(bread));
    keys({"Delete"});
    EXPECT_EQ(row_ids(), (Texts{id(milk), id(sugar)}));
    EXPECT_EQ(dialogs().questions.size(), 1u);
    EXPECT_EQ(total_text(), expected_total());

    int dropped = 0;
    table().saved_drop = [&dropped] { ++dropped; };
    dialogs().answers = {false, true};
    screen()._recv_clear();
    EXPECT_EQ(recv().recv_lines.size(), 2u);
    screen()._recv_clear();
    EXPECT_TRUE(recv().recv_lines.empty());
    EXPECT_TRUE(row_ids().empty());
    EXPECT_EQ(dialogs().questions.back(), "Təmizlə|Qaimə sətirləri silinsin?");
    EXPECT_EQ(total_text(), "Alış cəmi:  " + fmt_money(0.0));
    // An empty receipt is cleared without a question; the draft goes unless an edit is open.
    screen()._recv_clear();
    EXPECT_EQ(dialogs().questions.size(), 3u);
    EXPECT_EQ(dropped, 2);
    screen()._recv_editing = true;
    screen()._recv_clear();
    EXPECT_EQ(dropped, 2);
    screen()._recv_editing = false;
}

TEST_F(LineTableTest, EnterF2AndTheEditorsKeysWalkTheCells) {
    three_lines();
    // On the name column Enter only moves to the quantity; a second Enter edits it.
    table()._recv_cur_set(id(milk), "name");
    focus_table();
    keys({"Return"});
    EXPECT_EQ(cur().col, "q");
    EXPECT_EQ(editor(), nullptr);
    keys({"Return"});
    EXPECT_EQ(editor_text(), "1");
    // Tab saves like Enter: from the quantity to the cost.
    keys({"Tab"});
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(cur().col, "c");
    // Down in the editor saves and marks the cell below, opening nothing there.
    keys({"F2"});
    EXPECT_EQ(editor_text(), "1.2345");
    keys({"Down"});
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(cur().key, id(bread));
    EXPECT_EQ(cur().col, "c");
    // Right at the end of the text saves and goes one column on.
    keys({"F2"});
    keys({"End"});
    keys({"Right"});
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(cur().col, "m");
    // With no marked cell F2 edits the focus row's quantity.
    recv().table._recv_cur = CellCursor{};
    tree()->call("focus", {id(sugar)});
    keys({"F2"});
    EXPECT_EQ(editor_text(), "1");
    keys({"Escape"});
    // Enter on a blank row in focus opens its product search.
    tree()->select_only(id(sugar));
    table()._recv_blank_add();
    recv().table._recv_cur = CellCursor{};
    focus_table();
    keys({"Return"});
    ASSERT_TRUE(recv().table._recv_blank_pending);
    EXPECT_EQ(recv().table._recv_blank_pending->id, 1);
    ASSERT_NE(screen().pickers().picker(), nullptr);
    screen().pickers().picker()->close();
    loop::settle();
}

TEST_F(LineTableTest, TheMarkerAnswersClicksForItsCell) {
    three_lines();
    std::vector<std::string> menu_rows;
    table().row_menu = [this, &menu_rows](const ui::Event& e) {
        menu_rows.push_back(tree()->identify("row", e.x, e.y) + "|" + LineTable::column_at(*tree(), e.x));
    };
    table()._recv_cur_set(id(bread), "p");
    loop::settle();
    ui::Widget* m = table().marker();
    ASSERT_NE(m, nullptr);
    // A click in the middle of the marker.
    ui::Tk::get().call({"event", "generate", m->path(), "<ButtonPress-3>", "-x", m->width() / 2, "-y",
                        m->height() / 2, "-button", 3});
    loop::settle();
    EXPECT_EQ(menu_rows, (std::vector<std::string>{id(bread) + "|p"}));
    // A right click on a row of the table itself opens the same menu for that row.
    const auto [x, y] = cell_at(id(sugar), "bc");
    ui::Tk::get().call({"event", "generate", tree()->path(), "<ButtonPress-3>", "-x", x, "-y", y, "-button", 3});
    loop::settle();
    EXPECT_EQ(menu_rows.back(), id(sugar) + "|bc");
    // A double click on the marker edits the marked cell.
    EXPECT_EQ(table()._recv_cur_dbl(), ui::Flow::Break);
    EXPECT_EQ(editor_text(), "0.7");
}

TEST_F(LineTableTest, ScreenshotOfATwentyLineReceiptWithTheCellCursor) {
    for (int i = 1; i <= 20; ++i) {
        const std::string n = std::to_string(i);
        screen()._recv_add_product(product("Mal " + n + " — Bərəkət", "47600020000" + std::string(i < 10 ? "0" : "") + n,
                                           1.0 + i * 0.35, 1.5 + i * 0.4));
    }
    recv().recv_lines[3].gift = "1";
    recv().recv_lines[3].qty = "4";
    recv().recv_lines[5].price = "1";
    recv().recv_lines[7].qty = "0";
    screen()._recv_redraw();
    table()._recv_cur_set(_recv_key(recv().recv_lines[2]), "c");
    loop::wait(200);
    EXPECT_NE(table().marker(), nullptr);
    EXPECT_EQ(total_text(), "Alış cəmi:  səhv məlumat (qırmızı sətir)");
    loop::screenshot("receiving_line_table_cursor", window->path());
}

// With both percent switches off the markup column is hidden, yet stays a cursor stop.
class LineTableNoPercentTest : public LineTableTest {
  protected:
    void before_open() override {
        store().set_meta("show_markup", "0");
        store().set_meta("recv_show_margin", "0");
    }
};

TEST_F(LineTableNoPercentTest, TheHiddenMarkupColumnIsStillAStop) {
    screen()._recv_add_product(milk);
    loop::settle();
    EXPECT_FALSE(contains(tree()->displayed(), "m"));
    table()._recv_cur_set(id(milk), "c");
    focus_table();
    keys({"Right"});
    EXPECT_EQ(cur().col, "m");
    EXPECT_EQ(table().marker()->manager(), "");
    keys({"Right"});
    EXPECT_EQ(cur().col, "p");
    EXPECT_EQ(table().marker()->manager(), "place");
}

}  // namespace
}  // namespace varokan::app::receiving_test
