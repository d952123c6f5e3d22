// The list-table kit as the main window hosts it: a screen's context reaches it, its
// layouts are kept under the edition's mode, the window's view names an export, and an
// edition window restyles every fast table after it is built.
#include <gtest/gtest.h>

#include <typeinfo>

#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/main_window.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/app/message_box_watch.h"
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

TEST_F(TableWindow, ExportIsNamedForTheWindowsViewAndAsksThroughTheKitsDialogs) {
    TableKit& kit = window->tables();
    EXPECT_EQ(typeid(kit.dialogs()), typeid(TableDialogs));  // Tk's own
    auto& fake = varokan::testing::install_fake_table_dialogs(kit);
    auto [frame, tree] = kit._fast_table(window.get(), columns());
    TableKit::_tree_fill(*tree, {{"r1", Record::array({1, "Çay"}), {}}});
    window->current_view = "customers";
    kit._tree_excel(*tree);
    ASSERT_EQ(fake.dialogs.size(), 1u);
    EXPECT_EQ(fake.dialogs[0].initialfile.rfind("Varokan_musteriler_", 0), 0u);
    EXPECT_EQ(fake.dialogs[0].parent, static_cast<ui::Widget*>(window.get()));
    EXPECT_TRUE(fake.boxes.empty()) << "cancelled: nothing shown";
    kit.set_dialogs(nullptr);
    EXPECT_EQ(typeid(kit.dialogs()), typeid(TableDialogs));
}

// The kit's own boxes are the window's dialogs' boxes, over the table's parent: a script
// answers them, and no system box stands over the window.
TEST_F(TableWindow, TheKitsBoxesAreAskedThroughTheWindowsDialogs) {
    varokan::testing::FakeDialogs& dialogs = varokan::testing::install_fake_dialogs(*window);
    auto watch = varokan::testing::MessageBoxWatch::start({}, {"ok"});
    TableKit& kit = window->tables();
    ASSERT_EQ(typeid(kit.dialogs()), typeid(TableDialogs));
    auto [frame, tree] = kit._fast_table(window.get(), columns());
    kit._tree_excel(*tree);  // nothing to export
    auto* dialog = window->make<ui::Frame>(Record::object());
    kit.dialogs()._table_box(dialog, true, "Xəta", "Saxlamaq alınmadı");
    loop::wait(600);  // a system box would be up and answered by now
    EXPECT_EQ(watch->stop(), 0u);
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"info|Excel|Cədvəl boşdur.",
                                                          "error|Xəta|Saxlamaq alınmadı"}));
}

}  // namespace
}  // namespace varokan::app
