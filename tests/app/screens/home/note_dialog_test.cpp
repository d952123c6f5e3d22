// The note editor on the retail window with a pinned day: where it starts for each kind of
// reminder, the dates typed, notes written, edited, dated and ticked as `notes_json` then
// holds them, every refusal kept in its red line with the editor open (the 301st open note
// among them), and the day it was opened counting after midnight.
#include <gtest/gtest.h>

#include "tests/app/screens/home/notes_fixture.h"

namespace varokan::app::notes_test {
namespace {

// Follows the note editor from its date rules to the notes it stores. The date tests call
// note_due_start and note_due_of with a fixed day and need no window. The others open a
// NoteDialog, fill it through type_note and press a button or key, then compare the stored records
// and, in places, the rows of the card. Each test saves, cancels or closes one editor before
// opening the next, because the current one is found through NoteDialog::open_now.
TEST(NoteDates, WhereTheEditorStartsAndWhatItsChoicesGive) {
    struct Start {
        const char* due;
        NoteDueStart want;
    };
    // Today is 30.12.2026, so the 31st is still "Sabah" and 2 January needs a picked date, written
    // day first. A past day is picked as well, and text that is no date leaves the entry empty.
    for (const Start& c : {Start{"", {"Tarixsiz", ""}}, Start{"2026-12-30", {"Bu gün", ""}},
                           Start{"2026-12-31", {"Sabah", ""}}, Start{"2027-01-02", {"Tarix seç", "02.01.2027"}},
                           Start{"2026-12-01", {"Tarix seç", "01.12.2026"}}, Start{"keçən il", {"Tarix seç", ""}}})
        EXPECT_EQ(note_due_start(c.due, NOTES_TODAY), c.want) << c.due;

    struct Due {
        const char* choice;
        const char* typed;
        // An empty string is a valid answer, a note without a date; nullopt means the typed text
        // was refused.
        std::optional<std::string> want;
    };
    const Due dues[] = {
        {"Tarixsiz", "05.12.2026", ""},  // a typed day is ignored unless picked
        {"Bu gün", "05.12.2026", "2026-12-30"},
        {"Sabah", "", "2026-12-31"},
        {"Tarix seç", "5/12/2026", "2026-12-05"},
        {"Tarix seç", "05-12-2026", "2026-12-05"},
        {"Tarix seç", "  05.12.2026 ", "2026-12-05"},
        {"Tarix seç", "1.1.2020", "2020-01-01"},  // a past day is taken
        {"Tarix seç", "2026-12-05", std::nullopt},
        {"Tarix seç", "05.12.26", std::nullopt},
        {"Tarix seç", "31.02.2026", std::nullopt},
        {"Tarix seç", "", std::nullopt},
        {"Tarix seç", "05.12.2026x", std::nullopt},
    };
    for (const Due& c : dues) EXPECT_EQ(note_due_of(c.choice, c.typed, NOTES_TODAY), c.want) << c.choice << c.typed;
}

class NoteDialogTest : public NotesTest {
  protected:
    // A null record opens the editor for a new note, a stored one opens it for editing. The result
    // is null when no editor is open, which callers can assert on.
    std::shared_ptr<NoteDialog> open(const Record& n = nullptr, NoteRefresh refresh = {}) {
        _note_dialog(*window, n, std::move(refresh));
        loop::settle();
        return NoteDialog::open_now();
    }
};

TEST_F(NoteDialogTest, ANewNoteIsWrittenWithEachKindOfDate) {
    // Built before anything is saved, so the rows checked at the end can only come from the card
    // being refreshed.
    build_card();
    struct Case {
        const char* text;
        const char* choice;
        const char* typed;
        std::string due;
    };
    const Case cases[] = {
        {"  Südü sifariş et \n", "Tarixsiz", "01.01.2027", ""},
        {"Kassanı say", "Bu gün", "", day_iso(0)},
        {"Firmaya zəng et\nsabah 10-da", "Sabah", "", day_iso(1)},
        {"İnventar", "Tarix seç", "5/1/2027", "2027-01-05"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto d = open();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->win->title(), "Yeni qeyd");
        EXPECT_EQ(shown(d->heading), "📝  Yeni qeyd");
        EXPECT_EQ(d->seg->get(), "Tarixsiz");
        EXPECT_EQ(d->de->get(), "");
        EXPECT_EQ(d->de->placeholder(), "gg.aa.iiii");
        type_note(*d, c.text, c.choice, c.typed);
        // Saving alternates: the first and third notes use the button, the second and fourth
        // Ctrl+Enter.
        if (n++ % 2) ctrl_enter(*d);
        else d->save_btn->invoke();
        loop::settle();
        EXPECT_FALSE(NoteDialog::open_now());
        const Record saved = stored().back();
        // Only the outer whitespace is cut; the line break inside the third note survives, as the
        // card's rows show.
        EXPECT_EQ(saved["text"], trim(c.text));
        EXPECT_EQ(saved["due"], c.due);
        EXPECT_EQ(saved["done"], false);
        EXPECT_EQ(saved["user"], "Aysel Quliyeva");
        EXPECT_EQ(saved["created"], "2026-12-30T10:00:00");
    }
    // Every note reached the card, the dated ones first.
    EXPECT_EQ(title(), "📝  Qeydlər (4)");
    EXPECT_EQ(row_texts(card), (std::vector<std::string>{"Kassanı say", "Firmaya zəng et\nsabah 10-da", "İnventar",
                                                         "Südü sifariş et"}));
}

TEST_F(NoteDialogTest, EditingStartsFromTheNoteAndKeepsItsIdAuthorAndDoneState) {
    // Written by a cashier, edited by the administrator.
    act_as("kassir1", "Nigar Məmmədova");
    // The helper puts another name in the record's user field, yet the check below finds the
    // cashier: the author is taken from the store's actor.
    const std::string today = note("Bu günkü", day_iso(0));
    const std::string tomorrow = note("Sabahkı", day_iso(1));
    const std::string later = note("Sonrakı", day_iso(3));
    const std::string done = note("Bitmiş", "", true);
    act_as("admin1", "Aysel Quliyeva");
    build_card();
    struct Start {
        std::string id;
        const char* choice;
        std::string typed;
    };
    for (const Start& s : {Start{today, "Bu gün", ""}, Start{tomorrow, "Sabah", ""},
                           Start{later, "Tarix seç", "02.01.2027"}, Start{done, "Tarixsiz", ""}}) {
        auto d = open(stored_note(s.id));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->win->title(), "Qeyd");
        EXPECT_EQ(shown(d->heading), "📝  Qeydi düzəlt");
        // Tk ends the text with a newline of its own, which trimming removes.
        EXPECT_EQ(trim(d->tb->get("1.0", "end")), text_of(stored_note(s.id)["text"]));
        EXPECT_EQ(d->seg->get(), s.choice) << s.id;
        EXPECT_EQ(d->de->get(), s.typed);
        d->close();
    }
    // A click on a row's text opens the editor on that note; saving moves the note last.
    const std::string done_at = text_of(stored_note(done)["done_at"]);
    // The clock moves away from 10:00 so that a creation or done time stamped anew on saving would
    // show up as a difference.
    at(15, 30);
    // The first row is the note due today: the card sorts by date and leaves out the done note.
    click_text(row_frames(card)[0]);
    auto d = NoteDialog::open_now();
    ASSERT_TRUE(d);
    type_note(*d, "Bu günkü, düzəldilib", "Tarix seç", "07.01.2027");
    d->save_btn->invoke();
    loop::settle();
    const Record edited = stored().back();
    EXPECT_EQ(edited["id"], today);
    EXPECT_EQ(edited["text"], "Bu günkü, düzəldilib");
    EXPECT_EQ(edited["due"], "2027-01-07");
    EXPECT_EQ(edited["created"], "2026-12-30T10:00:00");
    EXPECT_EQ(edited["user"], "Nigar Məmmədova");
    // Still four notes: the edit replaced its note instead of adding one.
    EXPECT_EQ(stored().size(), 4u);
    EXPECT_EQ(row_texts(card), (std::vector<std::string>{"Sabahkı", "Sonrakı", "Bu günkü, düzəldilib"}));

