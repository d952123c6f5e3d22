// The supplier card: a new supplier and an edit written to the store as typed (the store
// trims), a refused name shown in the red line with the card left open, the active flag,
// and who refreshes what after a save.
#include <memory>
#include <string>
#include <vector>

#include "app/look/colors.h"
#include "app/screens/suppliers/supplier_card.h"
#include "tests/app/screens/suppliers/suppliers_fixture.h"
#include "ui/check_box.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::app::suppliers_test {
namespace {

// Opens the supplier card, types into its entries, presses save and checks the stored row, the
// error line and who was told of the save. The fixture listens in two places: the optional
// callback collects ids in `saved`, and the replaced refresh_list counts in `refreshes`. A save
// that succeeds closes the card and leaves its `win` null, while a refused one keeps the window
// and the typed text, so tests read the outcome from `win`.
class SupplierCardTest : public SuppliersTest {
  protected:
    // Opens the card for `sid` (null: a new supplier); saves report their id in `saved`
    // when `with_callback`, and the list refreshes are counted in `refreshes`.
    std::shared_ptr<SupplierCard> open(const Record& sid, bool with_callback = false) {
        // Stays an empty function unless a callback is asked for; the card behaves differently
        // after a save depending on whether it has one.
        SupplierCard::OnSaved on_saved;
        if (with_callback) on_saved = [this](const std::string& id) { saved.push_back(id); };
        auto card = SupplierCard::_supplier_form(*window, sid, on_saved);
        // Replaced before anything is saved, so that the refresh is counted instead of being run
        // on a real list.
        card->refresh_list = [this] { ++refreshes; };
        loop::wait(160);
        return card;
    }
    static void type(ui::Entry* e, const std::string& text) {
        e->erase("0");
        e->insert("0", text);
    }
    static std::string error_of(SupplierCard& card) { return text_of(card.error->cget("text")); }
    // Takes the query from its FROM on, as in "FROM suppliers".
    int count(const std::string& sql_from) {
        return static_cast<int>(db().conn().scalar("SELECT COUNT(*) " + sql_from).get<int64_t>());
    }

