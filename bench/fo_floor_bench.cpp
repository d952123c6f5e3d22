// The front office's tile refresh on a hall of 60 tables (40 with an open bill, 200 open
// lines in all) in the real restaurant window, beside its floor measured in the same run:
// the same number of plain Tk frames and labels created, laid out and destroyed, and the
// store's `rs_floor` call by itself. Ends with the refresh's time against that floor.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/virtual_display.h"
#include "restaurant/front_office/floor_screen.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_session.h"
#include "restaurant/zidezizadev.h"
#include "store/editions.h"
#include "store/installation.h"
#include "ui/fonts.h"

namespace fs = std::filesystem;
using namespace varokan;
using namespace varokan::restaurant;

namespace {

constexpr int TABLES = 60;
constexpr int OPEN_BILLS = 40;
constexpr int OPEN_LINES = 200;
constexpr const char* PIN = "4812";

struct Floor {
    fs::path dir;
    std::unique_ptr<ZidezizaDev> window;
    std::string hall;

    Floor() {
        dir = fs::temp_directory_path() / ("varokan_fo_floor_bench_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        set_data_dir(dir.string());
        store_module_init(new_installation());
        window = std::make_unique<ZidezizaDev>();
        window->geometry("1280x800+0+0");
        window->store = window->open_local_store("restoran");
        window->settings = window->store->get_settings();
        auto& rs = dynamic_cast<RestoranStore&>(*window->store);
        rs.conn().transaction([&] { fill(rs.conn()); });
        fo::FrontOffice& fo = window->front_office();
        fo._fo_enter();
        fo._fo_staff = rs.rs_staff_login(PIN);
        fo._fo_floor();
        ui::Tk::get().update();
    }
    ~Floor() {
        window.reset();
        ui::Tk::shutdown();
        fs::remove_all(dir);
    }

    void fill(Database& db) {
        const auto [salt, hash] = _pin_hash(PIN);
        const std::string waiter = uid();
        db.run("INSERT INTO rs_staff (id, name, role, pin_salt, pin_hash, active) "
               "VALUES (?, 'Aysel', 'waiter', ?, ?, 1)",
               {waiter, salt, hash});
        hall = uid();
        db.run("INSERT INTO rs_halls (id, name, sort) VALUES (?, 'Əsas zal', 0)", {hall});
        for (int t = 0; t < TABLES; ++t) {
            const std::string table = uid();
            db.run("INSERT INTO rs_tables (id, hall_id, name, sort) VALUES (?, ?, ?, ?)",
                   {table, hall, "Masa " + std::to_string(t + 1), t});
            if (t >= OPEN_BILLS) continue;
            const std::string bill = uid();
            db.run("INSERT INTO rs_orders (id, number, table_id, table_name, hall_name, "
                   "waiter_id, waiter_name, status, opened_at) "
                   "VALUES (?, ?, ?, 'Masa', 'Əsas zal', ?, 'Aysel', 'open', ?)",
                   {bill, t + 1, table, waiter, "2025-03-01T12:00:00"});
            for (int l = 0; l < OPEN_LINES / OPEN_BILLS; ++l)
                db.run("INSERT INTO rs_order_items (order_id, name, price, qty, sent, uid) "
                       "VALUES (?, 'Plov', ?, 1, ?, ?)",
                       {bill, 2.5 + l, l % 2, uid()});
        }
    }

    fo::FloorScreen& screen() { return window->front_office().floor_screen(); }
    // The frames and labels one drawing makes, counted from the tile area.
    std::pair<int, int> widget_counts() {
        int frames = 0, labels = 0;
        for (const auto& tile : screen().tiles()->children()) {
            ++frames;
            labels += static_cast<int>(tile->children().size());
        }
        return {frames, labels};
    }
};

Floor* g_floor = nullptr;

void BM_TileRefresh(benchmark::State& state) {
    for (auto _ : state) {
        g_floor->screen()._fo_draw_tiles();
        ui::Tk::get().update_idletasks();
    }
    const auto [frames, labels] = g_floor->widget_counts();
    state.counters["frames"] = frames;
    state.counters["labels"] = labels;
}

// Plain Tk frames and labels as many as one drawing makes, gridded in the same columns,
// shown and destroyed.
void BM_PlainTkTiles(benchmark::State& state) {
    const auto [frames, labels] = g_floor->widget_counts();
    const int per_tile = (labels + frames - 1) / frames;
    const std::string font = ui::plain_font(12, false, 1.0);
    for (auto _ : state) {
        auto* page = g_floor->window->make<ui::TkWidget>("frame");
        page->place(Record{{"x", 0}, {"y", 0}, {"relwidth", 1.0}, {"relheight", 1.0}});
        for (int c = 0; c < 6; ++c)
            page->columnconfigure(c, Record{{"weight", 1}, {"uniform", "tile"}});
        int made = 0;
        for (int i = 0; i < frames; ++i) {
            auto* tile = page->make<ui::TkWidget>(
                "frame", ui::Words{"-background", "#C8743A", "-height", 128});
            tile->grid(Record{{"row", i / 6}, {"column", i % 6}, {"padx", 7}, {"pady", 7},
                              {"sticky", "ew"}});
            for (int l = 0; l < per_tile && made < labels; ++l, ++made)
                tile->make<ui::TkWidget>("label",
                                         ui::Words{"-text", "Masa " + std::to_string(i), "-font", font})
                    ->grid(Record{{"row", l}, {"column", 0}, {"sticky", "w"}});
        }
        ui::Tk::get().update_idletasks();
        page->destroy();
    }
}

void BM_RsFloor(benchmark::State& state) {
    auto& rs = dynamic_cast<RestoranInterface&>(*g_floor->window->store);
    for (auto _ : state) {
        Records rows = rs.rs_floor(g_floor->hall);
        benchmark::DoNotOptimize(rows);
    }
}

// Remembers the mean real time of each benchmark to print the comparison at the end.
class FloorReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                ms_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double ms(const std::string& name) const {
        auto it = ms_.find(name);
        return it == ms_.end() ? 0 : it->second;
    }

  private:
    std::map<std::string, double> ms_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    platform::VirtualDisplay xvfb;
    if (!std::getenv("DISPLAY") && !xvfb.start()) {
        std::fprintf(stderr, "Xvfb could not be started\n");
        return 1;
    }
    g_floor = new Floor();
    benchmark::RegisterBenchmark("tile_refresh_60", BM_TileRefresh)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("plain_tk_tiles_60", BM_PlainTkTiles)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("rs_floor_60", BM_RsFloor)->Unit(benchmark::kMillisecond);
    FloorReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double refresh = reporter.ms("tile_refresh_60");
    const double floor = reporter.ms("plain_tk_tiles_60") + reporter.ms("rs_floor_60");
    if (refresh > 0 && floor > 0)
        std::printf("tile refresh %.2f ms; floor (plain Tk %.2f ms + rs_floor %.2f ms) %.2f ms: "
                    "refresh/floor = %.2fx\n",
                    refresh, reporter.ms("plain_tk_tiles_60"), reporter.ms("rs_floor_60"), floor,
                    refresh / floor);
    delete g_floor;
    benchmark::Shutdown();
    return 0;
}
