// The list-table kit on a bare root window with a fake look and host: one list table on a
// page, a temporary data folder, a clock the test moves by hand, and recorded message
// boxes, save dialogs, menu popups, bells and cell cursor requests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "platform/screen_capture.h"
#include "store/editions.h"
#include "tests/app/event_loop.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/fake_look.h"
#include "tests/app/fake_table_dialogs.h"
#include "tests/store/store_fixture.h"
#include "ui/frame.h"
#include "ui/tcl.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app::kit_testing {

// The kit's host: a clock the test moves by hand and counted bells.
class FakeTableHost : public TableHost {
  public:
    std::string table_mode() const override { return mode; }
    std::string table_view() const override { return view; }
    double table_clock() const override { return now; }
    void table_bell() override { ++bells; }
    app::Dialogs& dialogs() override { return boxes; }

    std::string mode = "market";
    std::string view = "dashboard";
    double now = 1000.0;
    int bells = 0;
    varokan::testing::FakeDialogs boxes;  // the kit's own boxes, when its dialogs are Tk's
};

class TableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        set_data_dir(dir.path().string());
        apply_design("");
        ui::set_appearance_mode("light");
        window = std::make_unique<ui::RootWindow>();
        window->geometry("900x600+0+0");
        kit = std::make_unique<TableKit>(*window, look, host);
        kit->_recv_cur_place = [this] { ++cur_placed; };
        fake = &varokan::testing::install_fake_table_dialogs(*kit);
        page = window->make<ui::Frame>(Record{{"fg_color", look._bg()}, {"corner_radius", 0}});
        page->pack(Record{{"fill", "both"}, {"expand", true}});
        settle();
        loop::give_focus(window->path());
    }
    void TearDown() override {
        EXPECT_EQ(ui::Tk::get().errors_reported(), 0);
        kit.reset();
        window.reset();
        ui::Tk::shutdown();
        ui::set_appearance_mode("light");
    }

    static ColumnDefs goods_columns() {
        return {{"n", "№", 50, "w", false},
                {"ad", "Məhsul", 220, "w", true},
                {"kat", "Kateqoriya", 150, "w", false},
                {"say", "Say", 80, "e", false},
                {"qiy", "Qiymət", 100, "e", false}};
    }
    // A table packed to fill the page.
    ListTable* table(const ColumnDefs& cols = goods_columns(), const std::string& mode = "browse") {
        auto [frame, tree] = kit->_fast_table(page, cols, mode);
        frame->pack(Record{{"fill", "both"}, {"expand", true}, {"padx", 10}, {"pady", 10}});
        settle();
        return tree;
    }
    static std::vector<TableRow> goods(int n) {
        static const char* names[] = {"Coca-Cola 1L", "Şokolad Alpen", "Çörək",
                                      "Ayran 0.5",    "Süd 3.2%",      "Kolbasa",
                                      "Pendir Ağ",    "Su Sirab 1.5L"};
        std::vector<TableRow> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back({"p" + std::to_string(i),
                            Record::array({i + 1, names[i % 8], i % 3 ? "Qida" : "İçkilər",
                                           (i * 7) % 40, std::to_string(1 + i % 9) + ".50"}),
                            {}});
        return rows;
    }

    void settle() { loop::settle(); }
    void wait(int ms) { loop::run_for(ms); }
    std::string tk(const ui::Words& words) { return ui::Tk::get().call(words); }
    int tk_int(const ui::Words& words) { return std::atoi(tk(words).c_str()); }
    Texts list(const ui::Words& words) { return ui::split_list(tk(words)); }

    // The path is a copy: the key may end the widget that held it.
    void key(const std::string path, const std::string& keysym, int state = 0) {
        loop::give_focus(path);
        tk({"event", "generate", path, "<KeyPress>", "-keysym", keysym, "-state", state});
        settle();
    }
    void mouse(const std::string& path, const std::string& event, int x, int y, int state = 0) {
        tk({"event", "generate", path, event, "-x", x, "-y", y, "-state", state});
        settle();
    }
    // A press, a drag to x2 and a release in the heading row.
    void drag_heading(ListTable* t, int x1, int x2) {
        mouse(t->path(), "<ButtonPress-1>", x1, 10);
        mouse(t->path(), "<Motion>", (x1 + x2) / 2, 10, 256);
        mouse(t->path(), "<Motion>", x2, 10, 256);
        mouse(t->path(), "<ButtonRelease-1>", x2, 10, 256);
    }
    // The middle of a row's cell in a column.
    std::pair<int, int> cell_mid(ListTable* t, const std::string& iid, const std::string& col) {
        const Texts b = list({t->path(), "bbox", iid, col});
        EXPECT_EQ(b.size(), 4u);
        if (b.size() != 4) return {0, 0};
        return {std::stoi(b[0]) + std::stoi(b[2]) / 2, std::stoi(b[1]) + std::stoi(b[3]) / 2};
    }
    std::string shot(const std::string& name, bool whole_screen = false) {
        return loop::screenshot(name, whole_screen ? "" : ".");
    }

    varokan::testing::TempDir dir;
    varokan::testing::FakeLook look;
    FakeTableHost host;
    std::unique_ptr<ui::RootWindow> window;
    std::unique_ptr<TableKit> kit;
    varokan::testing::FakeTableDialogs* fake = nullptr;  // owned by the kit
    int cur_placed = 0;
    ui::Frame* page = nullptr;
};

}  // namespace varokan::app::kit_testing
