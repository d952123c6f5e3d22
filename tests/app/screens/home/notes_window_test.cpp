// The notes window: every open note (not five), the done ones added and removed with the
// check box, a new note from its button reaching the window and the card, its rows'
// changes redrawing it, and an editor outliving the window redrawing only the card; then
// pictures of the card, the window and the editor in light and dark.
#include <gtest/gtest.h>

#include "ui/check_box.h"
#include "ui/scrollable_frame.h"
#include "ui/theme.h"
#include "tests/app/screens/home/notes_fixture.h"

namespace varokan::app::notes_test {
namespace {

class NotesWindowTest : public NotesTest {
  protected:
    std::shared_ptr<NotesWindow> open() {
        _notes_window(*window);
        loop::settle();
        return NotesWindow::open_now();
    }
    static void tick_show_done(NotesWindow& w) {
        w.show_done->toggle();
        loop::settle();
    }
};

TEST_F(NotesWindowTest, ListsEveryOpenNoteAndTheDoneOnesOnRequest) {
    auto w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->win->title(), "Qeydlər");
    EXPECT_EQ(label_texts(w->list), std::vector<std::string>{"Qeyd yoxdur"});
    EXPECT_FALSE(w->show_done->get());
    w->close();

    for (int i = 0; i < 7; ++i) note("açıq " + std::to_string(i));
    note("tarixli", day_iso(2));
    note("bitmiş", day_iso(-3), true);
    w = open();
    std::vector<std::string> open_rows = row_texts(w->list);
    ASSERT_EQ(open_rows.size(), 8u);
    EXPECT_EQ(open_rows.front(), "tarixli");
    EXPECT_TRUE(label_texts(w->list).empty());

    tick_show_done(*w);
    std::vector<ui::Widget*> rows = row_frames(w->list);
    ASSERT_EQ(rows.size(), 9u);
    const ShownRow last = shown_row(rows.back());
    EXPECT_EQ(last.text, "bitmiş");
    EXPECT_EQ(last.tick, "☑");
    EXPECT_TRUE(last.struck);
    tick_show_done(*w);
    EXPECT_EQ(row_texts(w->list), open_rows);
}

TEST_F(NotesWindowTest, ChangesFromTheWindowRedrawItAndTheCard) {
    build_card();
    const std::string first = note("Birinci");
    _notes_refresh(*window);
    auto w = open();
    // A new note from the window's button: in the window and on the card.
    w->new_btn->invoke();
    loop::settle();
    auto d = NoteDialog::open_now();
    ASSERT_TRUE(d);
    type_note(*d, "Pəncərədən", "Sabah");
    d->save_btn->invoke();
    loop::settle();
    EXPECT_EQ(row_texts(w->list), (std::vector<std::string>{"Pəncərədən", "Birinci"}));
    EXPECT_EQ(row_texts(card), (std::vector<std::string>{"Pəncərədən", "Birinci"}));

    // Ticked in the window: gone from both lists of open notes.
    tick_of(row_frames(w->list)[1])->invoke();
    loop::settle();
    EXPECT_EQ(stored_note(first)["done"], true);
    EXPECT_EQ(row_texts(w->list), std::vector<std::string>{"Pəncərədən"});
    EXPECT_EQ(row_texts(card), std::vector<std::string>{"Pəncərədən"});

    // An editor opened from the window and saved after the window closed redraws the card.
    click_text(row_frames(w->list)[0]);
    d = NoteDialog::open_now();
    ASSERT_TRUE(d);
    w->close();
    loop::settle();
    type_note(*d, "Pəncərə bağlandıqdan sonra", "Sabah");
    d->save_btn->invoke();
    loop::settle();
    EXPECT_FALSE(NoteDialog::open_now());
    EXPECT_EQ(row_texts(card), std::vector<std::string>{"Pəncərə bağlandıqdan sonra"});
}

TEST_F(NotesWindowTest, EachOpeningIsANewWindowAndEscapeClosesIt) {
    auto a = open();
    auto b = open();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->win);
    key(b->win->path(), "<Escape>");
    EXPECT_FALSE(b->win);
    EXPECT_TRUE(a->win);
}

class NotesPictures : public NotesWindowTest {};

TEST_F(NotesPictures, CardWindowAndEditorInLightAndDark) {
    window->geometry("900x560+0+0");
    note("Sabah firmaya zəng et", day_iso(1));
    note("Kassanı yoxla", day_iso(-2));
    note("Südü sifariş et", day_iso(0));
    note("Gələn həftə inventar", day_iso(6));
    note("Yeni malların qiymətini yaz");
    note("Rəflərdə yer aç");
    note("Köhnə iş", day_iso(-5), true);
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        window->configure(Record{{"fg_color", window->look()._bg()}});
        host->configure(Record{{"fg_color", window->look()._bg()}});
        if (card) card->destroy();
        build_card();
        loop::run_for(150);
        loop::screenshot(std::string("notes_card_") + mode, window->path());
        auto w = open();
        tick_show_done(*w);
        loop::run_for(150);
        loop::screenshot(std::string("notes_window_") + mode, w->win->path());
        click_text(row_frames(w->list)[0]);
        auto d = NoteDialog::open_now();
        loop::run_for(200);
        loop::screenshot(std::string("note_dialog_") + mode, d->win->path());
        d->close();
        w->close();
        loop::settle();
    }
}

}  // namespace
}  // namespace varokan::app::notes_test