    std::vector<std::string> saved;
    int refreshes = 0;
};

TEST_F(SupplierCardTest, ANewSupplierIsStoredTrimmedAndStartsActive) {
    auto card = open(nullptr, true);
    const std::string path = card->win->path();
    EXPECT_EQ(toplevel_titled("Yeni firma"), path);
    // A new supplier gets no active box, hence the null pointer. The stored row is active all the
    // same, as checked at the end.
    EXPECT_EQ(card->active, nullptr);
    EXPECT_TRUE(varokan::testing::shows_text(card->win, "Firmanın adı *"));
    type(card->entries["name"], "  Alfa MMC  ");
    type(card->entries["phone"], " 050 111 22 33 ");
    type(card->entries["address"], "Bakı, Nizami 5");
    card->save_btn->invoke();
    loop::settle();
    // An ASSERT, because the id in saved[0] is used to read the row below.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(card->win, nullptr);
    EXPECT_EQ(toplevel_titled("Yeni firma"), "");
    const Record row = store().get_supplier(saved[0]);
    EXPECT_EQ(row["name"], "Alfa MMC");
    EXPECT_EQ(row["phone"], "050 111 22 33");
    EXPECT_EQ(row["address"], "Bakı, Nizami 5");
    // The note was not typed in, and is stored as empty text and not as null.
    EXPECT_EQ(row["note"], "");
    EXPECT_EQ(number_of(row["active"]), 1);
}

TEST_F(SupplierCardTest, AnEditShowsTheRecordAndKeepsOrChangesTheActiveFlag) {
    const std::string sid = supplier("Alfa MMC", "050 111 22 33");
    receipt(sid, 2, 3.5);
    // Switches the supplier off through the store, so the card has to show an unticked box and not
    // a default.
    store().update_supplier(sid, "Alfa MMC", "050 111 22 33", "", "", false);
    auto card = open(sid, true);
    EXPECT_EQ(toplevel_titled("Firmanı redaktə et"), card->win->path());
    EXPECT_EQ(card->entries["name"]->get(), "Alfa MMC");
    EXPECT_EQ(card->entries["phone"]->get(), "050 111 22 33");
    EXPECT_EQ(card->entries["address"]->get(), "");
    ASSERT_NE(card->active, nullptr);
    EXPECT_FALSE(card->active->get());
    type(card->entries["name"], "Alfa Qida MMC");
    card->save_btn->invoke();
    EXPECT_EQ(saved, std::vector<std::string>{sid});
    // Only the name was edited. The flag must be saved from the box as it stands, or renaming
    // would switch the supplier on again.
    EXPECT_EQ(number_of(store().get_supplier(sid)["active"]), 0);
    // The receipts take the new name.
    EXPECT_EQ(count("FROM receipts WHERE supplier = 'Alfa Qida MMC'"), 1);

    // A fresh card on the same record: one toggle turns the box from off to on, with the name left
    // as it is.
    auto again = open(sid, true);
    again->active->toggle();
    again->save_btn->invoke();
    EXPECT_EQ(number_of(store().get_supplier(sid)["active"]), 1);
}

TEST_F(SupplierCardTest, RefusedNamesStayInTheRedLineWithTheCardOpen) {
    const std::string ali = supplier("Əli MMC");
    const std::string veli = supplier("Vəli MMC");
    // A null `sid` tries to add a supplier, an id edits that one.
    struct Case {
        Record sid;
        std::string name;
        std::string error;  // "" : saved
    };
    // Names are compared without outer spaces and letter case, for Ə and ə too, and "I" matches
    // "i". The length is counted after trimming, so "  A  " is one letter and too short. A clash
    // is worded differently for a new supplier and for an edited one, and a supplier does not
    // clash with itself, so the last case is saved.
    const Case cases[] = {
        {nullptr, "  A  ", "Firmanın adı ən azı 2 simvol olmalıdır"},
        {nullptr, "əLI mmc", "Bu adda firma artıq var"},
        {nullptr, "ƏLI MMC", "Bu adda firma artıq var"},
        {nullptr, "  əli mmc ", "Bu adda firma artıq var"},
        {veli, "əli MMC", "Bu adda başqa firma var"},
        {veli, " ", "Firmanın adı ən azı 2 simvol olmalıdır"},
        {ali, "ƏLI mmc", ""},  // its own name in other letters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = open(c.sid, true);
        type(card->entries["name"], c.name);
        type(card->entries["note"], "qeyd");
        card->save_btn->invoke();
        // A saved card has no window left to read, so the checks of the refusal are skipped.
        if (c.error.empty()) {
            EXPECT_EQ(card->win, nullptr);
            continue;
        }
        ASSERT_NE(card->win, nullptr);
        EXPECT_EQ(error_of(*card), c.error);
        EXPECT_EQ(card->error->cget("text_color"), COLOR_RED);
        // The name stays exactly as typed, outer spaces included; trimming is not written back
        // into the entry.
        EXPECT_EQ(card->entries["name"]->get(), c.name);
        EXPECT_EQ(card->entries["note"]->get(), "qeyd");
        // A refused card does not close by itself, so it is removed before the next case opens its
        // own.
        card->win->destroy();
        loop::settle();
    }
    // Only the last case reached the callback, and there are still two suppliers, so no refused
    // name left a row behind.
    EXPECT_EQ(saved, std::vector<std::string>{ali});
    EXPECT_EQ(count("FROM suppliers"), 2);
    EXPECT_EQ(store().get_supplier(ali)["name"], "ƏLI mmc");
    EXPECT_EQ(store().get_supplier(veli)["name"], "Vəli MMC");
}

TEST_F(SupplierCardTest, ASecondRefusalReplacesTheFirst) {
    supplier("Alfa MMC");
    auto card = open(nullptr);
    type(card->entries["name"], "alfa mmc");
    card->save_btn->invoke();
    type(card->entries["name"], "x");
    // The first refusal was for a taken name. Now "x" is too short, and the line must hold that
    // message alone.
    card->save_btn->invoke();
    EXPECT_EQ(error_of(*card), "Firmanın adı ən azı 2 simvol olmalıdır");
}

TEST_F(SupplierCardTest, AGoneSupplierOpensANewCard) {
    const std::string sid = supplier("Alfa MMC");
    // A null result means the supplier was deleted. The test depends on it, as the card must be
    // opened with an id that no longer exists.
    ASSERT_TRUE(store().delete_supplier(sid, false).is_null());
    auto card = open(sid, true);
    EXPECT_FALSE(card->editing());
    EXPECT_EQ(toplevel_titled("Yeni firma"), card->win->path());
    EXPECT_EQ(card->active, nullptr);
    EXPECT_EQ(card->entries["name"]->get(), "");
    type(card->entries["name"], "Beta");
    card->save_btn->invoke();
    ASSERT_EQ(saved.size(), 1u);
    // The save makes a new supplier with its own id; it does not bring the deleted one back.
    EXPECT_NE(saved[0], sid);
    EXPECT_EQ(store().get_supplier(saved[0])["name"], "Beta");
}

TEST_F(SupplierCardTest, OnlyASaveWithoutCallbackOnTheSuppliersViewRefreshesTheList) {
    struct Case {
        std::string view;
        bool with_callback;
        bool cancel;
        int refreshes;
        size_t callbacks;
    };
    // The list is refreshed only when three things meet: the suppliers view is current, no
    // callback was given and the card was saved. A callback takes the place of the refresh even on
    // that view, and closing without saving tells nobody.
    const Case cases[] = {
        {"suppliers", false, false, 1, 0}, {"suppliers", true, false, 0, 1},
        {"dashboard", false, false, 0, 0}, {"receiving", true, false, 0, 1},
        {"suppliers", false, true, 0, 0},  {"suppliers", true, true, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view + (c.with_callback ? " with a callback" : "") + (c.cancel ? " cancelled" : ""));
        refreshes = 0;
        saved.clear();
        window->current_view = c.view;
        auto card = open(nullptr, c.with_callback);
        // The number keeps the names apart. A repeated name would be refused, and the case would
        // then count neither a refresh nor a callback.
        type(card->entries["name"], "Firma " + std::to_string(++n));
        if (c.cancel)
            card->win->destroy();  // the close box
        else
            card->save_btn->invoke();
        loop::settle();
        EXPECT_EQ(refreshes, c.refreshes);
        EXPECT_EQ(saved.size(), c.callbacks);
    }
}

TEST_F(SupplierCardTest, PictureOfTheEditCard) {
    const std::string sid = supplier("Alfa MMC", "050 111 22 33", "Bakı, Nizami küç. 5");
    auto card = open(sid);
    // "ALFA" is stored just after the card is opened, so this name clashes on saving and the
    // picture shows the card with its red line.
    type(card->entries["name"], "alfa");
    supplier("ALFA");
    card->save_btn->invoke();
    loop::wait(100);
    const std::string png = loop::screenshot("supplier_card_edit", card->win->path());
    EXPECT_FALSE(png.empty());
}

}  // namespace
}  // namespace varokan::app::suppliers_test
