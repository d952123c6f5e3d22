// The rows every notes list shares, on the retail window with a pinned day: the order of
// the notes, the reminder texts and colours, a done note's look, ticking (also when the
// store refuses), deleting after the question, and what a refresh redraws.
#include <gtest/gtest.h>

#include "app/look/colors.h"
#include "app/shell/screen_memory.h"
#include "tests/app/screens/home/notes_fixture.h"

namespace varokan::app::notes_test {
namespace {

// The wording depends on whole days from the pinned day. Late notes count the days in red, today
// is amber, tomorrow blue, and from the day after tomorrow the date is written out with no colour
// of its own, which leaves the colour to the row.
TEST(NoteDue, ReminderTextsOnAPinnedDay) {
    struct Case {
        const char* due;
        NoteDue want;
    };
    // The pinned day is 30 December 2026, so 27 December is 3 days late and 1 January, two days
    // ahead, is the first to appear as a date. 2026-02-30 has the shape of a date but no such day
    // exists, so it comes back unchanged like free text.
    const Case cases[] = {
        {"", {"", std::nullopt}},
        {"2026-12-27", {"3 gün gecikib", COLOR_RED}},
        {"2026-12-29", {"1 gün gecikib", COLOR_RED}},
        {"2026-12-30", {"bu gün", COLOR_AMBER}},
        {"2026-12-31", {"sabah", COLOR_BLUE}},
        {"2027-01-01", {"01.01.2027", std::nullopt}},
        {"2025-12-30", {"365 gün gecikib", COLOR_RED}},
        {"sabah axşam", {"sabah axşam", std::nullopt}},  // not a date: shown as it is
        {"2026-02-30", {"2026-02-30", std::nullopt}},
    };
    for (const Case& c : cases) EXPECT_EQ(_note_due_txt(c.due, NOTES_TODAY), c.want) << c.due;
}

// Calls the sorter directly, with no card. Its second argument decides whether done notes are
// appended or left out.
TEST_F(NotesTest, OpenNotesComeByDateThenUndatedAndDoneOnesLast) {
    // The last four records carry no "done" field and must count as open; g and h also lack
    // "created", so only their place in the store can separate them.
    const Record list = Record::array({
        Record{{"id", "a"}, {"text", "üç"}, {"due", "2026-05-03"}, {"done", false}, {"created", "2026-04-01T09:00:00"}},
        Record{{"id", "b"}, {"text", "bir"}, {"due", "2026-05-01"}, {"done", false}, {"created", "2026-04-02T09:00:00"}},
        Record{{"id", "c"}, {"text", "tarixsiz"}, {"due", ""}, {"done", false}, {"created", "2026-03-01T09:00:00"}},
        Record{{"id", "d"}, {"text", "bitib"}, {"due", "2026-04-01"}, {"done", true}, {"created", "2026-01-01T09:00:00"}},
        // Same date: by creation; neither created: the store's order.
        Record{{"id", "e"}, {"text", "üç, sonra"}, {"due", "2026-05-03"}, {"created", "2026-04-05T09:00:00"}},
        Record{{"id", "f"}, {"text", "üç, əvvəl"}, {"due", "2026-05-03"}, {"created", "2026-03-05T09:00:00"}},
        Record{{"id", "g"}, {"text", "x1"}, {"due", "2026-06-01"}},
        Record{{"id", "h"}, {"text", "x2"}, {"due", "2026-06-01"}},
    });
    // Written straight into the store rather than through note(), so that fields can be missing
    // and creation times chosen by hand.
    store().set_meta("notes_json", json_line(list));
    auto ids = [](const Records& notes) {
        std::vector<std::string> out;
        for (const Record& n : notes) out.push_back(text_of(n["id"]));
        return out;
    };
    // b is due first, on 1 May. The three notes of 3 May follow by creation: f (5 March), a (1
    // April), e (5 April). c was created before them but has no date, so it waits behind g and h
    // of June.
    EXPECT_EQ(ids(_notes_sorted(*window)), (std::vector<std::string>{"b", "f", "a", "e", "g", "h", "c"}));
    // d has the earliest due date of all, 1 April, and still comes last: being done outweighs the
    // date.
    EXPECT_EQ(ids(_notes_sorted(*window, true)), (std::vector<std::string>{"b", "f", "a", "e", "g", "h", "c", "d"}));
}

TEST_F(NotesTest, RowsShowTheirReminderAndDoneNotesStruckThrough) {
    note("Sabah firmaya zəng et", day_iso(1));
    note("Kassanı yoxla", day_iso(-1));
    note("Bu gün sifariş", day_iso(0));
    note("Gələn həftə inventar", day_iso(7));
    note("Tarixsiz qeyd");
    const std::string done = note("Köhnə iş", day_iso(-5), true);
    const Record done_note = stored_note(done);
    // Drawn by hand into the host because the card lists open notes only; the card built next must
    // still show five rows although six notes are stored.
    _note_row(*window, host, done_note);
    build_card();
    const Look& look = window->look();
    std::vector<ShownRow> rows;
    for (ui::Widget* r : row_frames(card)) rows.push_back(shown_row(r));
    // Fatal on purpose: the loop below indexes want by the number of rows, so a sixth row would
    // read past its end.
    ASSERT_EQ(rows.size(), 5u);
    struct Want {
        const char* text;
        const char* due;
        std::string due_color;
    };
    // In due order, not in the order the notes were added. Seven days after 30 December is 6
    // January 2027; that plain date has no reminder colour and falls back to the look's muted one.
    const Want want[] = {
        {"Kassanı yoxla", "1 gün gecikib", COLOR_RED},
        {"Bu gün sifariş", "bu gün", COLOR_AMBER},
        {"Sabah firmaya zəng et", "sabah", COLOR_BLUE},
        {"Gələn həftə inventar", "06.01.2027", look._muted()},
        {"Tarixsiz qeyd", "", ""},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(want[i].text);
        EXPECT_EQ(rows[i].text, want[i].text);
        EXPECT_EQ(rows[i].due, want[i].due);
        EXPECT_EQ(rows[i].due_color, want[i].due_color);
        EXPECT_EQ(rows[i].tick, "☐");
        EXPECT_EQ(rows[i].tick_color, look._muted());
        EXPECT_EQ(rows[i].text_color, look._text());
        EXPECT_FALSE(rows[i].struck);
    }
    // A done note: ticked in the done colour, struck through and muted, no reminder though late.
    const ShownRow d = shown_row(row_frames(host)[0]);
    EXPECT_EQ(d.tick, "☑");
    EXPECT_EQ(d.tick_color, COLOR_EMERALD);
    EXPECT_TRUE(d.struck);
    EXPECT_EQ(d.text_color, look._muted());
    // This note is five days late, so an open one would read "5 gün gecikib" in red here.
    EXPECT_EQ(d.due, "");
}

TEST_F(NotesTest, ALongTextNeverPushesTheReminderAndDeleteButtonOutOfItsRow) {
    // The loop counts bytes, not letters: a phrase has 33 characters but 35 bytes, because ə and ş
    // take two each. Fifteen rounds give 525 bytes and 495 characters, so the text stays under the
    // 500 character cut.
    std::string text;
    while (text.size() < 500) text += "Firmaya zəng et, sifarişi yoxla, ";
    note(text, day_iso(1));
    build_card();
    ui::Widget* row = row_frames(card).at(0);
    EXPECT_EQ(shown_row(row).text, cut_chars(trim(text), 500));  // whole, as stored
    const int row_w = tk_int({"winfo", "width", row->path()});
    // A widget squeezed out of a row can be unmapped, shrunk to a sliver or placed past the edge,
    // hence three checks. Tk gives x relative to the parent, so x plus width can be compared with
    // the row's width.
    for (ui::Widget* end : {row->children()[1].get(), row->children()[2].get()}) {
        SCOPED_TRACE(shown(end));
        EXPECT_EQ(tk({"winfo", "ismapped", end->path()}), "1");
        EXPECT_GT(tk_int({"winfo", "width", end->path()}), 20);
        EXPECT_LE(tk_int({"winfo", "x", end->path()}) + tk_int({"winfo", "width", end->path()}), row_w);
    }
}

TEST_F(NotesTest, TickingStoresTheFlipAndRefreshesTheCardAndTheCaller) {
    const std::string id = note("Südü sifariş et", day_iso(0));
    build_card();
    int refreshed = 0;
    // Called directly so that a caller's callback can be counted; the card has to redraw without
    // being named here.
    _note_toggle(*window, stored_note(id), [&] { ++refreshed; });
    loop::settle();
    EXPECT_EQ(stored_note(id)["done"], true);
    EXPECT_EQ(stored_note(id)["done_at"], "2026-12-30T10:00:00");
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(row_texts(card), std::vector<std::string>{});
    EXPECT_EQ(title(), "📝  Qeydlər");

    // Ticked again from a row: open again, back on the card.
    _note_row(*window, host, stored_note(id));
    tick_of(row_frames(host)[0])->invoke();
    loop::settle();
    EXPECT_EQ(stored_note(id)["done"], false);
    // Reopening removes the field instead of emptying it, so a note's done_at is present only
    // while it is done.
    EXPECT_FALSE(stored_note(id).contains("done_at"));
    EXPECT_EQ(row_texts(card), std::vector<std::string>{"Südü sifariş et"});
}

TEST_F(NotesTest, ARefusedTickIsShownAndTheListsRedrawUnchanged) {
    const std::string id = note("Südü sifariş et");
    NotesFailingStore& failing = failing_store();
    build_card();
    // Switched on only after the note is stored and the card drawn, since both need a working
    // store.
    failing.fail_save = true;
    int refreshed = 0;
    tick_of(row_frames(card)[0])->invoke();
    // The second attempt takes the direct route. Both attempts report an error, but only this one
    // carries the counter, so refreshed ends at 1: the callback runs even though nothing was
    // saved.
    _note_toggle(*window, stored_note(id), [&] { ++refreshed; });
    loop::settle();
    EXPECT_EQ(dialogs->messages, (Texts{"error|Qeyd|Serverə qoşulmaq olmadı", "error|Qeyd|Serverə qoşulmaq olmadı"}));
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(stored_note(id)["done"], false);
    ASSERT_EQ(row_frames(card).size(), 1u);
    EXPECT_EQ(shown_row(row_frames(card)[0]).tick, "☐");
}

TEST_F(NotesTest, DeletingAsksFirstAndShowsAtMost120Characters) {
    std::string long_text;
    for (int i = 0; i < 30; ++i) long_text += "şəkər ";  // 180 characters
    const std::string keep = note("Qalsın");
    const std::string gone = note(long_text);
    build_card();
    ASSERT_EQ(row_frames(card).size(), 2u);
    // Neither note has a date, so the one added second is the second row; the check below confirms
    // it before anything is deleted.
    ui::Widget* long_row = row_frames(card)[1];
    ASSERT_EQ(shown_row(long_row).text, trim(long_text));

    dialogs->answers = {false};
    delete_of(long_row)->invoke();
    loop::settle();
    ASSERT_EQ(dialogs->questions.size(), 1u);
    // 120 characters are 20 of the 30 six-letter groups. A cut by bytes would stop earlier, as a
    // group takes nine bytes. The row itself shows the text uncut.
    EXPECT_EQ(dialogs->questions[0], "Qeyd|Qeyd silinsin?\n\n" + cut_chars(long_text, 120));
    EXPECT_EQ(stored().size(), 2u);

    dialogs->answers = {true};
    // Looked up again instead of reusing long_row, since a redraw of the card may have replaced
    // its rows.
    delete_of(row_frames(card)[1])->invoke();
    loop::settle();
    EXPECT_TRUE(stored_note(gone).is_null());
    EXPECT_FALSE(stored_note(keep).is_null());
    EXPECT_EQ(row_texts(card), std::vector<std::string>{"Qalsın"});
}

TEST_F(NotesTest, ARefreshWithoutALiveCardOnlyRunsItsCallback) {
    note("Bir");
    int runs = 0;
    _notes_refresh(*window, [&] { ++runs; });  // no start screen built yet
    EXPECT_EQ(runs, 1);
    build_card();
    // Copied now because card must not be read once it is destroyed.
    const std::string path = card->path();
    card->destroy();
    loop::settle();
    // Another widget may take the same place; it is not taken for the card.
    auto* other = host->make<ui::Frame>();
    _notes_refresh(*window, [&] { ++runs; });
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(other->children().empty());
    // The refresh leaves the dead card's path in memory, so a remembered path alone does not prove
    // that a card exists.
    EXPECT_EQ(window->memory().home.notes_box.path, path);
}

}  // namespace
}  // namespace varokan::app::notes_test
