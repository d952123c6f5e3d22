// The hall editor of the setup page: the hall chips and the selected hall, the table grid,
// and the prompts that add, rename and delete halls and add tables in bulk.
#include <gtest/gtest.h>

#include "store/text_fold.h"
#include "tests/restaurant/fo_setup/fs_fixture.h"
#include "ui/button.h"

namespace varokan::restaurant {
namespace {

// Drives the hall editor in a real window and compares what it shows, the chips, the tiles and the
// selected hall, with what the store holds. Extra halls and tables go into the store before the
// page is opened, because the editor draws what it finds there. Typed prompts are answered through
// act(), which queues the answers and then presses a button, while yes/no questions take their
// answers from dialogs().answers. The tile text fit and the whole-number parser are checked
// directly with tables of cases.
class HallEditor : public FsTest {
  protected:
    // Looks the editor up on the current screen at each call, so it stays right after the page is
    // left and opened again. It may only be called while the setup page is the current view, since
    // page() dereferences the cast without a check.
    fs::HallEditor& ed() { return page().halls(); }
    Texts chip_texts() {
        Texts out;
        for (ui::Button* b : ed().chips) out.push_back(text(b));
        return out;
    }
    Texts tile_texts() {
        Texts out;
        for (ui::Button* b : ed().tiles) out.push_back(text(b));
        return out;
    }
    // Presses the editor's button `label` while the question prompts are answered.
    void act(const std::string& label, std::deque<std::optional<std::string>> answers) {
        // The answers are queued before the press because answer_typed() only starts a timer, and
        // the prompt it looks for opens during the press. The other way round nobody would be
        // there to answer it.
        answer_typed(std::move(answers));
        press(*ed().box(), label);
        app::loop::settle();
    }
    // Messages read "kind|title|text" and pile up over a test, so a test that checks several
    // answers in turn has to clear them in between.
    Texts warnings() { return dialogs().messages; }
    // Counts in the database and not on the screen, so a test can tell a stored change from a
    // drawn one.
    int64_t tables_in(const std::string& hall_id) {
        return scalar("SELECT COUNT(*) FROM rs_tables WHERE hall_id = ?", {hall_id}).get<int64_t>();
    }
};

// A tile's text against the room it has, ten px a letter: a line that fits stays, a
// cabin's line breaks at its dot, and what is still too wide is cut.
TEST(TileTextFit, LinesBreakAtTheDotThenAreCut) {
    // Counts characters, not bytes: "Şə" is 20 px here although it takes four bytes in UTF-8.
    const auto width = [](const std::string& t) { return static_cast<int>(char_count(t)) * 10; };
    // Keeps one character fewer than the room holds, to leave a place for the ellipsis: at 100 px
    // that is 9 letters and "…", ten characters in all.
    const auto elide = [](const std::string& t, int room) {
        return cut_chars(t, static_cast<size_t>(room / 10 - 1)) + "…";
    };
    // "Kabinet · 8 yer" is 15 characters, 150 px: it stays whole at 200 and breaks at the dot at
    // 100, where its parts need 70 and 50. "Masa 1" needs exactly 60 and is left alone at 60, so
    // the limit itself still fits. At 50 the broken parts are measured again, and "12 yer" with
    // its 60 px is cut to "12 y…".
    const struct {
        const char* text;
        int room;
        const char* fitted;
    } cases[] = {
        {"Masa 1\nKabinet · 8 yer", 200, "Masa 1\nKabinet · 8 yer"},
        {"Masa 1\nKabinet · 8 yer", 100, "Masa 1\nKabinet\n8 yer"},
        {"Masa 1\n4 yer", 60, "Masa 1\n4 yer"},
        {"Şəhriyarın masası\n4 yer", 100, "Şəhriyarı…\n4 yer"},
        {"Masa 1\nKabinet · 12 yer", 50, "Masa…\nKabi…\n12 y…"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fs::fit_tile_text(c.text, c.room, width, elide), c.fitted) << c.text << " " << c.room;
}

// At the narrow widths a cabin's tile, six to a row, shows all of its text.
TEST_F(HallEditor, CabinTileTextFitsTheTile) {
    sql("UPDATE rs_tables SET kind = 'cabin', seats = 8 WHERE id = ?", {tables[1]});
    // Together with the fixture's four tables this fills one row of six, the tightest case for a
    // single tile.
    for (int i = 5; i <= 6; ++i) add_table(hall, "Masa " + std::to_string(i), i);
    for (const char* size : {"1200x800+0+0", "1280x800+0+0"}) {
        SCOPED_TRACE(size);
        window->geometry(size);
        // Gives the window time to take its new size before the page is laid out in it.
        app::loop::wait(100);
        open_page();
        app::loop::wait(200);
        ui::Button* cabin = ed().tiles[1];
        // The canvas gives left, top, right and bottom of the drawn text, or an empty string when
        // there is nothing to measure, hence the size check before the indexing.
        const Texts box = ui::split_list(tk({cabin->path(), "bbox", cabin->text_item()}));
        ASSERT_EQ(box.size(), 4u);
        EXPECT_GE(std::stoi(box[0]), 0);
        // One pixel is allowed for rounding on the right and at the bottom.
        EXPECT_LE(std::stoi(box[2]), cabin->width() + 1);
        EXPECT_LE(std::stoi(box[3]), cabin->height() + 1);
        // Nothing is cut away: the words are all there.
        const std::string shown = text(cabin);
        // The words are looked up one by one because the cabin's line may be broken at its dot,
        // and a search for "Kabinet · 8 yer" would then miss it.
        for (const char* word : {"Masa 2", "Kabinet", "8 yer"})
            EXPECT_NE(shown.find(word), std::string::npos) << shown;
    }
}

// With no hall there is nothing to act on. The whole button and label lists are compared, so a
// rename, delete or add-table button left standing would fail the test too.
TEST_F(HallEditor, WithoutHallsOnlyTheAddChipAndTheHintShow) {
    no_halls();
    open_page();
    EXPECT_FALSE(ed().selected().has_value());
    EXPECT_EQ(button_texts(*ed().box()), Texts{"+ Zal"});
    EXPECT_EQ(label_texts(*ed().box()),
              Texts{"Əvvəlcə zal yaradın — məs. \"Əsas zal\", \"Teras\", \"VIP\"."});
    EXPECT_EQ(ed().grid, nullptr);
}

TEST_F(HallEditor, FirstHallIsSelectedAndMarked) {
    add_hall("Teras", 1);
    open_page();
    EXPECT_EQ(ed().selected(), hall);
    // "Teras" comes before "Zal" in the alphabet, so this order shows that the chips are not
    // sorted by name.
    EXPECT_EQ(chip_texts(), (Texts{"Zal", "Teras"}));
    EXPECT_EQ(color(ed().chips[0]), ACCENT);
    EXPECT_EQ(text_of(ed().chips[0]->cget("fg_color")), window->_raise());
    EXPECT_EQ(color(ed().chips[1]), window->_muted());
    EXPECT_EQ(tile_texts(),
              (Texts{"Masa 1\n4 yer", "Masa 2\n4 yer", "Masa 3\n4 yer", "Masa 4\n4 yer"}));
}

TEST_F(HallEditor, TilesStandInRowsOfSixAndCabinsAreMarked) {
    const std::string big = add_hall("Böyük zal", 1);
    // Thirteen is the smallest number of tables that starts a third row.
    for (int i = 1; i <= 13; ++i) add_table(big, "Stol " + std::to_string(i), i);
    sql("UPDATE rs_tables SET kind = 'cabin', seats = 8 WHERE hall_id = ? AND name = 'Stol 2'",
        {big});
    open_page();
    press(*ed().box(), "Böyük zal");
    EXPECT_EQ(ed().selected(), big);
    ASSERT_EQ(ed().tiles.size(), 13u);
    // Tile i belongs in column i % 6 and row i / 6: index 5 ends the first row, 6 starts the
    // second, and 12 gives column 0, row 2.
    const std::pair<size_t, const char*> places[] = {{0, "-column 0 -row 0"},
                                                     {5, "-column 5 -row 0"},
                                                     {6, "-column 0 -row 1"},
                                                     {12, "-column 0 -row 2"}};
    for (const auto& [i, place] : places)
        EXPECT_NE(tk({"grid", "info", ed().tiles[i]->path()}).find(place), std::string::npos) << i;
    // The cabin's line, on one line where the tile is wide enough or broken at its dot.
    std::string cabin = text(ed().tiles[1]);
    // Brings both layouts of the line to the broken one, so the check does not depend on the
    // tile's width. The length is taken from the string because the dot is more than one byte
    // long.
    if (const size_t dot = cabin.find(" · "); dot != std::string::npos)
        cabin.replace(dot, std::string(" · ").size(), "\n");
    EXPECT_EQ(cabin, "Stol 2\nKabinet\n8 yer");
    // A cabin stands out by its accent border and raised fill; a plain table next to it has the
    // ordinary border and the page's background.
    EXPECT_EQ(text_of(ed().tiles[1]->cget("border_color")), ACCENT);
    EXPECT_EQ(text_of(ed().tiles[1]->cget("fg_color")), window->_raise());
    EXPECT_EQ(text_of(ed().tiles[0]->cget("border_color")), window->_border());
    EXPECT_EQ(text_of(ed().tiles[0]->cget("fg_color")), window->_bg());
    // Equal columns whatever the tiles hold.
    EXPECT_EQ(ed().tiles[0]->width(), ed().tiles[5]->width());
}

TEST_F(HallEditor, AHallWithoutTablesKeepsItsActions) {
    const std::string empty = add_hall("Bağ", 1);
    open_page();
    press(*ed().box(), "Bağ");
    EXPECT_EQ(ed().selected(), empty);
    const Texts labels = label_texts(*ed().grid);
    EXPECT_EQ(labels, Texts{"Bu zalda stol yoxdur"});
    // The hall chips are in this list as well, so the actions are looked for in it instead of
    // comparing it whole.
    const Texts buttons = button_texts(*ed().box());
    for (const char* b : {"+ Stol", "+ Kabinet", "Bir neçə stol…", "Adını dəyiş", "Zalı sil"})
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), b), buttons.end()) << b;
}