    // A done note stays done with its done time.
    d = open(stored_note(done));
    type_note(*d, "Bitmiş, düzəldilib", "Tarixsiz");
    ctrl_enter(*d);
    EXPECT_EQ(stored_note(done)["done"], true);
    EXPECT_EQ(stored_note(done)["done_at"], done_at);
    EXPECT_EQ(stored_note(done)["text"], "Bitmiş, düzəldilib");
}

TEST_F(NoteDialogTest, RefusalsStayInTheRedLineWithTheEditorOpen) {
    // Fills the store to its limit of open notes before the first case. The text and date messages
    // still appear, so those checks come before the store's refusal.
    for (int i = 0; i < 300; ++i) note("qeyd " + std::to_string(i));
    const Record full = stored();
    auto d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(err_text(*d), "");
    EXPECT_EQ(color_of(d->err), COLOR_RED);
    struct Case {
        const char* text;
        const char* choice;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"  \n\t \n", "Bu gün", "", "Qeydi yazın"},
        {"Tarixli", "Tarix seç", "2026-12-05", "Tarixi gg.aa.iiii şəklində yazın (məs. 05.12.2026)"},
        {"Tarixli", "Tarix seç", "31.02.2026", "Tarixi gg.aa.iiii şəklində yazın (məs. 05.12.2026)"},
        {"Tarixli", "Tarix seç", "", "Tarixi gg.aa.iiii şəklində yazın (məs. 05.12.2026)"},
        // The 301st open note: the store's refusal, nothing dropped.
        {"301-ci qeyd", "Tarixsiz", "",
         "300 açıq qeyd var: yenisini yazmaq üçün köhnələrdən birini bitirin və ya silin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        type_note(*d, c.text, c.choice, c.typed);
        d->save_btn->invoke();
        loop::settle();
        // The same editor object must still be open, not a new one showing the same message.
        ASSERT_EQ(NoteDialog::open_now(), d);
        EXPECT_EQ(err_text(*d), c.message);
        // "end-1c" leaves out the newline Tk adds, so the typed text is compared exactly, spaces
        // included.
        EXPECT_EQ(d->tb->get("1.0", "end-1c"), c.text);
        EXPECT_EQ(stored(), full);
    }
    // A note whose date is no date opens on "Tarix seç" with an empty entry: saved unchanged,
    // it asks for the date.
    d->close();
    // Overwrites the whole list, so the 300 notes are gone and the limit plays no part in the next
    // refusal.
    store().set_meta("notes_json", json_line(Record::array({Record{{"id", "x1"}, {"text", "köhnə"}, {"due", "bir gün"}}})));
    d = open(stored_note("x1"));
    EXPECT_EQ(d->seg->get(), "Tarix seç");
    EXPECT_EQ(d->de->get(), "");
    d->save_btn->invoke();
    loop::settle();
    EXPECT_EQ(err_text(*d), "Tarixi gg.aa.iiii şəklində yazın (məs. 05.12.2026)");
}

TEST_F(NoteDialogTest, EscapeAndCancelStoreNothing) {
    note("Qalır");
    const Record before = stored();
    auto d = open();
    type_note(*d, "Yazılmayacaq", "Bu gün");
    d->cancel_btn->invoke();
    loop::settle();
    EXPECT_FALSE(NoteDialog::open_now());
    // The second round opens an existing note, so Escape is shown to discard an edit just as
    // cancel discards a new note.
    d = open(stored().back());
    type_note(*d, "Dəyişməyəcək", "Sabah");
    // The key goes to the inner Tk text widget, which holds the focus while a person types.
    key(d->tb->text_path(), "<Escape>");
    EXPECT_FALSE(NoteDialog::open_now());
    EXPECT_EQ(stored(), before);
}

TEST_F(NoteDialogTest, TodayIsTheDayTheEditorWasOpened) {
    at(23, 59);
    auto d = open();
    type_note(*d, "Gecə yarısından sonra", "Bu gün");
    // One minute past midnight on 31 December, with the editor from the 30th still open; its "Bu
    // gün" is stored as the 30th.
    at(0, 1, 1);
    d->save_btn->invoke();
    loop::settle();
    EXPECT_EQ(stored().back()["due"], day_iso(0));
    d = open();
    type_note(*d, "Ertəsi", "Sabah");
    d->save_btn->invoke();
    // This editor was opened on the 31st, so its "Sabah" is 1 January 2027, two days after the
    // pinned day.
    EXPECT_EQ(stored().back()["due"], day_iso(2));
}

}  // namespace
}  // namespace varokan::app::notes_test
