// The till's customer picker: the window it opens, the search by name or phone, a listed
// customer chosen for the sale or handed to the caller, a new customer added, the customer
// taken off the sale, and what closing without a choice leaves.
#include "app/screens/pos/customer_picker.h"

#include "tests/app/screens/pos/cart_fixture.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/theme.h"
#include "ui/window.h"
#include "tests/app/event_loop.h"

namespace varokan::app::pos_test {
namespace {

class CustomerPickerTest : public CartTest {
  protected:
    void SetUp() override {
        CartTest::SetUp();
        store().add_customer("Aysel Məmmədova", "0501234567");
        store().add_customer("Rəşad Əliyev", "0557654321");
        store().add_customer("Aygün Həsənova", "0512223344");
    }
    void TearDown() override {
        if (picker() && picker()->alive()) picker()->cancel();
        ui::set_appearance_mode("light");
        CartTest::TearDown();
    }
    CustomerPicker* picker() { return till()._cust_picker.get(); }
    // Opens the picker with the callbacks noting what they got.
    void open(bool with_pick) {
        picked.clear();
        closed = 0;
        std::function<void(const Record&)> on_pick;
        if (with_pick) on_pick = [this](const Record& c) { picked.push_back(c); };
        till()._open_customer_dialog(on_pick, "Bonus üçün müştəri", [this] { ++closed; });
        ASSERT_TRUE(picker() && picker()->alive());
    }
    void type(const std::string& text) {
        picker()->search->erase("0");
        picker()->search->insert("0", text);
        picker()->fill();
    }
    Texts listed() {
        Texts out;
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
    EXPECT_EQ(ui::Tk::get().call({"wm", "transient", win->path()}), window->path());
    EXPECT_NE(button(win, "Müştərini çıxar"), nullptr);
    bool heading = false;
    for (ui::Label* l : all<ui::Label>(win)) heading = heading || text_of(l) == "Bonus üçün müştəri";
    EXPECT_TRUE(heading);
    loop::wait(200);
    EXPECT_EQ(ui::grab_current(), win->path()) << "the grab follows the opening";
    EXPECT_EQ(ui::Tk::get().call({"focus", "-lastfor", win->path()}), picker()->search->entry_path());
}

TEST_F(CustomerPickerTest, TheSearchFindsByNameOrPhone) {
    open(false);
    EXPECT_EQ(listed().size(), 3u) << "the newest customers before anything is typed";
    struct Case {
        const char* typed;
        Texts names;
    };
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
    EXPECT_EQ(text_of(picker()->hint), "Tapılmadı");

    // Typed as the cashier does: the list follows a moment after the last key.
    type("");
    const std::string field = picker()->search->entry_path();
    loop::give_focus(field);
    for (const char* typed : {"R", "ə"}) {
        picker()->search->insert("end", typed);
        ui::Tk::get().call({"event", "generate", field, "<KeyRelease>", "-keysym", "a"});
    }
    EXPECT_EQ(listed().size(), 3u) << "not yet";
    loop::wait(250);
    EXPECT_EQ(listed(), (Texts{"Rəşad Əliyev"}));
}

TEST_F(CustomerPickerTest, AChoiceWithoutACallerBecomesTheSalesCustomer) {
    ASSERT_TRUE(till()._add_to_cart(plov));
    till().cart_bonus = 0.5;
    open(false);
    type("Rəşad");
    ASSERT_EQ(picker()->rows.size(), 1u);
    picker()->rows[0].first->invoke();
    EXPECT_FALSE(picker()->alive());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(varokan::text_of(till().cart_customer["name"]), "Rəşad Əliyev");
    EXPECT_EQ(till().cart_bonus, 0.0);
    EXPECT_NE(text_of(page()->cart_customer_label).find("Rəşad Əliyev"), std::string::npos);
    EXPECT_EQ(focus_asked(), page()->search_entry->entry_path());

    open(false);  // "Müştərini çıxar" takes the customer off the sale
    button(picker()->win, "Müştərini çıxar")->invoke();
    EXPECT_TRUE(till().cart_customer.is_null());
    EXPECT_EQ(closed, 1);
}

TEST_F(CustomerPickerTest, AChoiceForACallerGoesToItAMomentAfterClosing) {
    varokan::testing::insert_customer(db(), "c9", "Kamran Quliyev", Record::object());
    till().cart_customer = store().get_customer("c9");
    open(true);
    type("Aysel");
    picker()->rows[0].first->invoke();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(picked.empty()) << "not yet";
    EXPECT_EQ(window->times_scheduled("_cust_pick"), 1);
    loop::wait(120);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(varokan::text_of(picked[0]["name"]), "Aysel Məmmədova");
    EXPECT_EQ(varokan::text_of(till().cart_customer["name"]), "Kamran Quliyev") << "the caller decides";

    for (const char* how : {"Müştərini çıxar", "Bağla", "Escape"}) {
        SCOPED_TRACE(how);
        open(true);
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
    picker()->new_phone->insert("0", "0709998877");
    button(picker()->win, "Əlavə et")->invoke();
    EXPECT_TRUE(picker()->alive());
    EXPECT_EQ(text_of(picker()->hint), "Müştərinin adını yazın");
    picker()->new_name->insert("0", "   ");
    button(picker()->win, "Əlavə et")->invoke();
    EXPECT_EQ(text_of(picker()->hint), "Müştərinin adını yazın") << "blanks are no name";

    // A phone another customer has: the store's refusal shows, nothing is added.
    picker()->new_name->erase("0");
    picker()->new_name->insert("0", "Nigar Babayeva");
    picker()->new_phone->erase("0");
    picker()->new_phone->insert("0", "0501234567");
    button(picker()->win, "Əlavə et")->invoke();
    EXPECT_TRUE(picker()->alive());
    EXPECT_EQ(text_of(picker()->hint).rfind("✗ ", 0), 0u);
    EXPECT_TRUE(store().find_customers("Nigar", 30).empty());

    picker()->new_phone->erase("0");
    picker()->new_phone->insert("0", "0709998877");
    button(picker()->win, "Əlavə et")->invoke();
    EXPECT_FALSE(picker()->alive());
    loop::wait(120);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(varokan::text_of(picked[0]["name"]), "Nigar Babayeva");
    EXPECT_EQ(store().find_customers("Nigar", 30).size(), 1u);
}

TEST_F(CustomerPickerTest, ASecondPickerClosesTheFirstWithoutAChoice) {
    open(true);
    CustomerPicker* first = picker();
    int first_closed = 0;
    till()._open_customer_dialog({}, "Müştəri seçin", [&] { ++first_closed; });
    EXPECT_NE(picker(), first);
    EXPECT_EQ(closed, 1) << "the first one's close ran";
    EXPECT_TRUE(picker()->alive());
    picker()->cancel();
    EXPECT_EQ(first_closed, 1);
}

class CustomerPickerPictures : public CustomerPickerTest {};

TEST_F(CustomerPickerPictures, ThePickerLightAndDark) {
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        build("col");
        open(false);
        type("Ay");
        loop::wait(200);
        loop::screenshot(std::string("customer_picker_") + mode, picker()->win->path());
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
    button(picker()->win, "Əlavə et")->invoke();
    loop::wait(120);
    EXPECT_FALSE(picker()->alive());
    EXPECT_EQ(varokan::text_of(till().cart_customer["name"]), "Nigar Babayeva");
    EXPECT_EQ(varokan::text_of(till().cart_customer["phone"]), "0709998877");
}

}  // namespace
}  // namespace varokan::app::pos_test
