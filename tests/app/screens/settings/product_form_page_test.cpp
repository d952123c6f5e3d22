// The product form page on the main window: the switches read from their shop-wide keys
// (plain and inverted), each toggle stored at once, a toggle whose write fails put back and
// told, the two percent columns stored only by the save button when they changed and read
// at once by the goods tables, and the switches that a mode or an edition without scales
// leaves out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/edition.h"
#include "app/kits/pct_labels.h"
#include "app/main_window.h"
#include "app/screens/settings/product_form/product_form_page.h"
#include "app/screens/settings/settings_screen.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/window_fixture.h"
#include "ui/frame.h"
#include "ui/switch.h"

namespace varokan::app {
namespace {

// Opens the page inside a real settings screen, works its switches and variables, and reads the
// meta table back with SQL. open_page builds a new host frame and SettingsScreen on each call, so
// a test stores its values first, then opens the page, and drops page references from earlier
// calls. A toggle writes its key straight away, while the two percent columns wait for _set_save.
// The fixture is a template over the window class, so the same steps run in another mode or
// edition. In these two lists a stored "1" turns a plain switch on and an inverted one off.
const std::vector<std::string> PLAIN = {"pf_alt_barcodes", "pf_expiry", "pf_box", "pf_keep_price"};
const std::vector<std::string> INVERTED = {"hide_scale_btn", "hide_sup_btn"};

template <class Window>
class FormPageFixture : public varokan::testing::WindowFixture<Window> {
  protected:
    explicit FormPageFixture(std::string mode = "market")
        : varokan::testing::WindowFixture<Window>(std::move(mode)) {}
    // The base SetUp comes first because the lines after it need the window. The store is opened
    // as "market" even when the fixture was given another mode.
    void SetUp() override {
        varokan::testing::WindowFixture<Window>::SetUp();
        this->window->replace_store(this->window->open_local_store("market"));
        this->window->geometry("1280x860");
        this->window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}});
        dialogs = &varokan::testing::install_fake_dialogs(*this->window);
    }
    // The screen was built on the window, so it goes before the base class takes the window down.
    void TearDown() override {
        screen.reset();
        varokan::testing::WindowFixture<Window>::TearDown();
    }
    // The old screen is dropped before its host frame is destroyed, and a fresh pair is built, so
    // the switches are read from the store again. The cast to a reference throws if "pform" opened
    // some other page.
    ProductFormPage& open_page() {
        screen.reset();
        if (host) host->destroy();
        host = this->window->template make<ui::Frame>(Record{{"corner_radius", 0}});
        host->pack(Record{{"fill", "both"}, {"expand", true}});
        host->columnconfigure(0, Record{{"weight", 1}});
        host->rowconfigure(0, Record{{"weight", 1}});
        screen = std::make_unique<SettingsScreen>(*this->window);
        screen->build(host);
        screen->_set_open("pform");
        loop::settle();
        return dynamic_cast<ProductFormPage&>(*screen->page());
    }
    DataStore& db() { return dynamic_cast<DataStore&>(*this->window->shop_store()); }
    // Asks the table directly, so a key that was never written comes back null and can be told
    // from a stored "0" or empty text.
    Record meta(const std::string& key) {
        return db().conn().scalar("SELECT value FROM meta WHERE key = ?", {key});
    }
    // The switch showing the variable of `key`.
    ui::Switch* switch_of(ProductFormPage& page, const std::string& key) {
        // The key must belong to a switch on this page, since variable() gives null for one that
        // was left out.
        const std::string var = page.variable(key)->name();
        // Walks the widget tree under the host with a stack instead of recursion. A switch is
        // recognised by the name of the variable it is bound to, so the search does not depend on
        // captions or layout.
        std::vector<ui::Widget*> todo{host};
        while (!todo.empty()) {
            ui::Widget* w = todo.back();
            todo.pop_back();
            if (auto* sw = dynamic_cast<ui::Switch*>(w); sw && text_of(sw->cget("variable")) == var)
                return sw;
            for (const auto& child : w->children()) todo.push_back(child.get());
        }
        return nullptr;
    }
    varokan::testing::FakeDialogs* dialogs = nullptr;
    ui::Frame* host = nullptr;
    std::unique_ptr<SettingsScreen> screen;
};

