// What the front-office benchmarks share: the real restaurant window on a temporary data
// folder (removed at the end) with one hall of 60 tables, 40 of them with an open bill and
// 200 open lines in all, staff with PIN codes, the floor shown; the plain Tk tiles that a
// drawing of the floor is measured against. The reporter that keeps each benchmark's mean
// time for the comparison printed at the end is in mean_reporter.h.
//
// The window needs a display: main starts a private virtual X server when DISPLAY is unset.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_restaurant_window.h"
#include "mean_reporter.h"
#include "restaurant/front_office/floor_screen.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/store/restoran_interface.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_session.h"
#include "restaurant/zidezizadev.h"
#include "store/editions.h"
#include "store/installation.h"
#include "ui/fonts.h"

namespace varokan::bench {

inline constexpr int FO_TABLES = 60;
inline constexpr int FO_OPEN_BILLS = 40;
inline constexpr int FO_OPEN_LINES = 200;

struct FoHall {
    std::filesystem::path dir;
    std::unique_ptr<restaurant::ZidezizaDev> window;
    std::string hall;
    std::string waiter;  // the staff member whose PIN is `pin`

    // `staff` active members; the last one made has `pin`, the others PINs of their own.
    // `tag` keeps the folders of two benchmarks apart.
    FoHall(const std::string& tag, const std::string& pin, int staff = 1) {
        BenchRestaurant opened = open_bench_restaurant(tag, "1280x800+0+0");
        dir = opened.dir;
        window = std::move(opened.window);
        rs().conn().transaction([&] {
            for (int i = 1; i < staff; ++i)
                add_staff("İşçi " + std::to_string(i), "9" + std::to_string(100 + i));
            waiter = add_staff("Aysel", pin);
            fill(rs().conn());
        });
        restaurant::fo::FrontOffice& fo = window->front_office();
        fo._fo_enter();
        fo._fo_staff = rs().rs_staff_login(pin);
        fo._fo_floor();
        ui::Tk::get().update();
    }
    ~FoHall() {
        window.reset();
        ui::Tk::shutdown();
        std::filesystem::remove_all(dir);
    }

    restaurant::RestoranStore& rs() {
        return dynamic_cast<restaurant::RestoranStore&>(*window->shop_store());
    }
    restaurant::fo::FrontOffice& fo() { return window->front_office(); }
    restaurant::fo::FloorScreen& floor() { return fo().floor_screen(); }

    // The frames and labels one drawing of the floor makes, counted from the tile area.
    std::pair<int, int> widget_counts() {
        int frames = 0, labels = 0;
        for (const auto& tile : floor().tiles()->children()) {
            ++frames;
            labels += static_cast<int>(tile->children().size());
        }
        return {frames, labels};
    }

  private:
    std::string add_staff(const std::string& name, const std::string& pin) {
        const auto [salt, hash] = restaurant::_pin_hash(pin);
        const std::string id = uid();
        rs().conn().run(
            "INSERT INTO rs_staff (id, name, role, pin_salt, pin_hash, active) "
            "VALUES (?, ?, 'waiter', ?, ?, 1)",
            {id, name, salt, hash});
        return id;
    }

    void fill(Database& db) {
        hall = uid();
        db.run("INSERT INTO rs_halls (id, name, sort) VALUES (?, 'Əsas zal', 0)", {hall});
        for (int t = 0; t < FO_TABLES; ++t) {
            const std::string table = uid();
            db.run("INSERT INTO rs_tables (id, hall_id, name, sort) VALUES (?, ?, ?, ?)",
                   {table, hall, "Masa " + std::to_string(t + 1), t});
            if (t >= FO_OPEN_BILLS) continue;
            const std::string bill = uid();
            db.run(
                "INSERT INTO rs_orders (id, number, table_id, table_name, hall_name, "
                "waiter_id, waiter_name, status, opened_at) "
                "VALUES (?, ?, ?, 'Masa', 'Əsas zal', ?, 'Aysel', 'open', ?)",
                {bill, t + 1, table, waiter, "2025-03-01T12:00:00"});
            for (int l = 0; l < FO_OPEN_LINES / FO_OPEN_BILLS; ++l)
                db.run(
                    "INSERT INTO rs_order_items (order_id, name, price, qty, sent, uid) "
                    "VALUES (?, 'Plov', ?, 1, ?, ?)",
                    {bill, 2.5 + l, l % 2, uid()});
        }
    }
};

// Plain Tk frames and labels, as many as one drawing of the floor makes, gridded in the
// floor's six columns over the whole window, laid out and destroyed.
inline void plain_tk_tiles(ui::Widget& window, int frames, int labels) {
    const int per_tile = (labels + frames - 1) / frames;
    const std::string font = ui::plain_font(12, false, 1.0);
    auto* page = window.make<ui::TkWidget>("frame");
    page->place(Record{{"x", 0}, {"y", 0}, {"relwidth", 1.0}, {"relheight", 1.0}});
    for (int c = 0; c < 6; ++c)
        page->columnconfigure(c, Record{{"weight", 1}, {"uniform", "tile"}});
    int made = 0;
    for (int i = 0; i < frames; ++i) {
        auto* tile =
            page->make<ui::TkWidget>("frame", ui::Words{"-background", "#C8743A", "-height", 128});
        tile->grid(
            Record{{"row", i / 6}, {"column", i % 6}, {"padx", 7}, {"pady", 7}, {"sticky", "ew"}});
        for (int l = 0; l < per_tile && made < labels; ++l, ++made)
            tile->make<ui::TkWidget>("label",
                                     ui::Words{"-text", "Masa " + std::to_string(i), "-font", font})
                ->grid(Record{{"row", l}, {"column", 0}, {"sticky", "w"}});
    }
    ui::Tk::get().update_idletasks();
    page->destroy();
}

// The floor both front-office benchmarks stand beside, measured in the same run: as many
// plain Tk frames and labels as `hall`'s floor draws, and the store's `rs_floor` alone.
inline void register_floor_parts(FoHall& hall) {
    benchmark::RegisterBenchmark("plain_tk_tiles_60", [&hall](benchmark::State& state) {
        const auto [frames, labels] = hall.widget_counts();
        for (auto _ : state) plain_tk_tiles(*hall.window, frames, labels);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("rs_floor_60", [&hall](benchmark::State& state) {
        auto& rs = dynamic_cast<restaurant::RestoranInterface&>(*hall.window->shop_store());
        for (auto _ : state) {
            Records rows = rs.rs_floor(hall.hall);
            benchmark::DoNotOptimize(rows);
        }
    })->Unit(benchmark::kMillisecond);
}

}  // namespace varokan::bench
