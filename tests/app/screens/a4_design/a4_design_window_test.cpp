// The A4 style designer on the real window: the controls from the stored style, every change
// stored whole and byte for byte, a stored value no segment has kept until a segment is
// clicked, "Standart", the preview without a sale and with the newest one, and Escape.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/screens/a4_design/a4_design_window.h"
#include "tests/app/fake_platform.h"
#include "tests/app/screens/documents/documents_fixture.h"
#include "ui/option_menu.h"
#include "ui/segmented_button.h"
#include "ui/switch.h"
#include "ui/tcl.h"
#include "ui/window_exists.h"

namespace varokan::app::documents_test {
namespace {

constexpr const char* DEFAULT_TEXT =
    R"({"size": 13, "family": "Arial", "bold": false, "dark": true, "bc": true, "disc": true, "signs": true, "title": 18})";

class A4DesignTest : public DocumentsTest {
  protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        os = platform::system_platform();
        os.browser = &browser;
        window->set_os(os);
    }
    void TearDown() override {
        window->set_os(platform::system_platform());
        DocumentsTest::TearDown();
    }
    std::string stored() { return text_of(store().get_meta("a4_style", "")); }
    int items(A4DesignWindow& d) {
        return static_cast<int>(ui::split_list(ui::Tk::get().call({d.canvas->path(), "find", "all"})).size());
    }

    varokan::testing::FakeBrowser browser;
    platform::Platform os;
};

TEST_F(A4DesignTest, EveryChangeStoresTheWholeStyle) {
    auto d = A4DesignWindow::open(*window);
    loop::settle();
    loop::screenshot("a4_designer", d->win->path());
    EXPECT_EQ(d->family->get(), "Arial");
    EXPECT_EQ(d->size->get(), "13");
    EXPECT_EQ(d->title->get(), "18");
    EXPECT_FALSE(d->switches.at("bold")->get());
    for (const char* key : {"dark", "bc", "disc", "signs"}) EXPECT_TRUE(d->switches.at(key)->get()) << key;
    const int drawn = items(*d);
    EXPECT_GT(drawn, 40);
    // A switch flipped off and on: two writes, the first value stored, the whole record.
    d->switches.at("bc")->toggle();
    EXPECT_EQ(stored(), R"({"size": 13, "family": "Arial", "bold": false, "dark": true, "bc": false, "disc": true, "signs": true, "title": 18})");
    EXPECT_LT(items(*d), drawn);  // the barcode column is gone from the miniature
    d->switches.at("bc")->toggle();
    EXPECT_EQ(stored(), DEFAULT_TEXT);
    EXPECT_EQ(items(*d), drawn);
    d->save(Record{{"family", "Times New Roman"}});
    EXPECT_NE(stored().find(R"("family": "Times New Roman")"), std::string::npos);
    d->close();
    EXPECT_FALSE(ui::window_exists(d->win ? d->win->path() : ""));
}

TEST_F(A4DesignTest, AStoredValueNoSegmentHasAndOtherKeys) {
    store().set_meta("a4_style", R"({"size": 15, "family": "Şrift X", "extra": 1})");
    auto d = A4DesignWindow::open(*window);
    loop::settle();
    EXPECT_EQ(d->size->get(), "15");  // no segment is 15: the value stays until one is clicked
    EXPECT_EQ(d->family->get(), "Şrift X");
    d->switches.at("dark")->toggle();
    EXPECT_EQ(stored(), R"({"size": 15, "family": "Şrift X", "bold": false, "dark": false, "bc": true, "disc": true, "signs": true, "title": 18})");
    // "Standart": the defaults at once, in a new window.
    d->reset();
    loop::settle();
    EXPECT_EQ(stored(), "");
    EXPECT_FALSE(d->win);
    d->close();
}

TEST_F(A4DesignTest, ThePreviewNeedsASaleAndOpensTheNewestWithoutPrinting) {
    auto d = A4DesignWindow::open(*window);
    loop::settle();
    d->preview();
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_EQ(dialogs->messages.back(), "info|A4|Önbaxış üçün ən azı bir satış olmalıdır.");
    EXPECT_TRUE(browser.pages.empty());
    sale("a1b2c3d4e5f6");
    d->preview();
    ASSERT_EQ(browser.pages.size(), 1u);
    std::ifstream in(browser.pages[0]);
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(page.find("SATIŞ QAİMƏSİ"), std::string::npos);
    EXPECT_NE(page.find("Süd Atena 1L"), std::string::npos);
    EXPECT_EQ(page.find("window.print"), std::string::npos);
    // Escape right after a change keeps the change.
    d->switches.at("signs")->toggle();
    const std::string path = d->win->path();
    loop::give_focus(path);
    ui::Tk::get().call({"event", "generate", path, "<KeyPress>", "-keysym", "Escape"});
    loop::settle();
    EXPECT_FALSE(d->win);
    EXPECT_NE(stored().find(R"("signs": false)"), std::string::npos);
}

}  // namespace
}  // namespace varokan::app::documents_test
