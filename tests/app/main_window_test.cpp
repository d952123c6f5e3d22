#include <gtest/gtest.h>

#include "app/main_window.h"
#include "ui/tcl.h"

namespace varokan::app {
namespace {

class AppWindow : public ::testing::Test {
   protected:
    void TearDown() override {
        window.reset();
        ui::Tk::shutdown();
    }
    std::unique_ptr<MainWindow> window;
};

// An edition that changes only an edition value, as the restaurant window does.
class OtherEdition : public MainWindow {
   public:
    using MainWindow::MainWindow;
    std::string RECV_TITLE() const override { return "Qəbul"; }
};

TEST_F(AppWindow, FreshWindowStartsAtTheStateDefaults) {
    window = std::make_unique<MainWindow>();
    EXPECT_EQ(window->mode(), "market");
    EXPECT_EQ(window->state.whm_dir, "out");
    EXPECT_EQ(window->state.recv_loc_last, "Anbar");
    EXPECT_EQ(window->state.sd_loc_last, "Mağaza");
    EXPECT_FALSE(window->state.cart_codes);
    EXPECT_TRUE(window->state.cart_gift.is_null());
    EXPECT_FALSE(window->state.pal.has_value());
    EXPECT_FALSE(window->state.wh_cache.has_value());
    EXPECT_EQ(window->DEFAULT_THEME(), "dark");
    EXPECT_TRUE(window->LOGIN_STYLE().is_null());
    EXPECT_TRUE(window->HAS_SCALE());
    EXPECT_EQ(window->RECV_TITLE(), "Mal qəbulu");
}

TEST_F(AppWindow, HooksLeaveLinesAndItemsAsTheyWere) {
    window = std::make_unique<MainWindow>();
    Record line{{"pid", "p1"}, {"qty", 2}}, item{{"name", "Çay"}};
    const Record line0 = line, item0 = item;
    window->_recv_line_extra(line, item);
    window->_recv_item_extra(line, item);
    EXPECT_EQ(line, line0);
    EXPECT_EQ(item, item0);
    EXPECT_EQ(window->_recv_sig_extra(line), Record::array());
    EXPECT_EQ(window->_label_old_price(Record{{"price", 5}}), "");
    EXPECT_NO_THROW(window->_recv_flash("✓ Qəbul edildi", "#16a34a"));
}

TEST_F(AppWindow, AnEditionValueIsReadThroughTheWindow) {
    window = std::make_unique<OtherEdition>("restoran");
    const MainWindow& base = *window;
    EXPECT_EQ(base.RECV_TITLE(), "Qəbul");
    EXPECT_EQ(base.mode(), "restoran");
}

}  // namespace
}  // namespace varokan::app
