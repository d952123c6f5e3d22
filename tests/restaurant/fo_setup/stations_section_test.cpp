// The preparation stations section: rows from the store with their printer menus, the
// test ticket through the window's print path, and saving the list with its refusals.
#include <gtest/gtest.h>

#include "tests/restaurant/fo_setup/fs_fixture.h"

namespace varokan::restaurant {
namespace {

// Drives the stations section of an opened page through its rows and its add, remove, save and
// test calls, then compares the screen with what the store holds. The fixture's meta values and
// the spooler's fake printers are set before open_page(), because the rows and their printer menus
// are checked as they stand right after opening. Edits live only in the rows until save() writes
// the whole list to the "rs_stations" meta value. Test tickets are caught in window->prints
// instead of reaching a printer.
class StationsSection : public FsTest {
  protected:
    fs::StationsSection& st() { return page().stations(); }
    Texts row_names() {
        Texts out;
        for (const auto& r : st().rows) out.push_back(r->name->get());
        return out;
    }
    Records stored() { return rs().rs_stations(); }
    // Writes the raw JSON past the section's own save, so a test can also store a station with a
    // field left out.
    void store_stations(const std::string& json) { window->_set_meta("rs_stations", json); }
};

TEST_F(StationsSection, NothingStoredShowsTheTwoBuiltInStations) {
    // With no list stored, the bar's printer comes from this separate meta value. The kitchen has
    // none set here and so shows the receipt printer.
    window->_set_meta("rs_printer_bar", "Bar printeri");
    open_page();
    EXPECT_EQ(row_names(), (Texts{"Mətbəx", "Bar"}));
    EXPECT_EQ(st().rows[0]->printer->get(), fs::RECEIPT_PRINTER);
    EXPECT_EQ(st().rows[1]->printer->get(), "Bar printeri");
    // The spooler's printers, and last the one no longer installed.
    EXPECT_EQ(st().rows[0]->printer->values(), (Texts{fs::RECEIPT_PRINTER, "Xprinter", "Zebra"}));
    EXPECT_EQ(st().rows[1]->printer->values(),
              (Texts{fs::RECEIPT_PRINTER, "Xprinter", "Zebra", "Bar printeri"}));
    EXPECT_EQ(st().no_direct_note, nullptr);
}

TEST_F(StationsSection, WithoutPrintingSupportOnlyTheReceiptPrinterAndTheNoteShow) {
    // With a reason set here the menus offer no installed printers, and the section adds its note.
    spooler.missing_reason = "no spooler";
    store_stations(R"([{"id":"k","name":"Mətbəx","printer":"Köhnə"},{"id":"b","name":"Bar"}])");
    open_page();
    // A stored printer stays in the menu and stays chosen even when no printers can be listed, so
    // opening the page does not lose the choice.
    EXPECT_EQ(st().rows[0]->printer->values(), (Texts{fs::RECEIPT_PRINTER, "Köhnə"}));
    EXPECT_EQ(st().rows[0]->printer->get(), "Köhnə");
    EXPECT_EQ(st().rows[1]->printer->values(), (Texts{fs::RECEIPT_PRINTER}));
    ASSERT_NE(st().no_direct_note, nullptr);
    EXPECT_NE(text(st().no_direct_note).find("(CUPS)"), std::string::npos);
    EXPECT_EQ(text(st().no_direct_note).find("Windows"), std::string::npos);
}

TEST_F(StationsSection, PrinterChoicesTable) {
    const Texts installed{"Xprinter", "Zebra"};
    struct Case {
        std::string printer;
        Texts menu;
    };
    const Case cases[] = {
        {"", {fs::RECEIPT_PRINTER, "Xprinter", "Zebra"}},
        {"Zebra", {fs::RECEIPT_PRINTER, "Xprinter", "Zebra"}},
        {"Köhnə", {fs::RECEIPT_PRINTER, "Xprinter", "Zebra", "Köhnə"}},
    };
    // The receipt printer comes first, then the installed ones in their order. The station's own
    // printer is added only when it is neither empty nor already listed, as with "Köhnə".
    for (const Case& c : cases)
        EXPECT_EQ(fs::printer_choices(installed, c.printer), c.menu) << c.printer;
    EXPECT_EQ(fs::printer_choices({}, ""), Texts{fs::RECEIPT_PRINTER});
}

TEST_F(StationsSection, SavingTwiceKeepsTheNewStationsId) {
    open_page();
    // The record has no id, as for a station never saved; the first save has to give it one.
    auto row = st().add_row(Record{{"name", ""}});
    type(row->name, "Pizza");
    row->printer->set("Zebra");
    st().save();
    EXPECT_EQ(text(st().msg), "✓ Yadda saxlanıldı");
    EXPECT_EQ(color(st().msg), SAGE);
    const Records first = stored();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[2]["printer"], "Zebra");
    // The save writes the new id back into the row on screen. Without that the second save would
    // take the row for a new station and give it another id.
    EXPECT_EQ(row->id, first[2]["id"]);
    st().save();
    const Records second = stored();
    ASSERT_EQ(second.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(second[i]["id"], first[i]["id"]) << i;
}

TEST_F(StationsSection, ProductsOfARemovedStationMoveToTheFirstNamedOne) {
    open_page();
    // Takes the row off the screen only; the product is checked after the save below.
    st().remove(st().rows[0]);  // "Mətbəx"
    EXPECT_EQ(row_names(), Texts{"Bar"});
    st().save();
    EXPECT_EQ(text_of(scalar("SELECT rs_station FROM products WHERE id = ?", {plov})), "bar");
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(StationsSection, RefusalsShowCrossedInBrickAndStoreNothing) {
    open_page();
    const std::string before = meta("rs_stations");
    // Differs from the first row's "Mətbəx" only in the case of its first letter, so the check for
    // duplicates ignores case. The refusal quotes the name as typed.
    type(st().rows[1]->name, "mətbəx");
    st().save();
    EXPECT_EQ(text(st().msg), "✗ \"mətbəx\" iki dəfə yazılıb");
    EXPECT_EQ(color(st().msg), BRICK);
    while (!st().rows.empty()) st().remove(st().rows.front());
    st().save();
    EXPECT_EQ(text(st().msg), "✗ Ən azı bir hazırlanma yeri olmalıdır");
    // Compares the raw stored text after both refusals, so a write that changed the list in any
    // way would show.
    EXPECT_EQ(meta("rs_stations"), before);
    // The next good save turns the line back to the confirmation colour.
    st().add();
    type(st().rows[0]->name, "Mətbəx");
    st().save();
    EXPECT_EQ(text(st().msg), "✓ Yadda saxlanıldı");
    EXPECT_EQ(color(st().msg), SAGE);
}

TEST_F(StationsSection, ABlankRowIsNotSavedAndStaysOnScreen) {
    open_page();
    st().add();
    ASSERT_EQ(st().rows.size(), 3u);
    EXPECT_EQ(st().rows[2]->printer->get(), fs::RECEIPT_PRINTER);
    st().save();
    // The two built-in stations are stored and the nameless third row is left out, yet it stays on
    // screen with a null id, as a row not yet saved.
    EXPECT_EQ(stored().size(), 2u);
    EXPECT_EQ(st().rows.size(), 3u);
    EXPECT_TRUE(st().rows[2]->id.is_null());
}

TEST_F(StationsSection, ChoosingAPrinterNamedLikeTheReceiptPrinterSavesTheEmptyPrinter) {
    // An installed printer bears the same text as the menu's entry for the receipt printer. The
    // choice is known by its text alone, so it is saved as the empty printer.
    spooler.names = {fs::RECEIPT_PRINTER, "Zebra"};
    open_page();
    st().rows[0]->printer->set(fs::RECEIPT_PRINTER);
    st().save();
    EXPECT_EQ(stored()[0]["printer"], "");
}

TEST_F(StationsSection, TestTicketLinesAndPrinter) {
    window->catch_prints = true;
    open_page();
    auto row = st().rows[0];
    struct Case {
        std::string name, printer, heading, note;
    };
    // The heading is the name in Azerbaijani capitals, where i becomes İ, and an empty name gives
    // "TEST". The note keeps the name as typed, hence the two spaces after the tick in the second
    // case. Brackets and the dollar sign mean something to Tcl and must come through unchanged.
    const Case cases[] = {
        {"pizza", "Zebra", "PİZZA", "✓ pizza — test göndərildi"},
        {"", fs::RECEIPT_PRINTER, "TEST", "✓  — test göndərildi"},
        {"[qril] $x", "Xprinter", "[QRİL] $X", "✓ [qril] $x — test göndərildi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's job, so that the single job expected below belongs to this
        // case.
        window->prints.clear();
        type(row->name, c.name);
        row->printer->set(c.printer);
        st().test(row);
        ASSERT_EQ(window->prints.size(), 1u);
        const auto& p = window->prints[0];
        EXPECT_EQ(p.name, "test");
        // The receipt printer travels as an empty name, the same form in which it is saved.
        EXPECT_EQ(p.printer, c.printer == fs::RECEIPT_PRINTER ? "" : c.printer);
        ASSERT_EQ(p.lines.size(), 3u);
        EXPECT_EQ(p.lines[0].text, c.heading);
        EXPECT_EQ(p.lines[0].style, "CBHW");
        EXPECT_EQ(p.lines[1].text, "Test çeki");
        EXPECT_EQ(p.lines[1].style, "C");
        // The rule is one character shorter than the receipt is wide: 48 columns would give 47
        // signs.
        const int cols = window->receipt_printer()._receipt_cols();
        EXPECT_EQ(p.lines[2].text, std::string(static_cast<size_t>(cols - 1), '='));
        EXPECT_EQ(text(st().msg), c.note);
        EXPECT_EQ(color(st().msg), SAGE);
    }
    // Nothing of the test is stored.
    EXPECT_EQ(meta("rs_stations"), "");
}

TEST_F(StationsSection, AFailedTestSaysItWasNotSent) {
    window->catch_prints = true;
    // Makes the caught job report failure, which must turn the note to its refusal wording and
    // colour.
    window->print_result = false;
    open_page();
    st().test(st().rows[1]);
    EXPECT_EQ(text(st().msg), "✗ Bar — test göndərilmədi");
    EXPECT_EQ(color(st().msg), BRICK);
}

}  // namespace
}  // namespace varokan::restaurant