TEST_F(HallEditor, QuickChoiceAddsAndSelectsTheHall) {
    open_page();
    act("+ Zal", {std::nullopt});
    // The title proves that the prompt did open, so the unchanged hall count below comes from
    // closing it and not from a press that did nothing.
    EXPECT_EQ(titles, Texts{"Zal"});
    EXPECT_EQ(rs().rs_halls().size(), 1u);  // cancelled: nothing

    // Set before the press, because the prompt is open only while the press is being handled.
    // answer_typed() can't be used here: it types into the entry, while this picks one of the
    // ready-made names.
    ui::Tk::get().after(150, [this] {
        auto* quick = window->_rs_ask_dlg.quick;
        if (quick) dynamic_cast<ui::Button*>(find(*quick, "Button", "Teras"))->invoke();
    });
    press(*ed().box(), "+ Zal");
    const Records halls = rs().rs_halls();
    ASSERT_EQ(halls.size(), 2u);
    EXPECT_EQ(ed().selected(), text_of(halls[1]["id"]));
    EXPECT_EQ(chip_texts(), (Texts{"Zal", "Teras"}));
}

// The new name differs from the stored "Teras" only in case and is still taken as the same name.
// The selection is held by id, so after the rename that succeeds the same hall is still selected
// under its new text.
TEST_F(HallEditor, RenameToAnotherHallsNameIsRefusedAndChangesNothing) {
    add_hall("Teras", 1);
    open_page();
    act("Adını dəyiş", {"TERAS"});
    EXPECT_EQ(warnings(), Texts{"warning|Zal|\"TERAS\" adlı zal artıq var"});
    EXPECT_EQ(chip_texts(), (Texts{"Zal", "Teras"}));
    EXPECT_EQ(ed().selected(), hall);
    act("Adını dəyiş", {"Əsas zal"});
    EXPECT_EQ(chip_texts(), (Texts{"Əsas zal", "Teras"}));
    EXPECT_EQ(ed().selected(), hall);
}

