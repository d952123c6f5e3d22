// The till's customer picker: the window it opens, the search by name or phone, a listed
// customer chosen for the sale or handed to the caller, a new customer added, the customer
// taken off the sale, and what closing without a choice leaves.
#include "app/screens/pos/customer_picker.h"

#include "tests/app/screens/pos/cart_fixture.h"
#include "app/look/colors.h"
#include "store/money.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/theme.h"
#include "ui/window.h"
#include "tests/app/event_loop.h"

namespace varokan::app::pos_test {
namespace {

// Tests find the button by this exact caption, so it has to match the picker's own, wide plus and
// double blank included; a mismatch gives a null button, and the invoke() on it would then crash
// the test.
const char* const ADD_AND_PICK = "＋  Əlavə et və seç";

// Each test starts with the same three customers and notes what the picker's two callbacks report.
// The searches below rest on these names and phones: two names begin with "Ay", and "765" occurs
// in one number, 0557654321. A customer added here can change what they find.
class CustomerPickerTest : public CartTest {
  protected:
    void SetUp() override {
        CartTest::SetUp();
        store().add_customer("Aysel Məmmədova", "0501234567");
        store().add_customer("Rəşad Əliyev", "0557654321");
        store().add_customer("Aygün Həsənova", "0512223344");
    }
    // A failed assertion can leave the picker open, so it is cancelled before the base tears down
    // what lies under it. The appearance mode is global and the picture test ends in dark, hence
    // the return to light.
    void TearDown() override {
        if (picker() && picker()->alive()) picker()->cancel();
        ui::set_appearance_mode("light");
        CartTest::TearDown();
    }
    // The till owns the picker; this pointer is borrowed and null until one has been made. The
    // object outlives its window, so tests ask alive() to learn whether it is open. Call this
    // again after each opening, because a new picker replaces the old one.
    CustomerPicker* picker() { return till()._cust_picker.get(); }
    // Opens the picker with the callbacks noting what they got.
    void open(bool with_pick) {
        // Cleared at each opening, so picked and closed tell about the latest picker alone.
        picked.clear();
        closed = 0;
        std::function<void(const Record&)> on_pick;
        // Without with_pick the function stays empty, and a choice then goes to the sale instead
        // of to a caller.
        if (with_pick) on_pick = [this](const Record& c) { picked.push_back(c); };
        till()._open_customer_dialog(on_pick, "Bonus üçün müştəri", [this] { ++closed; });
        ASSERT_TRUE(picker() && picker()->alive());
    }
    void type(const std::string& text) {
        picker()->search->erase("0");
        picker()->search->insert("0", text);
        // Inserting text from code raises no key event, so the search is run by hand here.
        picker()->fill();
    }
    Texts listed() {
        Texts out;
        // Each row pairs a button with its customer's record. The name comes from the record,
        // which keeps these checks free of the row's wording; the order is that of the list.
        for (const auto& [b, c] : picker()->rows) out.push_back(varokan::text_of(c["name"]));
        return out;
    }
    Records picked;
    int closed = 0;
};

TEST_F(CustomerPickerTest, TheWindowIsModalOverTheMainWindow) {
    open(false);
    ui::Toplevel* win = picker()->win;
    EXPECT_EQ(ui::Tk::get().call({"wm", "title", win->path()}), "Müştəri");
    // A transient window is tied to its master, so the window manager keeps it above the till.
    EXPECT_EQ(ui::Tk::get().call({"wm", "transient", win->path()}), window->path());
    // The two captions exclude each other: the picker offers to close while the sale has no
    // customer, and to take the customer off once it has one.
    EXPECT_NE(button(win, "Bağla"), nullptr) << "no customer on the sale yet";
    EXPECT_EQ(button(win, "Müştərini çıxar"), nullptr);
    bool heading = false;
    for (ui::Label* l : all<ui::Label>(win)) heading = heading || text_of(l) == "Bonus üçün müştəri";
    EXPECT_TRUE(heading);
    // The grab is not set at once but a moment after opening, so the event loop has to run before
    // it is checked.
    loop::wait(200);
    EXPECT_EQ(ui::grab_current(), win->path()) << "the grab follows the opening";
    // With -lastfor Tk names the widget that gets the focus once its window has it, so the check
    // does not depend on the desktop really activating the window.
    EXPECT_EQ(ui::Tk::get().call({"focus", "-lastfor", win->path()}), picker()->search->entry_path());
}

TEST_F(CustomerPickerTest, TheSearchFindsByNameOrPhone) {
    open(false);
    EXPECT_EQ(listed().size(), 3u) << "the newest customers before anything is typed";
    struct Case {
        const char* typed;
        Texts names;
    };
    // "ay" matches two names whatever the case of the letters. Aygün comes first, being earlier in
    // the alphabet and also the newer entry, so this case does not tell those two orders apart. "
    // rəşad " shows that blanks around the text are dropped, and "765" is found inside 0557654321.
    const Case cases[] = {
        {"ay", {"Aygün Həsənova", "Aysel Məmmədova"}},
        {"  rəşad ", {"Rəşad Əliyev"}},
        {"765", {"Rəşad Əliyev"}},
        {"Zaur", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(c.typed);
        EXPECT_EQ(listed(), c.names);
    }
    // Rests on the last case of the table, which finds nobody; a case put after it would have to
    // leave the list empty too.
    ASSERT_NE(picker()->not_found, nullptr);
    EXPECT_EQ(text_of(picker()->not_found), CustomerPicker::NOT_FOUND);
    EXPECT_EQ(text_of(picker()->hint), "") << "the error line is for refusals only";

    // Typed as the cashier does: the list follows every key released, at once.
    type("");
    // The notice exists only while the list is empty, so the pointer is null again once customers
    // are listed.
    EXPECT_EQ(picker()->not_found, nullptr);
    const std::string field = picker()->search->entry_path();
    // Tk sends generated key events to the widget with the focus, so the field needs it first. A
    // release event types nothing, which is why the letter is inserted separately.
    loop::give_focus(field);
    picker()->search->insert("end", "R");
    ui::Tk::get().call({"event", "generate", field, "<KeyRelease>", "-keysym", "R"});
    EXPECT_EQ(listed(), (Texts{"Rəşad Əliyev"}));
    picker()->search->insert("end", "x");
    ui::Tk::get().call({"event", "generate", field, "<KeyRelease>", "-keysym", "Shift_L"});
    EXPECT_TRUE(listed().empty()) << "a modifier key also runs the search";
}

TEST_F(CustomerPickerTest, AChoiceWithoutACallerBecomesTheSalesCustomer) {
    ASSERT_TRUE(till()._add_to_cart(plov));
    // A bonus payment belongs to the customer it was entered for, so choosing another one has to
    // bring it back to zero.
    till().cart_bonus = 0.5;
    open(false);
    type("Rəşad");
    ASSERT_EQ(picker()->rows.size(), 1u);
    // The choice runs within this call: the window closes, the close callback runs and the sale
    // gets its customer before the next line, with no wait for a timer.
    picker()->rows[0].first->invoke();
    EXPECT_FALSE(picker()->alive());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(varokan::text_of(till().cart_customer["name"]), "Rəşad Əliyev");
    EXPECT_EQ(till().cart_bonus, 0.0);
    EXPECT_NE(text_of(page()->cart_customer_label).find("Rəşad Əliyev"), std::string::npos);
    EXPECT_EQ(focus_asked(), page()->search_entry->entry_path());

    open(false);  // "Müştərini çıxar" takes the customer and the bonus payment off the sale
    EXPECT_EQ(button(picker()->win, "Bağla"), nullptr);
    // Set once the picker is open, so that the zero below comes from the button and not from the
    // opening.
    till().cart_bonus = 0.5;
    button(picker()->win, "Müştərini çıxar")->invoke();
    EXPECT_TRUE(till().cart_customer.is_null());
    EXPECT_EQ(till().cart_bonus, 0.0);
    // One and not two, because open() started the count again.
    EXPECT_EQ(closed, 1);
    EXPECT_GE(window->times_scheduled("_refocus_pos"), 2) << "after each closing";
}

TEST_F(CustomerPickerTest, AChoiceForACallerGoesToItAMomentAfterClosing) {
    // The sale already has a customer of its own, so the test can show that a choice made for a
    // caller leaves that one alone.
    varokan::testing::insert_customer(db(), "c9", "Kamran Quliyev", Record::object());
    till().cart_customer = store().get_customer("c9");
    open(true);
    type("Aysel");
    picker()->rows[0].first->invoke();
    EXPECT_EQ(closed, 1);
    // The close callback has run by now while the choice still waits on a timer named
    // "_cust_pick". A caller that looks for the choice in its close callback finds none there yet.
    EXPECT_TRUE(picked.empty()) << "not yet";
    EXPECT_EQ(window->times_scheduled("_cust_pick"), 1);
    loop::wait(120);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(varokan::text_of(picked[0]["name"]), "Aysel Məmmədova");
    EXPECT_EQ(varokan::text_of(till().cart_customer["name"]), "Kamran Quliyev") << "the caller decides";

    // Both ways out have to end alike: one close callback, no choice, and the sale's customer
    // untouched.
    for (const char* how : {"Bağla", "Escape"}) {
        SCOPED_TRACE(how);
        open(true);
        // The sale does have a customer at this point, so it is the caller's presence that hides
        // the button.
        EXPECT_EQ(button(picker()->win, "Müştərini çıxar"), nullptr) << "never offered to a caller";
        if (std::string(how) == "Escape") {
            const std::string field = picker()->search->entry_path();
            loop::give_focus(field);
            ui::Tk::get().call({"event", "generate", field, "<KeyPress>", "-keysym", "Escape"});
        } else
            button(picker()->win, how)->invoke();
        loop::wait(80);
        EXPECT_FALSE(picker()->alive());
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(picked.empty());
        EXPECT_EQ(varokan::text_of(till().cart_customer["name"]), "Kamran Quliyev");
    }
}

TEST_F(CustomerPickerTest, ANewCustomerNeedsANameAndIsChosenOnceAdded) {
    open(true);
    // Fills the three fields afresh, presses the button and tells the outcome: the error line
    // while the window stays open, "added" once it has closed. alive() is asked first because the
    // error line belongs to the window and goes with it.
    const auto add = [&](const char* name, const char* phone, const char* bday) {
        for (ui::Entry* e : {picker()->new_name, picker()->new_phone, picker()->new_bday}) e->erase("0");
        picker()->new_name->insert("0", name);
        picker()->new_phone->insert("0", phone);
        picker()->new_bday->insert("0", bday);
        button(picker()->win, ADD_AND_PICK)->invoke();
        return picker()->alive() ? text_of(picker()->hint) : std::string("added");
    };
    // The store's checks, in its order, and its messages as they are.
    struct Case {
        const char* name;
        const char* phone;
        const char* bday;
        std::string error;
    };
    const std::string bday_msg = "Ad gününü gün.ay və ya gün.ay.il şəklində yazın (məs. 15.03 və ya 15.03.1990)";
    // The first case has two faults, an empty name and 31 February, and the birthday's message
    // wins, so the birthday is checked before the name. A name of blanks counts as empty.
    // "050-123-45-67" is compared by its digits, 0501234567, which are Aysel's.
    const Case cases[] = {
        {"", "0709998877", "31.02", bday_msg},
        {"", "0709998877", "", "Müştərinin adını yazın"},
        {"   ", "0709998877", "", "Müştərinin adını yazın"},
        {"Nigar Babayeva", "070 99", "", "Telefon nömrəsini tam yazın (topdan müştəridə telefon vacib deyil)"},
        {"Nigar Babayeva", "050-123-45-67", "",
         "Bu nömrə artıq \"Aysel Məmmədova\" adına qeydiyyatdadır"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.phone + "|" + c.bday);
        EXPECT_EQ(add(c.name, c.phone, c.bday), c.error);
        EXPECT_EQ(picker()->hint->cget("text_color"), COLOR_RED);
    }
    // A refused attempt must leave nothing in the store, not even a customer without a phone.
    EXPECT_TRUE(store().find_customers("Nigar", 30).empty());
    EXPECT_EQ(picker()->new_name->get(), "Nigar Babayeva") << "the fields keep what was typed";

    // A birthday without a year may be 29 February. It is stored month first, so "29.02" becomes
    // "02-29".
    EXPECT_EQ(add("Nigar Babayeva", "0709998877", "29.02"), "added");
    loop::wait(120);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(varokan::text_of(picked[0]["name"]), "Nigar Babayeva");
    EXPECT_EQ(varokan::text_of(picked[0]["birthday"]), "02-29");
    EXPECT_EQ(store().find_customers("Nigar", 30).size(), 1u);
}

// With the phone field empty the number typed into the search is the new customer's.
TEST_F(CustomerPickerTest, TheSearchTextIsThePhoneOfANewCustomerWithoutOne) {
    open(true);
    // The text goes into the search field and the phone field stays empty. The message that
    // follows is about an incomplete number, which shows that "055 11" was taken as the phone.
    type("055 11");
    picker()->new_name->insert("0", "Elçin");
    button(picker()->win, ADD_AND_PICK)->invoke();
    EXPECT_EQ(text_of(picker()->hint), "Telefon nömrəsini tam yazın (topdan müştəridə telefon vacib deyil)");
    // A new search leaves the new customer's fields alone, so the name is still there for the
    // second press. The blanks are dropped from the number before it is stored.
    type("055 111 22 33");
    button(picker()->win, ADD_AND_PICK)->invoke();
    loop::wait(120);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(varokan::text_of(picked[0]["phone"]), "0551112233");
    EXPECT_FALSE(truth_of(picked[0]["wholesale"]));
}

// Return in the search field picks the one customer it finds; with several or none it only
// lists them again.
TEST_F(CustomerPickerTest, EnterPicksTheOnlyMatch) {
    open(true);
    const std::string field = picker()->search->entry_path();
    // Two matches for "ay" and none for "Zaur": in neither case is there one customer to take, so
    // the picker stays open.
    for (const char* typed : {"ay", "Zaur"}) {
        SCOPED_TRACE(typed);
        picker()->search->erase("0");
        picker()->search->insert("0", typed);
        loop::give_focus(field);
        ui::Tk::get().call({"event", "generate", field, "<KeyPress>", "-keysym", "Return"});
        EXPECT_TRUE(picker()->alive());
    }
    picker()->search->erase("0");
    picker()->search->insert("0", "0 51-222");  // Aygün's phone digits among others
    // The list on screen is still the empty one of "Zaur", since nothing ran the search after the
    // new text. Enter therefore has to search by itself before it counts: the digits 051222 begin
    // 0512223344, Aygün's number.
    ui::Tk::get().call({"event", "generate", field, "<KeyPress>", "-keysym", "KP_Enter"});
    EXPECT_FALSE(picker()->alive());
    loop::wait(120);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(varokan::text_of(picked[0]["name"]), "Aygün Həsənova");
}

// One listed customer: the pieces joined by a blank, a middle dot and a blank each side, three
// blanks wide; the bonus always, the debt only when owed.
TEST(CustomerPickerRow, NameWholesalePhoneBonusAndDebt) {
    struct Case {
        Record c;
        std::string text;
    };
    // An empty or absent phone leaves out its piece together with its separator. A debt of 0.004
    // rounds to zero and a negative one is not owed, so neither shows; 0.01 is the smallest that
    // does.
    const Case cases[] = {
        {Record{{"name", "Aysel"}, {"phone", "0501234567"}, {"bonus", 0}, {"debt", 0}},
         "Aysel   ·   0501234567   ·   bonus " + fmt_money(0.0)},
        {Record{{"name", "Topçu MMC"}, {"phone", ""}, {"bonus", 2.5}, {"wholesale", 1}, {"debt", 1234.5}},
         "Topçu MMC   ·   TOPDAN   ·   bonus " + fmt_money(2.5) + "   ·   borc " + fmt_money(1234.5)},
        {Record{{"name", "Rauf"}, {"bonus", 1}, {"debt", 0.004}}, "Rauf   ·   bonus " + fmt_money(1.0)},
        {Record{{"name", "Rauf"}, {"bonus", 1}, {"debt", -20}}, "Rauf   ·   bonus " + fmt_money(1.0)},
        {Record{{"name", "Rauf"}, {"bonus", 1}, {"debt", 0.01}},
         "Rauf   ·   bonus " + fmt_money(1.0) + "   ·   borc " + fmt_money(0.01)},
    };
    for (const Case& c : cases) EXPECT_EQ(CustomerPicker::row_text(c.c), c.text) << c.c.dump();
}

TEST_F(CustomerPickerTest, ASecondPickerClosesTheFirstWithoutAChoice) {
    open(true);
    CustomerPicker* first = picker();
    int first_closed = 0;
    // No pick callback is given, so this second picker is one for the sale.
    till()._open_customer_dialog({}, "Müştəri seçin", [&] { ++first_closed; });
    // The old pointer is only compared: the till has replaced that picker, so it must not be
    // dereferenced any more.
    EXPECT_NE(picker(), first);
    EXPECT_EQ(closed, 1) << "the first one's close ran";
    EXPECT_TRUE(picker()->alive());
    picker()->cancel();
    // Counts the closing of the second picker, whose callback was given above; the first one's
    // went to closed.
    EXPECT_EQ(first_closed, 1);
}

// A suite name of its own lets a test filter run or leave out the pictures separately.
class CustomerPickerPictures : public CustomerPickerTest {};

TEST_F(CustomerPickerPictures, ThePickerLightAndDark) {
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        // The screen is built anew after the mode is set, so the picker opens over a till drawn in
        // that mode.
        build("col");
        open(false);
        type("Ay");
        loop::wait(200);
        loop::screenshot(std::string("customer_picker_") + mode, picker()->win->path());
        // Closed in each round, so the next screen is not built under an open picker.
        picker()->cancel();
    }
}

// F7 at the till: the picker opens for the sale, and a customer added in it is the sale's.
TEST_F(CustomerPickerTest, F7OpensThePickerAndANewCustomerBecomesTheSalesCustomer) {
    ASSERT_TRUE(till()._add_to_cart(plov));
    press_key(page()->search_entry->entry_path(), "F7");
    ASSERT_TRUE(picker() && picker()->alive());
    picker()->new_name->insert("0", "Nigar Babayeva");
    picker()->new_phone->insert("0", "070 999 88 77");
    EXPECT_FALSE(loop::screenshot("cust60_picker_f7", "").empty());
    button(picker()->win, ADD_AND_PICK)->invoke();
    // Lets anything left on a timer by the closing run before the sale is looked at.
    loop::wait(120);
    EXPECT_FALSE(picker()->alive());
    EXPECT_EQ(varokan::text_of(till().cart_customer["name"]), "Nigar Babayeva");
    EXPECT_EQ(varokan::text_of(till().cart_customer["phone"]), "0709998877");
}

}  // namespace
}  // namespace varokan::app::pos_test
