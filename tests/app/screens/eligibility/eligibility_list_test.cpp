// The discount and VAT eligibility lists over the retail window: the snapshot taken at
// opening, the filters, the bulk buttons over undrawn rows, saving only what changed
// (with its journal row), and nothing written on cancel.
#include "app/screens/eligibility/eligibility_list.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/kits/search_menu.h"
#include "app/look/colors.h"
#include "tests/app/event_loop.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/check_box.h"
#include "ui/scrollable_frame.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

// Each test opens its list over the window that PosTest provides, works the dialog's own widgets
// and handlers, and then reads the result from the store and the journal.
class EligibilityLists : public PosTest {
  protected:
    // Runs one Tcl command given as separate words, so paths and texts need no quoting, and
    // returns its result as a string.
    static std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    void TearDown() override {
        // Some tests end with their list still open, such as the search test. It is closed here
        // while the window under it still exists, because the base TearDown comes last.
        if (EligibilityList* open = open_eligibility_list(*window)) open->close();
        loop::settle();
        // The appearance mode belongs to the whole process, not to the window. The picture test
        // ends in dark, and without this line later tests would start that way.
        ui::set_appearance_mode("light");
        PosTest::TearDown();
    }
    // Opens a list and lets its first rebuild run.
    EligibilityList& open(bool vat) {
        EligibilityList* dlg = open_promo_list(*window, *window, vat);
        loop::wait(80);
        return *dlg;
    }
    // Replaces the search text and then calls the key handler by hand, since inserting text from
    // code produces no key event in Tk.
    void search(EligibilityList& dlg, const std::string& text) {
        dlg.search->erase("0", "end");
        dlg.search->insert("0", text);
        dlg.on_key();
        // The list is drawn again a quarter of a second after the last key, with a loading
        // line meanwhile: wait for both, however late a loaded machine runs the timers.
        run_until([&] { return dlg.debounce_job.empty() && !loading(dlg); }, 3000, 1);
        loop::settle();
    }
    static bool loading(EligibilityList& dlg) {
        // rfind with position 0 only tests the start of the text, so a label counts as the loading
        // line when it begins with the hourglass.
        for (ui::Label* l : varokan::testing::widgets_under<ui::Label>(dlg.list))
            if (l->cget("text").get<std::string>().rfind("⏳", 0) == 0) return true;
        return false;
    }
    // Reads the names from the check boxes in the order they stand in the list. Goods that match
    // but were not drawn are therefore absent, unlike in the counter.
    static std::vector<std::string> shown(EligibilityList& dlg) {
        std::vector<std::string> names;
        for (ui::CheckBox* box : varokan::testing::widgets_under<ui::CheckBox>(dlg.list))
            names.push_back(box->cget("text").get<std::string>());
        return names;
    }
    // Reads through product_switch, so a product whose field was never written counts as on. The
    // id must exist, because the lookup's result is dereferenced.
    bool stored(const std::string& pid, const std::string& fld) {
        return product_switch(*db().product_by_id(pid), fld);
    }
    // `n` more goods named "Paket N" in category "Paket", the product list read again.
    void add_many(int n) {
        // The goods get a discount switch but no VAT switch. The VAT list therefore counts them as
        // on by the missing-field rule, and no test has to tick them first.
        for (int i = 0; i < n; ++i)
            db().add_product(Record{{"name", "Paket " + std::to_string(i)}, {"price", 0.1},
                                    {"category", "Paket"}, {"discount_eligible", 1}});
        db().reload_products();
    }
    bool is_open() { return open_eligibility_list(*window) != nullptr; }
};

TEST(ProductSwitch, AMissingOrEmptyFieldCountsAsOn) {
    // Only a stored 0 or false turns a switch off. An absent field and a null both read as on.
    const std::vector<std::pair<Record, bool>> cases = {
        {Record::object(), true},
        {Record{{"vat_eligible", nullptr}}, true},
        {Record{{"vat_eligible", 1}}, true},
        {Record{{"vat_eligible", 0}}, false},
        {Record{{"vat_eligible", false}}, false},
    };
    for (const auto& [product, on] : cases) EXPECT_EQ(product_switch(product, "vat_eligible"), on) << product.dump();
}