TEST_F(HallEditor, BlankOrCancelledAnswersChangeNothing) {
    open_page();
    // Remembered so that the check below can tell whether the tiles were built anew after the six
    // prompts.
    ui::Widget* before = ed().tiles[0];
    // Closing the prompt and answering with spaces only must come to the same thing: no change and
    // no warning.
    for (auto answer : std::vector<std::optional<std::string>>{std::nullopt, "   "}) {
        act("Adını dəyiş", {answer});
        act("Bir neçə stol…", {answer});
        act("+ Zal", {answer});
    }
    EXPECT_EQ(ed().tiles[0], before);  // not drawn again
    EXPECT_EQ(rs().rs_halls().size(), 1u);
    EXPECT_EQ(tables_in(hall), 4);
    EXPECT_TRUE(warnings().empty());
}

TEST_F(HallEditor, DeleteAsksWithTheTableCountAndSelectsTheNextHall) {
    const std::string garden = add_hall("Bağ", 1);
    open_page();
    // One "no" is queued, for the first question only. The later presses find no queued answer and
    // count as a "yes", as the deletions show.
    dialogs().answers = {false};
    press(*ed().box(), "Zalı sil");
    EXPECT_EQ(dialogs().questions.back(), "Zal|\"Zal\" və içindəki 4 stol silinsin?");
    EXPECT_EQ(rs().rs_halls().size(), 2u);
    press(*ed().box(), "Zalı sil");
    EXPECT_EQ(tables_in(hall), 0);
    // The selected hall is gone, so the selection moves on to the one left. Deleting that one too
    // leaves no selection and the same bare state as a setup without halls.
    EXPECT_EQ(ed().selected(), garden);
    press(*ed().box(), "Zalı sil");
    EXPECT_EQ(dialogs().questions.back(), "Zal|\"Bağ\" və içindəki 0 stol silinsin?");
    EXPECT_FALSE(ed().selected().has_value());
    EXPECT_EQ(button_texts(*ed().box()), Texts{"+ Zal"});
}