using ProductFormPageTest = FormPageFixture<MainWindow>;

TEST_F(ProductFormPageTest, AFreshShopShowsTheDefaultsAndOnlyExactlyOneCountsAsOn) {
    ProductFormPage& fresh = open_page();
    for (const auto& key : PLAIN) EXPECT_EQ(fresh.variable(key)->get(), "0") << key;
    for (const auto& key : INVERTED) EXPECT_EQ(fresh.variable(key)->get(), "1") << key;
    EXPECT_EQ(fresh.variable("show_markup")->get(), "1");
    EXPECT_EQ(fresh.variable("recv_show_margin")->get(), "0");
    EXPECT_FALSE(loop::screenshot("settings_product_form_page", ".").empty());

    // None of these is exactly "1", so each must read as not set: a plain switch shows off, and an
    // inverted one shows on because nothing is hidden. "1 " with its trailing space shows that the
    // value is not trimmed.
    for (const char* value : {"yes", "1 ", "true", "2", ""}) {
        for (const auto& key : PLAIN) db().set_meta(key, value);
        for (const auto& key : INVERTED) db().set_meta(key, value);
        ProductFormPage& page = open_page();
        for (const auto& key : PLAIN) EXPECT_EQ(page.variable(key)->get(), "0") << key << value;
        for (const auto& key : INVERTED) EXPECT_EQ(page.variable(key)->get(), "1") << key << value;
    }
    for (const auto& key : PLAIN) db().set_meta(key, "1");
    for (const auto& key : INVERTED) db().set_meta(key, "1");
    ProductFormPage& on = open_page();
    for (const auto& key : PLAIN) EXPECT_EQ(on.variable(key)->get(), "1") << key;
    for (const auto& key : INVERTED) EXPECT_EQ(on.variable(key)->get(), "0") << key;
}

TEST_F(ProductFormPageTest, EachToggleIsStoredAtOnceAndAFailedWriteIsPutBack) {
    ProductFormPage& page = open_page();
    ui::Switch* sup = switch_of(page, "hide_sup_btn");
    ASSERT_NE(sup, nullptr);
    // The switch starts on with nothing stored, so the first toggle turns it off and stores "1"
    // for hidden; the second stores "0".
    sup->toggle();
    EXPECT_EQ(meta("hide_sup_btn"), "1");
    sup->toggle();
    EXPECT_EQ(meta("hide_sup_btn"), "0");
    switch_of(page, "pf_box")->toggle();
    EXPECT_EQ(meta("pf_box"), "1");

    // The database refuses the next write of the expiry switch.
    db().conn().exec(
        "CREATE TRIGGER no_expiry BEFORE INSERT ON meta WHEN NEW.key = 'pf_expiry' "
        "BEGIN SELECT RAISE(ABORT, 'disk dolub'); END");
    ui::Switch* expiry = switch_of(page, "pf_expiry");
    // The trigger aborts the insert, so the toggle has to undo itself: switch and variable return
    // to off, no row is left behind, and one error dialog is shown.
    expiry->toggle();
    loop::settle();
    EXPECT_FALSE(expiry->get());
    EXPECT_EQ(page.variable("pf_expiry")->get(), "0");
    EXPECT_TRUE(meta("pf_expiry").is_null());
    ASSERT_EQ(dialogs->messages.size(), 1u);
    // Finding the text at position 0 makes this a prefix check; what follows the line break is
    // left open.
    EXPECT_EQ(dialogs->messages[0].rfind("error|Məhsul forması|Dəyişiklik yadda saxlanmadı:\n", 0),
              0u)
        << dialogs->messages[0];

    // Leaving the page without saving keeps what the toggles stored.
    ProductFormPage& again = open_page();
    EXPECT_EQ(again.variable("pf_box")->get(), "1");
}

