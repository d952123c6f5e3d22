// The start screen's notes card in a test host: its head with the number of open notes, at
// most five rows and the line for the others, the empty hint, notes that cannot be read
// (said on the card and logged), and its buttons opening the editor and the notes window.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/lifecycle/error_log.h"
#include "tests/app/screens/home/notes_fixture.h"

namespace varokan::app::notes_test {
namespace {

const char* const EMPTY_HINT = "Qeyd yoxdur — «＋ Yeni qeyd» ilə yazın (məs. «Sabah firmaya zəng et»).";

TEST_F(NotesTest, TheCardCountsOpenNotesAndListsTheFirstFive) {
    struct Case {
        int open, done;
        const char* title;
        size_t rows;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0, 0, "📝  Qeydlər", 0, {EMPTY_HINT}},
        {0, 2, "📝  Qeydlər", 0, {EMPTY_HINT}},
        {5, 1, "📝  Qeydlər (5)", 5, {}},
        {7, 0, "📝  Qeydlər (7)", 5, {"… və daha 2 qeyd («Hamısı»)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + std::to_string(c.open));
        store().set_meta("notes_json", "");
        for (int i = 0; i < c.done; ++i) note("bitib " + std::to_string(i), "", true);
        for (int i = 0; i < c.open; ++i) note("qeyd " + std::to_string(i));
        if (card) card->destroy();
        build_card();
        EXPECT_EQ(title(), c.title);
        EXPECT_EQ(row_frames(card).size(), c.rows);
        EXPECT_EQ(label_texts(card), c.lines);
    }
}

TEST_F(NotesTest, TheCardPutsLateAndDueNotesFirstWhateverTheOrderWritten) {
    note("Tarixsiz");
    note("Gələn həftə", day_iso(7));
    note("Bu gün", day_iso(0));
    note("Dünən", day_iso(-1));
    build_card();
    EXPECT_EQ(row_texts(card), (std::vector<std::string>{"Dünən", "Bu gün", "Gələn həftə", "Tarixsiz"}));
}

TEST_F(NotesTest, NotesThatCannotBeReadAreSaidSoAndLogged) {
    note("Görünməyəcək");
    NotesFailingStore& failing = failing_store();
    failing.fail_list = true;
    build_card();
    EXPECT_EQ(title(), "📝  Qeydlər");
    EXPECT_TRUE(row_frames(card).empty());
    EXPECT_EQ(label_texts(card), std::vector<std::string>{"Qeydləri oxumaq alınmadı — bir azdan yenidən baxın."});
    std::ifstream log(error_log_path());
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("Başlanğıc ekranı: qeydlər oxunmadı\nserver did not answer"), std::string::npos)
        << text.str();
    // Once the store answers again the next refill shows the notes.
    failing.fail_list = false;
    _notes_refresh(*window);
    EXPECT_EQ(row_texts(card), std::vector<std::string>{"Görünməyəcək"});
}

TEST_F(NotesTest, TheCardsButtonsOpenANewNoteAndAllNotes) {
    build_card();
    head_button("＋  Yeni qeyd")->invoke();
    loop::settle();
    auto d = NoteDialog::open_now();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->win->title(), "Yeni qeyd");
    d->close();
    head_button("Hamısı")->invoke();
    loop::settle();
    auto w = NotesWindow::open_now();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->win->title(), "Qeydlər");
}

}  // namespace
}  // namespace varokan::app::notes_test