// One open bill, on the third table, keeps the whole hall: the three free tables are not deleted
// either.
TEST_F(HallEditor, AHallWithAnOpenBillStays) {
    login(WAITER_PIN);
    open_bill(tables[2]);
    open_page();
    press(*ed().box(), "Zalı sil");
    EXPECT_EQ(warnings(), Texts{"warning|Zal|Bu zalda açıq stol var — əvvəlcə hesabları bağlayın"});
    EXPECT_EQ(tables_in(hall), 4);
    EXPECT_EQ(ed().selected(), hall);
}

TEST_F(HallEditor, BulkAnswersTable) {
    open_page();
    struct Case {
        const char* answer;
        const char* warning;  // "" when added
        // A running total, since the cases share one hall: 4 at first, 6 after "+2", 21 after
        // "15". The order of the rows therefore matters.
        int64_t tables;       // in the hall afterwards
    };
    // Text that is not a whole number and a number outside 1 to 100 get different warnings. "1 0"
    // is not read as 10, and the twenty-digit number, too big for 64 bits, counts as out of range
    // and not as text.
    const Case cases[] = {
        {"abc", "Rəqəm yazın", 4},
        {"2.5", "Rəqəm yazın", 4},
        {"1 0", "Rəqəm yazın", 4},
        {"0", "Say 1 ilə 100 arasında olmalıdır", 4},
        {"-3", "Say 1 ilə 100 arasında olmalıdır", 4},
        {"101", "Say 1 ilə 100 arasında olmalıdır", 4},
        {"99999999999999999999", "Say 1 ilə 100 arasında olmalıdır", 4},
        {"+2", "", 6},
        {"15", "", 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Cleared for each case, or the warning of the one before would still be in the list.
        dialogs().messages.clear();
        act("Bir neçə stol…", {c.answer});
        EXPECT_EQ(titles, Texts{"Stollar"});
        if (*c.warning)
            EXPECT_EQ(warnings(), Texts{std::string("warning|Stollar|") + c.warning});
        else
            EXPECT_TRUE(warnings().empty());
        EXPECT_EQ(tables_in(hall), c.tables);
    }
    EXPECT_EQ(ed().tiles.size(), 21u);
    // The tiles after the fixture's four are the new ones. Their numbering starts at 1 under the
    // name "Stol", whatever the other tables are called.
    EXPECT_EQ(text(ed().tiles[4]), "Stol 1\n4 yer");
}

TEST_F(HallEditor, WholeCountTable) {
    // A sign is allowed but needs digits after it, leading zeros do not change the value, and
    // spaces are not skipped. Only the digits 0 to 9 count: "٣" is a digit in Unicode and is still
    // refused.
    const std::pair<const char*, std::optional<int64_t>> cases[] = {{"10", 10},
                                                                    {"+7", 7},
                                                                    {"-3", -3},
                                                                    {"007", 7},
                                                                    {"", std::nullopt},
                                                                    {"+", std::nullopt},
                                                                    {"1e2", std::nullopt},
                                                                    {" 5", std::nullopt},
                                                                    {"٣", std::nullopt}};
    for (const auto& [text, count] : cases) EXPECT_EQ(fs::whole_count(text), count) << text;
    // Thirty digits do not fit in 64 bits, yet the result is a large number and not "none". The
    // bulk prompt relies on this to answer with its range warning.
    EXPECT_GT(*fs::whole_count("123456789012345678901234567890"), 100);
}

TEST_F(HallEditor, TheSelectedHallOutlivesLeavingThePage) {
    const std::string garden = add_hall("Bağ", 1);
    open_page();
    press(*ed().box(), "Bağ");
    window->_navigate("home");
    app::loop::settle();
    open_page();
    EXPECT_EQ(ed().selected(), garden);
    EXPECT_EQ(text_of(ed().chips[1]->cget("text_color")), ACCENT);
    // Gone meanwhile: the first hall is selected again.
    window->_navigate("home");
    // Deleted while another page is open, so the editor comes back with a remembered id that no
    // longer exists and has to fall back to the first hall.
    sql("DELETE FROM rs_halls WHERE id = ?", {garden});
    open_page();
    EXPECT_EQ(ed().selected(), hall);
}

TEST_F(HallEditor, HallNamesWithTclCharactersShowAsText) {
    // Tcl would run "[exit]" as a command and replace "$zal" by a variable if the name were ever
    // evaluated as script. The chip, the press and the question each have to pass it on as plain
    // text.
    const std::string odd = "[exit] $zal";
    add_hall(odd, 1);
    open_page();
    EXPECT_EQ(chip_texts(), (Texts{"Zal", odd}));
    press(*ed().box(), odd);
    dialogs().answers = {false};
    press(*ed().box(), "Zalı sil");
    EXPECT_EQ(dialogs().questions.back(), "Zal|\"" + odd + "\" və içindəki 0 stol silinsin?");
}

}  // namespace
}  // namespace varokan::restaurant