TEST_F(EligibilityLists, TheTwoListsSayWhatTheyEdit) {
    // The blanks around the rate are dropped before it is shown, so the heading reads 8%.
    window->_set_meta("fiscal_vat", " 8 ");
    EligibilityList& vat = open(true);
    EXPECT_EQ(tk({"wm", "title", vat.path()}), "ƏDV siyahısı");
    EXPECT_EQ(text_of(vat.heading), "ƏDV 8% ilə vergi kassasına gedən mallar");
    EXPECT_EQ(text_of(vat.counter), "ƏDV ilə: 3   •   ƏDV-siz: 0");
    EXPECT_EQ(text_of(vat.tick_all), "✓ Hamısına ƏDV");
    // In the Azerbaijani alphabet, as the catalogue's other lists sort.
    EXPECT_EQ(vat.cats, (std::vector<std::string>{"Bütün kateqoriyalar", "Çay", "Çörək", "Süd"}));
    vat.close();
    loop::settle();

    struct Case {
        std::string active, pct, status, color;
    };
    // The promotion counts as running only when it is switched on and its percentage is above
    // zero: "1" with "0" gives the same line as "0" with "10".
    const std::vector<Case> cases = {
        {"1", "7.5", "Aksiya aktivdir: −7.5%", COLOR_EMERALD},
        {"1", "0", "Aksiya söndürülüb — Parametrlər → Satış qaydaları", ""},
        {"0", "10", "Aksiya söndürülüb — Parametrlər → Satış qaydaları", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active + " " + c.pct);
        window->_set_meta("promo_active", c.active);
        window->_set_meta("promo_pct", c.pct);
        EligibilityList& promo = open(false);
        EXPECT_EQ(tk({"wm", "title", promo.path()}), "Endirim siyahısı");
        EXPECT_EQ(text_of(promo.heading), "Endirimdə iştirak edən məhsullar");
        EXPECT_EQ(text_of(promo.status), c.status);
        // An empty colour in the table stands for the window's muted colour, which is asked for at
        // run time.
        EXPECT_EQ(promo.status->cget("text_color"), c.color.empty() ? window->_muted() : c.color);
        // Goods made without the switch stay outside discounts until they are ticked here.
        EXPECT_EQ(text_of(promo.counter), "Endirimdə: 0 / 3");
        promo.close();
        loop::settle();
    }
}