TEST_F(ProductFormPageTest, ThePercentColumnsWaitForTheSaveAndTheGoodsTablesSeeThemAtOnce) {
    ProductFormPage& page = open_page();
    PctLabels& pct = window->pct_labels();
    // The pair is the margin flag, then the markup flag. Reading it before the save also makes the
    // tables hold the old values, so the later checks show that a save replaces them without
    // waiting.
    EXPECT_EQ(pct._pct_flags(), (std::pair<bool, bool>{false, true}));
    screen->_set_save();  // nothing changed: nothing written
    EXPECT_TRUE(meta("show_markup").is_null());
    EXPECT_TRUE(meta("recv_show_margin").is_null());

    page.variable("recv_show_margin")->set("1");
    page.variable("show_markup")->set("0");
    EXPECT_TRUE(meta("recv_show_margin").is_null());  // not before the save
    screen->_set_save();
    EXPECT_EQ(meta("recv_show_margin"), "1");
    EXPECT_EQ(meta("show_markup"), "0");
    // Within the five seconds the tables keep the switches, they see the new ones.
    EXPECT_EQ(pct._pct_flags(), (std::pair<bool, bool>{true, false}));
    // With the margin on and the markup off, the column heading names the margin alone.
    EXPECT_EQ(pct._pct_head(), "Marja");

    // Put back within the same seconds: the change is seen and written again.
    page.variable("recv_show_margin")->set("0");
    page.variable("show_markup")->set("1");
    // The page must compare with what was last saved, not with what it read on opening. Margin 0
    // and markup 1 are the opening values, so the older comparison would find no change and leave
    // 1 and 0 stored.
    screen->_set_save();
    EXPECT_EQ(meta("recv_show_margin"), "0");
    EXPECT_EQ(meta("show_markup"), "1");
    EXPECT_EQ(pct._pct_flags(), (std::pair<bool, bool>{false, true}));
}

class AptekWindowTest : public FormPageFixture<MainWindow> {
  protected:
    AptekWindowTest() : FormPageFixture("aptek") {}
};

TEST_F(AptekWindowTest, OutsideTheMarketModeTheFieldsCardHoldsOnlyTheExtraBarcodes) {
    ProductFormPage& page = open_page();
    // A switch the page leaves out has no variable, so null here means it was not built.
    EXPECT_NE(page.variable("pf_alt_barcodes"), nullptr);
    EXPECT_EQ(page.variable("pf_expiry"), nullptr);
    EXPECT_EQ(page.variable("pf_box"), nullptr);
}

// Changes one flag on a copy of the retail edition, so a difference in the test comes from the
// scales alone.
Edition without_scales() {
    Edition edition = retail_edition();
    edition.HAS_SCALE = false;
    return edition;
}

// Fixes the edition and leaves the mode as the single constructor argument, which is what the
// fixture passes on.
class NoScaleWindow : public MainWindow {
  public:
    explicit NoScaleWindow(const std::string& mode) : MainWindow(mode, without_scales()) {}
};
using NoScaleTest = FormPageFixture<NoScaleWindow>;

TEST_F(NoScaleTest, WithoutScalesTheButtonsCardHoldsOnlyTheSupplierGoodsSwitch) {
    // "0" means the scale button is not hidden, yet _scale_btn_on must still answer false below:
    // the edition outweighs the stored key.
    db().set_meta("hide_scale_btn", "0");
    ProductFormPage& page = open_page();
    EXPECT_EQ(page.variable("hide_scale_btn"), nullptr);
    EXPECT_NE(page.variable("hide_sup_btn"), nullptr);
    EXPECT_FALSE(_scale_btn_on(*window));
}

}  // namespace
}  // namespace varokan::app
