/*
 * Checks two lists that the store keeps: requested goods, held as rows of wish_items, and notes,
 * held together as one JSON text under the notes_json meta value. The fixture opens a store and
 * sets a fake clock to 10:00 on 15 March 2025; tests move it on with at() where times or ages
 * matter. Goods requested again are merged into their first entry, while a note is matched by its
 * id and rewritten at the end of its list. Refusals are compared by their message, usually
 * followed by a look at the stored data to see that nothing changed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "store/clock.h"
#include "store/errors.h"
#include "store/json_text.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using varokan::testing::refusal;

namespace {

// The piece may be a letter of several bytes, so n counts letters and not bytes. The length limits
// below depend on that difference.
std::string repeat(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

class WishNotes : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        at(2025, 3, 15, 10);
    }
    // Seconds are always 0, so the expected time texts end in ":00".
    static void at(int y, int m, int d, int h, int min = 0) {
        set_fake_now(local_time(y, m, d, h, min, 0));
    }
    // Reads the row straight from the table, so the tests see what was written and not what a list
    // method makes of it.
    Record entry(const Record& id) {
        return store->conn().query_one("SELECT * FROM wish_items WHERE id = ?", {id});
    }
    int64_t count() { return store->wish_count(); }
};

TEST_F(WishNotes, RequestIsStoredTidiedAndCut) {
    // Runs of spaces, tabs and line breaks inside the text shrink to one space, and those at the
    // ends go.
    const Record id = store->wish_add("  Qara \t  çay\n  Azərçay  ", "  2   qutu ");
    const Record row = entry(id);
    EXPECT_EQ(row["name"], "Qara çay Azərçay");
    EXPECT_EQ(row["note"], "2 qutu");
    EXPECT_EQ(row["times"], 1);
    EXPECT_EQ(row["created_at"], "2025-03-15T10:00:00");
    EXPECT_EQ(row["last_at"], "2025-03-15T10:00:00");

    // The limits, 120 for a name and 200 for a note, count characters. Both letters take two bytes
    // in UTF-8, so a cut by bytes would keep only half as many and could split a letter.
    const Record long_id = store->wish_add(repeat("ş", 130), repeat("ə", 250));
    EXPECT_EQ(entry(long_id)["name"], repeat("ş", 120));
    EXPECT_EQ(entry(long_id)["note"], repeat("ə", 200));
    // A name given as a number is stored as its text.
    EXPECT_EQ(entry(store->wish_add(12345))["name"], "12345");
    EXPECT_EQ(count(), 3);
}

TEST_F(WishNotes, BlankNameRefusedAndNothingWritten) {
    // A null name is refused with the same message as an empty one or one of blanks only.
    for (const Record& name : {Record(""), Record("  \t "), Record(nullptr)}) {
        SCOPED_TRACE(name.dump());
        EXPECT_EQ(refusal([&] { store->wish_add(name, "qeyd"); }), "Malın adını yazın");
    }
    EXPECT_EQ(count(), 0);
}

TEST_F(WishNotes, SameGoodsInOtherAsciiCaseMergeIntoTheFirstEntry) {
    const Record id = store->wish_add("Coca Cola 1L", "", "Aynur");
    at(2025, 3, 15, 11);
    // The double space is tidied before the names are compared, and the call returns the id of the
    // first entry. Only the count and the last time move on; spelling, author and creation time
    // stay those of the first request.
    EXPECT_EQ(store->wish_add("coca  COLA 1l", "", "Vüqar"), id);
    const Record row = entry(id);
    EXPECT_EQ(row["times"], 2);
    EXPECT_EQ(row["last_at"], "2025-03-15T11:00:00");
    EXPECT_EQ(row["created_at"], "2025-03-15T10:00:00");
    EXPECT_EQ(row["name"], "Coca Cola 1L");
    EXPECT_EQ(row["by_user"], "Aynur");
    EXPECT_EQ(count(), 1);
}

TEST_F(WishNotes, TheSameGoodsMergeByTheAzerbaijaniFold) {
    // Each pair names the same goods in other letter cases (the dotted and dotless i
    // included); the second request counts on the first entry.
    const std::vector<std::pair<std::string, std::string>> same = {
        {"Şəkər tozu", "şəkər tozu"}, {"İsot", "isot"}, {"IŞIQ lampa", "ışıq LAMPA"}, {"ÇÖRƏK", "çörək"},
        {"ŞəKƏR TOZU 2", "şəkər  tozu 2"}};
    for (const auto& [first, again] : same) {
        SCOPED_TRACE(first);
        const Record id = store->wish_add(first);
        EXPECT_EQ(store->wish_add(again), id);
        EXPECT_EQ(entry(id)["times"], 2);
        EXPECT_EQ(entry(id)["name"], first);
    }
    // Ten requests were made in five pairs, so five entries show that each pair merged and that no
    // pair ran into another.
    EXPECT_EQ(count(), 5);
    // Other letters stay other goods.
    EXPECT_NE(store->wish_add("Şəkər tozu"), store->wish_add("Səkər tozu"));
}

TEST_F(WishNotes, OnlyAnAdministratorClearsTheList) {
    // add_user returns null when the user was added. The roles given here matter below, since
    // set_actor is passed only a login and a name.
    ASSERT_TRUE(store->add_user("boss", "pass11", "Admin", "Aysel Quliyeva").is_null());
    ASSERT_TRUE(store->add_user("kassa", "pass11", "Kassir", "Leyla Məmmədova").is_null());
    const Record id = store->wish_add("Kefir");
    store->set_actor("kassa", "Leyla Məmmədova");
    // This refusal is checked by its exception type, as it concerns who is acting and not what was
    // passed in.
    EXPECT_THROW(store->wish_delete(Record::array({id})), PermissionError);
    EXPECT_EQ(count(), 1);
    store->set_actor("boss", "Aysel Quliyeva");
    EXPECT_EQ(store->wish_delete(Record::array({id})), 1);
    EXPECT_EQ(count(), 0);
}

TEST_F(WishNotes, NotesOfLaterRequestsAreJoinedOnce) {
    struct Case {
        std::string stored, added, expected;
    };
    const std::string long_note = repeat("a", 199);
    // A later note is joined with " · " unless it is empty or already occurs somewhere in the
    // stored one. The phone number in the second case is found inside the longer note and is not
    // added again.
    const std::vector<Case> cases = {
        {"", "0501234567", "0501234567"},
        {"2 qutu · 0501234567", "0501234567", "2 qutu · 0501234567"},
        {"2 qutu", "3 qutu", "2 qutu · 3 qutu"},
        {"2 qutu", "", "2 qutu"},
        {"2 qutu", "QUTU", "2 qutu · QUTU"},  // containment is case-sensitive
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.stored + " + " + c.added);
        // Each case gets its own goods name, so a request merges only with the first request of
        // the same case.
        const std::string name = "mal " + std::to_string(i);
        const Record id = store->wish_add(name, c.stored);
        store->wish_add(name, c.added);
        EXPECT_EQ(entry(id)["note"], c.expected);
    }
    // Merged notes grow to at most 300 characters.
    const Record id = store->wish_add("uzun", repeat("x", 200));
    // The stored 200 and the separator's 3 characters leave room for 97 of the new 200, which
    // makes 300. The "z" added after that finds the note full and is dropped without an error.
    store->wish_add("uzun", repeat("y", 200));
    store->wish_add("uzun", "z");
    EXPECT_EQ(entry(id)["note"], repeat("x", 200) + " · " + repeat("y", 97));
}

// The author is the name passed in, or else the actor's display name, or else the login when that
// name is empty. With no actor at all it stays empty. A name passed in wins even while an actor is
// set, unlike for the notes further down.
TEST_F(WishNotes, NewEntryWithoutAuthorNamesTheCurrentActor) {
    EXPECT_EQ(entry(store->wish_add("a"))["by_user"], "");
    store->set_actor("kassir1", "");
    EXPECT_EQ(entry(store->wish_add("b"))["by_user"], "kassir1");
    store->set_actor("kassir1", "Kassir Bir");
    EXPECT_EQ(entry(store->wish_add("c"))["by_user"], "Kassir Bir");
    EXPECT_EQ(entry(store->wish_add("d", "", "Nigar"))["by_user"], "Nigar");
}

TEST_F(WishNotes, ListShowsTheMostRequestedFirstThenTheLatest) {
    store->wish_add("bir dəfə, köhnə");
    at(2025, 3, 15, 11);
    store->wish_add("üç dəfə");
    store->wish_add("üç dəfə");
    store->wish_add("üç dəfə");
    // The goods requested three times were last asked for at 11:00, before this single request,
    // and still come first. The time decides only between the two entries requested once.
    at(2025, 3, 15, 12);
    store->wish_add("bir dəfə, yeni");
    Texts names;
    for (const Record& row : store->wish_list()) names.push_back(row["name"]);
    EXPECT_EQ(names, (Texts{"üç dəfə", "bir dəfə, yeni", "bir dəfə, köhnə"}));
}

TEST_F(WishNotes, DeleteTakesOneIdOrAListOfNumbersOrTheirTexts) {
    const int64_t a = store->wish_add("a"), b = store->wish_add("b"), c = store->wish_add("c"),
                  d = store->wish_add("d");
    // An empty list is no error and deletes nothing.
    EXPECT_EQ(store->wish_delete(Record::array()), 0);
    EXPECT_EQ(store->wish_delete(a), 1);
    // The result counts deleted rows, not ids passed: the repeated id counts once and the unknown
    // 999 not at all.
    EXPECT_EQ(store->wish_delete(Record::array({b, b, 999})), 1);
    // Ids may also come as text, and a leading space does not matter.
    EXPECT_EQ(store->wish_delete(Record::array({std::to_string(c), " " + std::to_string(d)})), 2);
    EXPECT_EQ(count(), 0);
    // Numbers of deleted entries are not given again.
    EXPECT_GT(store->wish_add("e").get<int64_t>(), d);
}

TEST_F(WishNotes, IdThatIsNoWholeNumberRefusedBeforeAnythingIsDeleted) {
    const int64_t a = store->wish_add("a");
    // Fractions, null and true are not taken for row numbers. The list with a valid id in front
    // shows that the whole list is checked before the first deletion, since that entry is still
    // there at the end.
    for (const Record& bad : {Record("x"), Record(1.5), Record(nullptr), Record(true),
                              Record::array({a, "2a"}), Record::array({Record::object()})}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_EQ(refusal([&] { store->wish_delete(bad); }), "Sətrin nömrəsi tam ədəd olmalıdır");
    }
    EXPECT_EQ(count(), 1);
}

TEST_F(WishNotes, LongListOfIdsIsDeletedInOneGo) {
    Record ids = Record::array();
    for (int i = 0; i < 1200; ++i) ids.push_back(store->wish_add("mal " + std::to_string(i)));
    // These ids lie far above the ones just given out, so they match no entry. The list is then
    // 2400 long and only its first half counts in the result.
    for (int i = 0; i < 1200; ++i) ids.push_back(100000 + i);
    EXPECT_EQ(store->wish_delete(ids), 1200);
    EXPECT_EQ(count(), 0);
}

// ---- notes ----

class WishNotesNotes : public WishNotes {
  protected:
    Record save(const Record& note) { return store->note_save(note); }
    // Keeps the order of notes_list, which several tests rely on to see where a saved note ended
    // up.
    Texts listed_ids() {
        Texts out;
        for (const Record& n : store->notes_list()) out.push_back(n["id"]);
        return out;
    }
    // The raw JSON text, or an empty string while no note has been saved. Comparing it before and
    // after a call shows that nothing in the list was touched.
    std::string stored() { return text_of(store->get_meta("notes_json", "")); }
};

TEST_F(WishNotesNotes, BlankTextRefusedAndNothingWritten) {
    // A missing text and a null note are treated like a text of blanks.
    for (const Record& note : {Record{{"text", "   "}}, Record::object(), Record(nullptr)}) {
        SCOPED_TRACE(note.dump());
        EXPECT_EQ(refusal([&] { save(note); }), "Qeyd boşdur");
    }
    EXPECT_EQ(stored(), "");
}

TEST_F(WishNotesNotes, NewNoteIsStoredAsOneJsonLine) {
    const Record saved = save({{"text", "  Südü sifariş et  "},
                               {"due", "2025-03-20T09:00"},
                               {"done", false},
                               {"user", "Aynur"}});
    const std::string id = saved["id"];
    // No id was passed, so the store made one of 12 characters.
    EXPECT_EQ(id.size(), 12u);
    EXPECT_EQ(saved, (Record{{"id", id},
                             {"text", "Südü sifariş et"},
                             {"due", "2025-03-20"},
                             {"done", false},
                             {"created", "2025-03-15T10:00:00"},
                             {"user", "Aynur"}}));
    // Fixes the exact stored form: the order of the keys, the space after each colon and comma,
    // and letters such as "ü" written as they are instead of as escapes. The due value has lost
    // its time and kept only the date.
    EXPECT_EQ(stored(), "[{\"id\": \"" + id +
                            "\", \"text\": \"Südü sifariş et\", \"due\": \"2025-03-20\", "
                            "\"done\": false, \"created\": \"2025-03-15T10:00:00\", "
                            "\"user\": \"Aynur\"}]");
    EXPECT_EQ(save({{"text", repeat("ü", 600)}})["text"], repeat("ü", 500));
}

TEST_F(WishNotesNotes, SavingKeepsCreatedAndAuthorAndMovesTheNoteLast) {
    save({{"id", "n1"}, {"text", "bir"}, {"user", "Aynur"}});  // an unknown id is created
    save({{"id", "n2"}, {"text", "iki"}});
    at(2025, 3, 16, 9);
    // The second save passes another user and comes a day later, but creation time and author stay
    // as first stored. The note also moves behind n2, because a saved note is put at the end.
    const Record again = save({{"id", "n1"}, {"text", "bir, düzəldilib"}, {"user", "Vüqar"}});
    EXPECT_EQ(again["created"], "2025-03-15T10:00:00");
    EXPECT_EQ(again["user"], "Aynur");
    EXPECT_EQ(listed_ids(), (Texts{"n2", "n1"}));
    // A note saved first without a name takes the first name given.
    EXPECT_EQ(save({{"id", "n2"}, {"text", "iki"}, {"user", "Nigar"}})["user"], "Nigar");
}

TEST_F(WishNotesNotes, TheAuthorIsTheUserActingNotTheNameTheCallerGives) {
    store->set_actor("kassir1", "Nigar Məmmədova");
    // With an actor set, the user field passed in is ignored; the earlier tests could use it
    // because no one was acting.
    EXPECT_EQ(save({{"id", "n1"}, {"text", "bir"}, {"user", "Direktor"}})["user"], "Nigar Məmmədova");
    // Kept on later saves by anyone.
    store->set_actor("admin1", "Aysel Quliyeva");
    EXPECT_EQ(save({{"id", "n1"}, {"text", "bir, düzəldilib"}})["user"], "Nigar Məmmədova");
}

TEST_F(WishNotesNotes, DoneTimeIsSetOnceAndDroppedWhenReopened) {
    save({{"id", "n1"}, {"text", "bir"}});
    at(2025, 3, 15, 11);
    EXPECT_EQ(save({{"id", "n1"}, {"text", "bir"}, {"done", true}})["done_at"],
              "2025-03-15T11:00:00");
    at(2025, 3, 15, 12);
    // done is read as true or false from other types too: 1 keeps the note done with its first
    // time of 11:00, and the empty string below reopens it.
    EXPECT_EQ(save({{"id", "n1"}, {"text", "bir"}, {"done", 1}})["done_at"], "2025-03-15T11:00:00");
    const Record reopened = save({{"id", "n1"}, {"text", "bir"}, {"done", ""}});
    EXPECT_FALSE(reopened.contains("done_at"));
    EXPECT_EQ(reopened["done"], false);
}

TEST_F(WishNotesNotes, DoneNotesGoSixtyDaysAfterTheyWereDone) {
    save({{"id", "old"}, {"text", "61 gün"}, {"done", true}});
    at(2025, 3, 17, 10);
    save({{"id", "recent"}, {"text", "59 gün"}, {"done", true}});
    save({{"id", "open"}, {"text", "açıq"}});
    // A done note without a done time is never dropped this way.
    Record list = store->notes_list();
    // The entry is written into the stored text by hand, because saving a done note would give it
    // a done time.
    list.push_back({{"id", "legacy"}, {"text", "köhnə"}, {"done", true}});
    store->set_meta("notes_json", json_line(list));
    // From 15 March 10:00 to this moment is 61 days and a minute, from 17 March 10:00 it is 59
    // days and a minute, so only "old" is past the limit. It is dropped by the save that follows.
    at(2025, 5, 15, 10, 1);
    save({{"id", "new"}, {"text", "yeni"}});
    EXPECT_EQ(listed_ids(), (Texts{"recent", "open", "legacy", "new"}));
}

TEST_F(WishNotesNotes, OnlyThreeHundredNotesAreKeptTheOldestDoneGoingFirst) {
    // Done notes are saved between open ones; the list is full at 300.
    for (int i = 0; i < 300; ++i)
        save({{"id", "n" + std::to_string(i)}, {"text", "qeyd"}, {"done", i % 100 == 5}});
    ASSERT_EQ(listed_ids().size(), 300u);
    // The done notes are n5, n105 and n205, where i % 100 is 5. Each of the two new notes pushes
    // out the done one nearest the front, first n5 and then n105.
    save({{"id", "new1"}, {"text", "yeni"}});
    save({{"id", "new2"}, {"text", "yeni"}});
    const Texts ids = listed_ids();
    ASSERT_EQ(ids.size(), 300u);
    // The two oldest done notes made the room; the third done note and every open one stay.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "n5"), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "n105"), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "n205"), 1);
    EXPECT_EQ(ids.front(), "n0");
    EXPECT_EQ(ids.back(), "new2");
}

TEST_F(WishNotesNotes, TheThreeHundredAndFirstOpenNoteIsRefusedAndNothingIsLost) {
    for (int i = 0; i < 300; ++i) save({{"id", "n" + std::to_string(i)}, {"text", "qeyd"}});
    // Kept to show that the refused save left the full list exactly as it was.
    const std::string full = stored();
    EXPECT_EQ(refusal([&] { save({{"text", "301-ci"}}); }),
              "300 açıq qeyd var: yenisini yazmaq üçün köhnələrdən birini bitirin və ya silin");
    EXPECT_EQ(stored(), full);
    // A full list still takes edits, and a note ticked done makes room for a new one.
    EXPECT_EQ(save({{"id", "n7"}, {"text", "düzəldilib"}})["text"], "düzəldilib");
    // Ticking n0 off removes nothing yet; it goes when the next new note needs its place, however
    // recently it was done.
    save({{"id", "n0"}, {"text", "qeyd"}, {"done", true}});
    save({{"id", "yeni"}, {"text", "301-ci"}});
    const Texts ids = listed_ids();
    ASSERT_EQ(ids.size(), 300u);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "n0"), 0);
    EXPECT_EQ(ids.back(), "yeni");
}

TEST_F(WishNotesNotes, UnreadableOrForeignEntriesListAsNothing) {
    // Text that is valid JSON but not an array is treated like text that cannot be parsed: the
    // list is empty and nothing is thrown.
    for (const char* text : {"{}", "not json", "\"x\"", ""}) {
        SCOPED_TRACE(text);
        store->set_meta("notes_json", text);
        EXPECT_EQ(store->notes_list(), Record::array());
    }
    // The number, the entry without an id and the one with an empty id are all skipped, which
    // leaves only "k".
    store->set_meta("notes_json",
                    "[1, {\"text\": \"id yoxdur\"}, {\"id\": \"\", \"text\": \"boş\"}, "
                    "{\"id\": \"k\", \"text\": \"qalır\"}]");
    EXPECT_EQ(listed_ids(), Texts{"k"});
    save({{"text", "yeni"}});
    // The save writes back only what could be listed, so the stored text now holds "k" and the new
    // note, and the skipped entries are gone.
    EXPECT_EQ(_jload(store->get_meta("notes_json", "")).size(), 2u);
}

TEST_F(WishNotesNotes, DeleteRemovesOnlyThatNote) {
    save({{"id", "n1"}, {"text", "bir"}});
    save({{"id", "n2"}, {"text", "iki"}});
    store->note_delete("n1");
    EXPECT_EQ(listed_ids(), Texts{"n2"});
    const std::string before = stored();
    // Deleting an unknown id is not refused and leaves the stored text the same to the byte.
    store->note_delete("yoxdur");
    EXPECT_EQ(stored(), before);
}

}  // namespace