TEST_F(EligibilityLists, SearchAndCategoryNarrowTheRowsButNotTheCounter) {
    EligibilityList& dlg = open(true);
    EXPECT_EQ(shown(dlg), (std::vector<std::string>{"Çörək", "Süd 1 L", "Çay Azərçay 100 q"}));
    struct Case {
        std::string typed;
        std::vector<std::string> rows;
    };
    // The typed text is matched across name, category and barcode, ignoring case and alphabet.
    // Blanks alone count as no search and bring back the three rows, while a text without a match
    // leaves none.
    const std::vector<Case> cases = {
        {"süd", {"Süd 1 L"}},
        {"cay", {"Çay Azərçay 100 q"}},      // plain Latin letters
        {"чай", {"Çay Azərçay 100 q"}},      // Cyrillic
        {"ÇÖRƏ", {"Çörək"}},                 // the category, in any case
        {"4760001000028", {"Süd 1 L"}},      // a barcode
        {"   ", {"Çörək", "Süd 1 L", "Çay Azərçay 100 q"}},
        {"yoxdur", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        search(dlg, c.typed);
        EXPECT_EQ(shown(dlg), c.rows);
        // The counter covers the whole list and not the filtered rows, so it stays at 3 and 0 even
        // when one row or none is shown.
        EXPECT_EQ(text_of(dlg.counter), "ƏDV ilə: 3   •   ƏDV-siz: 0");
    }
    // This relies on "yoxdur" being the last case: the list is still empty, and its first label is
    // the message shown in place of rows.
    EXPECT_EQ(text_of(varokan::testing::widgets_under<ui::Label>(dlg.list).at(0)), "Məhsul tapılmadı");
    search(dlg, "");
    dlg.category->set("Süd");
    dlg.redraw_later();
    loop::wait(80);
    EXPECT_EQ(shown(dlg), (std::vector<std::string>{"Süd 1 L"}));
}

TEST_F(EligibilityLists, SavingWritesOnlyWhatChangedAndJournalsIt) {
    EligibilityList& dlg = open(true);
    // vars_ holds the ticks by product id. Toggling one changes the dialog only; the store is
    // written on save.
    dlg.vars_.at(milk)->toggle();
    dlg.vars_.at(tea)->toggle();
    dlg.vars_.at(tea)->toggle();  // back as it was: nothing for it
    // The counter follows the unsaved ticks: milk went off and tea ended where it began, so three
    // on becomes two on and one off.
    EXPECT_EQ(text_of(dlg.counter), "ƏDV ilə: 2   •   ƏDV-siz: 1");
    dlg.ok->invoke();
    loop::settle();
    EXPECT_FALSE(is_open());
    EXPECT_FALSE(stored(milk, "vat_eligible"));
    EXPECT_TRUE(stored(tea, "vat_eligible"));
    const Records rows = audit_rows("ƏDV siyahısı");
    // One save makes one journal row, however many goods it touches. Its figures are changes and
    // not totals: +1 for milk going off, and +0 on although two goods are still on.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["details"], "ƏDV ilə: +0 • ƏDV-siz: +1");

    // The discount list edits its own switch and is journalled the same way.
    EligibilityList& promo = open(false);
    // The discount switches start off here, so this toggle turns plov on. Milk's VAT switch, saved
    // as off above, has no bearing on this list, and plov's own VAT switch stays on.
    promo.vars_.at(plov)->toggle();
    promo.ok->invoke();
    loop::settle();
    EXPECT_TRUE(stored(plov, "discount_eligible"));
    EXPECT_FALSE(stored(milk, "discount_eligible"));
    EXPECT_TRUE(stored(plov, "vat_eligible"));
    ASSERT_EQ(audit_rows("Endirim siyahısı").size(), 1u);
    EXPECT_EQ(audit_rows("Endirim siyahısı")[0]["details"], "Endirimdə: +1 • Endirimsiz: +0");
}

TEST_F(EligibilityLists, CancelEscapeAndTheCloseBoxWriteNothing) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        EligibilityList& dlg = open(true);
        // Both a single tick and a bulk change are pending before each way out, so a stray write
        // would show in the stored switches or in the journal.
        dlg.vars_.at(milk)->toggle();
        dlg.set_all(false);
        const std::string path = dlg.path();
        if (way == 0) dlg.cancel->invoke();
        if (way == 1) {
            // A key goes to the window that has the keyboard: the search field is given it
            // first, as a cashier's click would.
            loop::give_focus(dlg.search->entry_path());
            loop::settle();
            tk({"event", "generate", dlg.search->entry_path(), "<Escape>"});
        }
        // Asked without a command, wm protocol returns the script registered for the close box.
        // Evaluating it does what the window manager would trigger.
        if (way == 2) ui::Tk::get().eval_script(tk({"wm", "protocol", path, "WM_DELETE_WINDOW"}));
        loop::settle();
        EXPECT_FALSE(is_open());
    }
    for (const std::string& pid : {plov, milk, tea}) EXPECT_TRUE(stored(pid, "vat_eligible"));
    EXPECT_TRUE(audit_rows("ƏDV siyahısı").empty());
}

TEST_F(EligibilityLists, ASaveComparesWithTheSwitchesAsTheyAreThen) {
    EligibilityList& dlg = open(true);
    dlg.vars_.at(milk)->toggle();  // off here
    // The store now already holds what the dialog is about to save. Compared with the snapshot
    // from opening, milk would count as one change and be journalled; compared with the store at
    // saving time, nothing is left to write.
    db().set_vat_eligible(Record::array({milk}), false);  // and meanwhile elsewhere
    dlg.ok->invoke();
    loop::settle();
    EXPECT_FALSE(stored(milk, "vat_eligible"));
    EXPECT_TRUE(audit_rows("ƏDV siyahısı").empty());
    // A save without changes still closes.
    EligibilityList& again = open(true);
    again.ok->invoke();
    loop::settle();
    EXPECT_FALSE(is_open());
    EXPECT_TRUE(audit_rows("ƏDV siyahısı").empty());
}

