// The program keeps its lock on its database through every screen of both editions. A
// screen that reads the live file beside the window's connection (the sales history's
// search, the restaurant's recipe costs, a reader of the file) must not drop the process's
// locks on it: another program that opens and closes the file would then delete the
// write-ahead log, and what the program saves afterwards is lost when it is killed. The
// window runs in a process of its own, walks every screen, and is killed right after a
// save that follows another program's open and close; the save must be there afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/module_setup.h"
#include "app/screens/history/history_screen.h"
#include "app/list_tables/table_tree.h"
#include "restaurant/background/recipe_cost_job.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/zidezizadev.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/db_files.h"
#include "store/editions.h"
#include "store/sale_writer.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/net/outage_processes.h"
#include "tests/store/file_locks.h"
#include "tests/store/store_fixture.h"
#include "ui/tcl.h"
#include "ui/variable.h"
#include "app/look/colors.h"

namespace varokan::app {
namespace {

constexpr const char* WALK_DIR = "VAROKAN_WALK_DIR";
constexpr const char* WALK_MODE = "VAROKAN_WALK_MODE";
constexpr const char* WALKED_NAME = "Gəzintidən sonra saxlanan mal";

// The window of the edition `mode`; the walk puts fake dialogs in place, which keep the
// warnings of screens the administrator may not open instead of showing them.
std::unique_ptr<MainWindow> walk_window(const std::string& mode) {
    if (mode == "restoran") return std::make_unique<varokan::restaurant::ZidezizaDev>();
    return std::make_unique<MainWindow>(mode);
}

bool run_until_done(const std::function<bool()>& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < end) {
        ui::Tk::get().update();
        loop::wait(10);
    }
    return done();
}

// One sale of today, so that a search that finds nothing shows a change on the list.
void one_sale(DataStore& store) {
    const Record sale{{"id", "walk00000001"}, {"created_at", iso_seconds(now())}, {"total", 0.7},
                      {"payment_method", "Nəğd"}, {"cashier", "Aysel Quliyeva"},
                      {"cashier_username", "admin1"}, {"status", "completed"}, {"terminal", "Kassa 1"},
                      {"items", Record::array({{{"name", "Çörək"}, {"price", 0.7}, {"quantity", 1}}})}};
    store.conn().transaction([&] { write_sale(store.conn(), sale); });
}

// The history's search reads the file on a worker's connection: searched for a name that
// no sale holds, its list empties once the worker's answer landed.
bool search_history(HistoryScreen& s) {
    if (!s.hist_tree || s.hist_tree->items().empty()) return false;  // the sale is not listed
    s.hist_search_var->set("heç bir satışda olmayan ad");
    s._refresh_history();
    return run_until_done([&] { return s.hist_tree && s.hist_tree->items().empty(); }, 10000);
}

// What the walk went through: the screens built, and the background reads brought to their end.
struct Walked {
    int screens = 0;
    bool searched = false;
    bool costed = false;
};

// Every screen of the window's edition, the way a user opens one after the other, with the
// work each starts in the background brought to its end.
Walked walk_every_screen(MainWindow& window) {
    Walked walked;
    for (const ScreenRoute& route : window.edition().VIEW_ROUTES) {
        const Screen* before = window.current_screen();
        window._navigate(route.view);
        loop::settle();
        if (window.current_screen() && window.current_screen() != before) ++walked.screens;
        if (auto* history = dynamic_cast<HistoryScreen*>(window.current_screen()))
            walked.searched = search_history(*history) || walked.searched;
    }
    if (auto* rs = dynamic_cast<varokan::restaurant::ZidezizaDev*>(&window)) {
        rs->recipe_costs().recalculate([&] { walked.costed = true; });
        run_until_done([&] { return walked.costed; }, 10000);
    }
    loop::settle();
    return walked;
}

// The program: its window walks every screen, says "ready" with whether it still holds a
// lock on its file, saves a product when told and waits to be killed.
TEST(ScreensWalkProgram, Run) {
    const auto pipes = testing::ChildPipes::enter(WALK_DIR);
    if (!pipes) GTEST_SKIP() << "runs only as the program of the screens walk";
    const std::string mode = std::getenv(WALK_MODE);
    module_setup();
    apply_design("");
    std::unique_ptr<MainWindow> window = walk_window(mode);
    testing::install_fake_dialogs(*window);
    window->geometry("1366x768+0+0");
    window->replace_store(window->open_local_store(mode));
    window->settings = window->shop_store()->get_settings();
    auto& store = dynamic_cast<DataStore&>(*window->shop_store());
    one_sale(store);
    window->set_signed_in_user(Record{{"username", "admin1"}, {"role", "Admin"}, {"full_name", "Aysel Quliyeva"}});
    window->_build_layout();
    loop::settle();
    const std::string path = db_main_path(mode);
    const bool before = testing::process_locks_file(path);
    const Walked walked = walk_every_screen(*window);
    const bool after = testing::process_locks_file(path);
    pipes->write_line("ready " + std::to_string(before) + " " + std::to_string(after) + " " +
                      std::to_string(walked.screens) + " of " +
                      std::to_string(window->edition().VIEW_ROUTES.size()) +
                      (walked.searched ? " searched" : "") + (walked.costed ? " costed" : ""));
    if (pipes->read_line() != "save") _exit(1);
    window->shop_store()->add_product(testing::product(WALKED_NAME, 2.5));
    pipes->write_line("saved");
    for (;;) ::pause();
}

class ScreensWalk : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreensWalk, ASaveAfterEveryScreenSurvivesAKillOnceAnotherProgramClosedTheFile) {
    const std::string mode = GetParam();
    testing::init_store_module(true);
    varokan::restaurant::register_restoran_store();
    testing::TempDir dir;
    set_data_dir(dir.path().string());
    const std::string path = db_main_path(mode);
    const char* display = std::getenv("DISPLAY");
    testing::ChildProcess program;
    ASSERT_TRUE(program.start("ScreensWalkProgram.Run", {{WALK_DIR, dir.path().string()},
                                                         {WALK_MODE, mode},
                                                         {"VAROKAN_TEST_DISPLAY", display ? display : ""}}));
    const std::optional<std::string> ready = program.read_line(std::chrono::seconds(240));
    ASSERT_TRUE(ready && ready->starts_with("ready ")) << (ready ? *ready : "the program did not get ready");
    EXPECT_TRUE(ready->starts_with("ready 1 1 ")) << *ready << ": the program's lock on its file before and after the walk";
    {
        // Another program opens the file and closes it again.
        auto other = db_connect(path);
        other->scalar("SELECT COUNT(*) FROM sqlite_master");
    }
    program.write_line("save");
    ASSERT_EQ(program.read_line(), std::optional<std::string>("saved"));
    program.kill();
    auto store = open_store(mode, path);
    EXPECT_EQ(store->conn().scalar("SELECT COUNT(*) FROM products WHERE name = ?", {WALKED_NAME}), 1)
        << "the save was lost";
    store->close();
}

INSTANTIATE_TEST_SUITE_P(Editions, ScreensWalk, ::testing::Values("market", "restoran"));

}  // namespace
}  // namespace varokan::app
