// The customers screen's "🎂  Ad günləri" button opens the birthdays panel over the window.
#include "app/screens/messaging/birthdays_panel.h"
#include "tests/app/screens/customers/customers_fixture.h"

namespace varokan::app::customers_test {
namespace {

TEST_F(CustomersTest, TheBirthdaysButtonOpensThePanel) {
    customer("c1", "Aysel Məmmədova", {{"birthday", "05-10"}});
    open_customers();
    ASSERT_TRUE(screen());
    ui::Button* bday = button(window.get(), "🎂  Ad günləri");
    ASSERT_NE(bday, nullptr);
    EXPECT_EQ(text_of(bday->cget("fg_color")), "#25D366");
    bday->invoke();
    loop::settle();
    auto panel = BirthdaysPanel::last.lock();
    ASSERT_TRUE(panel);
    EXPECT_EQ(ui::Tk::get().call({"wm", "title", panel->win->path()}), "Ad günləri");
    panel->close();
}

}  // namespace
}  // namespace varokan::app::customers_test