TEST_F(EligibilityLists, BulkButtonsReachEveryMatchDrawnOrNot) {
    // The 497 added goods and the fixture's three make the 500 that the counter shows as on.
    add_many(497);  // 500 goods named "Paket", 503 in all
    EligibilityList& dlg = open(true);
    EXPECT_EQ(text_of(dlg.counter), "ƏDV ilə: 500   •   ƏDV-siz: 0");
    search(dlg, "paket");
    EXPECT_EQ(shown(dlg).size(), 200u);
    EXPECT_EQ(text_of(dlg.note).rfind("497 məhsuldan ilk 200-i göstərilir", 0), 0u) << text_of(dlg.note);
    // Only 200 of the 497 matches have a check box, yet the button turns off the other 297 too.
    // The three goods outside the search keep their tick, hence 3 on and 497 off.
    dlg.untick_all->invoke();
    loop::wait(80);
    EXPECT_EQ(text_of(dlg.counter), "ƏDV ilə: 3   •   ƏDV-siz: 497");
    dlg.ok->invoke();
    loop::settle();
    EXPECT_EQ(audit_rows("ƏDV siyahısı").at(0)["details"], "ƏDV ilə: +0 • ƏDV-siz: +497");
    // Plov did not match "paket", so the bulk change passed it by.
    EXPECT_TRUE(stored(plov, "vat_eligible"));
}

TEST_F(EligibilityLists, TheNoteLineOnlyWhenRowsWereCut) {
    // This sets up both sides of the limit: "paket" matches exactly 200 goods, which fit without a
    // note, while an empty search matches 203 and cuts three.
    add_many(200);
    EligibilityList& dlg = open(false);
    for (const auto& [typed, rows, note] :
         std::vector<std::tuple<std::string, size_t, std::string>>{
             {"paket", 200, ""},
             {"", 200, "203 məhsuldan ilk 200-i göstərilir — axtarışla daraldın. Toplu düymələr "
                       "bütün uyğun məhsullara tətbiq olunur."}}) {
        search(dlg, typed);
        EXPECT_EQ(shown(dlg).size(), rows);
        EXPECT_EQ(text_of(dlg.note), note);
    }
}

TEST_F(EligibilityLists, AProductAddedWhileOpenCountsOnceTicked) {
    EligibilityList& dlg = open(true);
    add_many(1);
    // The redraw gives the new product a row, but the counter still says 3 and 0, because the
    // product has no tick state in the dialog yet. Setting the rows gives it one, and the total
    // becomes 4.
    dlg.redraw();
    ASSERT_EQ(shown(dlg).size(), 4u);
    EXPECT_EQ(text_of(dlg.counter), "ƏDV ilə: 3   •   ƏDV-siz: 0");
    dlg.set_all(false);
    loop::wait(80);
    EXPECT_EQ(text_of(dlg.counter), "ƏDV ilə: 0   •   ƏDV-siz: 4");
}

// The derived fixture gives the pictures a suite name of their own, so a gtest filter can run them
// alone or leave them out.
class EligibilityListPictures : public EligibilityLists {};

TEST_F(EligibilityListPictures, LightAndDark) {
    add_many(12);
    window->_set_meta("promo_active", "1");
    window->_set_meta("promo_pct", "10");
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        EligibilityList& dlg = open(false);
        // This tick is never saved, so the dark pass starts from the same stored switches as the
        // light one.
        dlg.vars_.at(milk)->toggle();
        loop::wait(200);
        loop::screenshot(std::string("eligibility_discount_") + mode, dlg.path());
        dlg.close();
        EligibilityList& vat = open(true);
        search(vat, "paket");
        loop::wait(200);
        loop::screenshot(std::string("eligibility_vat_") + mode, vat.path());
        vat.close();
        loop::settle();
    }
}

}  // namespace
}  // namespace varokan::app::pos_test
