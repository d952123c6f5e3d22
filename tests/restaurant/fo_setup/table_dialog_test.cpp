// The table dialog: what it suggests for a new table or cabin, the store's refusals in
// its message line, saving and deleting, after which the hall editor is drawn again, and
// closing it unsaved with "Ləğv et" or Escape.
#include <gtest/gtest.h>

#include "tests/restaurant/fo_setup/fs_fixture.h"

namespace varokan::restaurant {
namespace {

// Opens the table dialog from the hall editor, as a user would, and works it through its fields,
// its methods and real key events. from() presses a button or tile and remembers both the dialog
// and its window's path, so a test can go on asking about them after the window has closed.
// Results are then read from three places: the dialog's message line, the rs_tables rows and the
// editor's tiles. Once a dialog has closed, the event loop has to settle before the tiles or the
// window are checked.
class TableDialog : public FsTest {
  protected:
    fs::HallEditor& ed() { return page().halls(); }
    // Opens the dialog from the editor's button `label` (or the tile of that text).
    fs::TableDialog& from(const std::string& label) {
        press(*ed().box(), label);
        EXPECT_NE(ed().dialog(), nullptr) << label;
        // Shares ownership, so the returned reference stays good after the editor lets go of the
        // dialog. The next call to from() replaces it, so don't use an earlier reference after
        // that.
        keep = ed().dialog();
        // Noted while the window exists, because open() asks Tk about this path after the window
        // may be gone.
        path = keep->frame.win->path();
        return *keep;
    }
    // Tk answers "0" for a path that no longer exists instead of raising an error, so this works
    // on a closed dialog too.
    bool open() { return tk({"winfo", "exists", path}) == "1"; }
    // Looks in the fixture's hall only. A name that is not there gives a null record, which tests
    // use to show that nothing was saved.
    Record table(const std::string& name) {
        return one("SELECT * FROM rs_tables WHERE hall_id = ? AND name = ?", {hall, name});
    }
    std::shared_ptr<fs::TableDialog> keep;
    std::string path;
};

TEST_F(TableDialog, NewTableAndCabinSuggestNameSeatsAndKind) {
    // Leaves two tables and one cabin in the hall. The suggested number counts both kinds
    // together, so each button offers 3 + 1 = 4; counting by kind would give "Stol 3" and "Kabinet
    // 2".
    sql("UPDATE rs_tables SET kind = 'cabin' WHERE id = ?", {tables[3]});
    sql("DELETE FROM rs_tables WHERE id = ?", {tables[2]});
    open_page();
    struct Case {
        const char* button;
        const char* heading;
        const char* name;
        const char* seats;
        const char* kind;
    };
    const Case cases[] = {{"+ Stol", "Yeni stol", "Stol 4", "4", "Stol"},
                          {"+ Kabinet", "Yeni kabinet", "Kabinet 4", "8", "Kabinet"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        fs::TableDialog& d = from(c.button);
        EXPECT_EQ(tk({"wm", "title", path}), "Stol");
        EXPECT_EQ(text(d.heading), c.heading);
        EXPECT_EQ(d.name->get(), c.name);
        EXPECT_EQ(d.seats->get(), c.seats);
        EXPECT_EQ(d.kind->get(), c.kind);
        EXPECT_EQ(d.delete_btn, nullptr);
        // Another kind changes nothing else on the dialog.
        d.kind->set("Stol");
        EXPECT_EQ(d.name->get(), c.name);
        // Closes the window before the next case presses its button, so that each case starts with
        // a new dialog.
        d.frame.win->destroy();
        app::loop::settle();
    }
}

TEST_F(TableDialog, RefusalsShowInTheMessageLineOneAfterAnother) {
    open_page();
    fs::TableDialog& d = from("+ Stol");
    struct Case {
        const char* name;
        const char* seats;
        const char* message;
    };
    const Case cases[] = {
        {"Masa 1", "4", "Bu zalda \"Masa 1\" artıq var"},
        {"  ", "4", "Stolun adını yazın"},
        {"Masa 9", "abc", "Yer sayı rəqəm olmalıdır"},
        {"Masa 9", "250", "Yer sayı 0 ilə 200 arasında olmalıdır"},
    };
    // The same dialog serves every case. A refusal must leave it open with the typed name in
    // place, and the next refusal must replace the message before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        type(d.name, c.name);
        type(d.seats, c.seats);
        d.save();
        EXPECT_TRUE(open());
        EXPECT_EQ(text(d.msg), c.message);
        EXPECT_EQ(color(d.msg), BRICK);
        EXPECT_EQ(d.name->get(), c.name);
    }
    // The hall still has its four tables, so none of the refused entries was stored.
    EXPECT_EQ(rs().rs_tables(hall).size(), 4u);
    // Then a good save closes the dialog and shows the new tile.
    type(d.name, "Masa 9");
    // An empty seat count is accepted and stored as 0, unlike "abc", which is refused as not a
    // number.
    type(d.seats, "");
    d.save();
    app::loop::settle();
    EXPECT_FALSE(open());
    EXPECT_EQ(table("Masa 9")["seats"].get<int64_t>(), 0);
    EXPECT_EQ(text(ed().tiles.back()), "Masa 9\n0 yer");
}

TEST_F(TableDialog, EditingChangesKindAndKeepsHallAndPlace) {
    open_page();
    // Kept to show that saving updates the same row: its id and its sort, which sets the tile's
    // place, must not change.
    const Record before = table("Masa 2");
    fs::TableDialog& d = from("Masa 2\n4 yer");
    EXPECT_EQ(text(d.heading), "Masa 2");
    EXPECT_EQ(d.seats->get(), "4");
    EXPECT_EQ(d.kind->get(), "Stol");
    ASSERT_NE(d.delete_btn, nullptr);
    d.kind->set("Kabinet");
    type(d.seats, "6");
    d.save();
    app::loop::settle();
    EXPECT_FALSE(open());
    const Record after = table("Masa 2");
    EXPECT_EQ(after["kind"], "cabin");
    EXPECT_EQ(after["seats"].get<int64_t>(), 6);
    EXPECT_EQ(after["sort"], before["sort"]);
    EXPECT_EQ(after["id"], before["id"]);
    // The cabin's line, on one line where the tile is wide enough or broken at its dot.
    std::string cabin = text(ed().tiles[1]);
    // Turns "Masa 2\nKabinet · 6 yer" into the broken form, so that the check does not depend on
    // the width of the tile.
    if (const size_t dot = cabin.find(" · "); dot != std::string::npos)
        cabin.replace(dot, std::string(" · ").size(), "\n");
    EXPECT_EQ(cabin, "Masa 2\nKabinet\n6 yer");
}

TEST_F(TableDialog, EnterMovesToSeatsThenSaves) {
    open_page();
    fs::TableDialog& d = from("+ Stol");
    type(d.name, "Eyvan");
    // Tk delivers key events to the window that has the focus, so the name field must hold it
    // before Return is generated.
    d.name->focus_force();
    app::loop::settle();
    tk({"event", "generate", d.name->entry_path(), "<Return>"});
    app::loop::settle();
    // The first Return only moves the focus on; the second, in the seats field, saves and closes.
    EXPECT_EQ(tk({"focus"}), d.seats->entry_path());
    tk({"event", "generate", d.seats->entry_path(), "<Return>"});
    app::loop::settle();
    EXPECT_FALSE(open());
    EXPECT_FALSE(table("Eyvan").is_null());
}

TEST_F(TableDialog, CancelAndEscapeCloseWithoutSaving) {
    open_page();
    const int64_t before = scalar("SELECT COUNT(*) FROM rs_tables").get<int64_t>();
    struct Case {
        const char* opener;
        bool escape;  // else the "Ləğv et" key
    };
    const Case cases[] = {{"+ Stol", false}, {"+ Kabinet", false}, {"Masa 2\n4 yer", false},
                          {"+ Stol", true},  {"+ Kabinet", true},  {"Masa 2\n4 yer", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.opener) + (c.escape ? ", Escape" : ", Ləğv et"));
        fs::TableDialog& d = from(c.opener);
        // Both fields are changed so that a wrong save would show. For a new table the count would
        // grow; for "Masa 2" the count would stay the same, but the row would be renamed and its
        // seats would become 6.
        type(d.name, "Eyvan");
        type(d.seats, "6");
        if (c.escape) {
            // The keyboard in the name field, where the dialog puts it.
            app::loop::wait(200);
            d.name->focus_force();
            app::loop::settle();
            tk({"event", "generate", d.name->entry_path(), "<Escape>"});
        } else {
            press(*d.frame.win, "Ləğv et");
        }
        app::loop::settle();
        EXPECT_FALSE(open());
        EXPECT_TRUE(table("Eyvan").is_null());
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM rs_tables").get<int64_t>(), before);
        EXPECT_EQ(table("Masa 2")["seats"].get<int64_t>(), 4);
    }
}

TEST_F(TableDialog, DeleteRemovesTheTableUnlessABillIsOpenOnIt) {
    login(WAITER_PIN);
    open_bill(tables[0]);
    open_page();
    fs::TableDialog& busy = from("Masa 1\n4 yer");
    // The refusal leaves the dialog open, so the same dialog can still be used for the save that
    // follows.
    busy.remove();
    EXPECT_TRUE(open());
    EXPECT_EQ(text(busy.msg), "Stolda açıq hesab var");
    // Other changes to that table still save.
    type(busy.seats, "2");
    // The name is still "Masa 1", so the check for a name already taken must not count the table's
    // own row.
    busy.save();
    app::loop::settle();
    EXPECT_FALSE(open());
    EXPECT_EQ(table("Masa 1")["seats"].get<int64_t>(), 2);

    fs::TableDialog& d = from("Masa 3\n4 yer");
    d.remove();
    app::loop::settle();
    EXPECT_FALSE(open());
    EXPECT_TRUE(table("Masa 3").is_null());
    EXPECT_EQ(ed().tiles.size(), 3u);
}

TEST_F(TableDialog, SuggestedNameTable) {
    // The number is the count passed in plus one. Only "cabin" gives "Kabinet"; any other kind,
    // such as "other" here, falls back to "Stol".
    const std::tuple<const char*, size_t, const char*> cases[] = {{"table", 0, "Stol 1"},
                                                                  {"table", 3, "Stol 4"},
                                                                  {"cabin", 3, "Kabinet 4"},
                                                                  {"other", 1, "Stol 2"}};
    for (const auto& [kind, n, name] : cases) EXPECT_EQ(fs::suggested_name(kind, n), name);
}

}  // namespace
}  // namespace varokan::restaurant
