// The restaurant window opens the same suppliers screen under its own look.
#include "app/list_tables/table_tree.h"
#include "app/screens/suppliers/suppliers_screen.h"
#include "tests/app/cut_texts.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/table_rows.h"
#include "tests/app/widget_walk.h"
#include "tests/restaurant/rs_window_fixture.h"

namespace varokan::restaurant {
namespace {

class RsSuppliersScreen : public RsWindowTest {};

TEST_F(RsSuppliersScreen, OpensTheSameScreenInTheRestaurantLook) {
    auto& popups = testing::install_fake_table_dialogs(window->tables());
    const Record made = window->shop_store()->add_supplier("Ət Evi MMC", "050 222 33 44", "Bakı", "");
    const std::string sid = text_of(made[0]);
    ASSERT_TRUE(window->shop_store()->add_supplier_payment(sid, 25).is_string());
    window->shop_store()->add_supplier("Tərəvəz Bazası");
    sign_in("Admin", "suppliers");
    auto* screen = dynamic_cast<app::SuppliersScreen*>(window->current_screen());
    ASSERT_NE(screen, nullptr);
    app::ListTable& t = *screen->sup_tree;
    EXPECT_EQ(t.items().size(), 2u);
    EXPECT_EQ(t.values(sid)[4], "-25.00 ₼");
    // Striped in the restaurant's raised colour, the same tasks as in the shop.
    EXPECT_EQ(t.call("tag", {"configure", "odd", "-background"}), window->_raise());
    EXPECT_EQ(testing::row_menu_labels(t, popups, sid),
              (std::vector<std::string>{"📄  Sənədlər", "💵  Ödəniş", "📋  Ödənişlər (düzəlt)", "👁  Üzləşmə aktı",
                                        "↩  Qaytar", "✏️  Düzəlt", "🗑  Sil"}));
    EXPECT_TRUE(testing::shows_text(window->content_parent(), "📥  Firmaları yüklə"));
    app::loop::wait(250);
    app::loop::screenshot("suppliers_screen_restoran", window->path());
}

// At the restaurant window's own size (1200×750) every text of the screen is shown whole:
// the subtitle beside the title and the hint beside the task keys.
TEST_F(RsSuppliersScreen, EveryTextIsShownWholeAtTheWindowsOwnSize) {
    window->shop_store()->add_supplier("Ət Evi MMC", "050 222 33 44", "Bakı", "");
    sign_in("Admin", "suppliers");
    ASSERT_NE(dynamic_cast<app::SuppliersScreen*>(window->current_screen()), nullptr);
    app::loop::wait(300);
    EXPECT_EQ(testing::cut_texts(window->content_parent()), std::vector<std::string>{});
    app::loop::screenshot("suppliers_screen_restoran_texts", window->path());
}

}  // namespace
}  // namespace varokan::restaurant
