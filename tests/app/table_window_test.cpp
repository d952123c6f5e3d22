// The list-table kit as the main window hosts it: a screen's context reaches it, its
// layouts are kept under the edition's mode, the window's view names an export, and an
// edition window restyles every fast table after it is built.
#include <gtest/gtest.h>

#include "app/colors.h"
#include "app/main_window.h"
#include "app/table_tree.h"
#include "tests/app/event_loop.h"
#include "tests/app/window_fixture.h"
#include "ui/frame.h"

namespace varokan::app {
namespace {

// An edition window with a row look of its own, as the restaurant window has.
class OwnRowsWindow : public MainWindow {
  public:
    using MainWindow::MainWindow;
    void _fast_table_look(ui::Widget* frame, ListTable& tree) override {
        looked.push_back(frame);
        tree.call("tag", {"configure", "odd", "-background", "#efe6d8"});
        tree.call("tag", {"configure", "amber", "-foreground", "#b7791f"});
    }
    std::vector<ui::Widget*> looked;
};

class TableWindow : public varokan::testing::WindowFixture<OwnRowsWindow> {
  protected:
    TableWindow() : WindowFixture("restoran") {}
    static ColumnDefs columns() { return {{"n", "№", 50}, {"ad", "Ad", 200, "w", true}}; }
};

TEST_F(TableWindow, ScreensReachTheKitThroughTheirContext) {
    AppContext& ctx = *window;
    TableKit& kit = ctx.tables();
    EXPECT_EQ(&kit, &window->tables());
    EXPECT_EQ(&kit.root(), static_cast<ui::Widget*>(window.get()));
    EXPECT_EQ(kit.layouts()._col_key(columns()), "restoran:n,ad");
    window->current_view = "suppliers";
    EXPECT_EQ(kit.host().table_view(), "suppliers");
    EXPECT_EQ(kit.host().table_mode(), "restoran");
}

TEST_F(TableWindow, EditionLookIsAppliedAfterEveryBuild) {
    auto [frame, tree] = window->tables()._fast_table(window.get(), columns());
    frame->pack(Record{{"fill", "both"}, {"expand", true}});
    loop::settle();
    ASSERT_EQ(window->looked.size(), 1u);
    EXPECT_EQ(window->looked[0], frame);
    EXPECT_EQ(tree->call("tag", {"configure", "odd", "-background"}), "#efe6d8");
    EXPECT_EQ(tree->call("tag", {"configure", "amber", "-foreground"}), "#b7791f");
    EXPECT_EQ(tree->call("tag", {"configure", "red", "-foreground"}), COLOR_RED);
    window->tables()._fast_table(window.get(), columns());
    EXPECT_EQ(window->looked.size(), 2u);
}

}  // namespace
}  // namespace varokan::app
