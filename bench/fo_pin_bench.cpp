// The front office's PIN to floor: from the fourth digit typed on the PIN screen to the
// hall floor of 60 tables built (40 with an open bill, 200 open lines), in the real
// restaurant window with eight active staff members, the PIN being the last one's. Beside
// it, measured in the same run: the same number of plain Tk frames and labels as the
// floor's tiles created, laid out and destroyed, the store's `rs_floor` call and the PIN
// login `rs_staff_login` by themselves. Ends with the PIN-to-floor time against their sum.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <cstdio>
#include <cstdlib>

#include "fo_bench_hall.h"
#include "restaurant/store/restoran_interface.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr const char* PIN = "4812";
constexpr int STAFF = 8;

FoHall* g_hall = nullptr;

void BM_PinToFloor(benchmark::State& state) {
    restaurant::fo::FrontOffice& fo = g_hall->fo();
    const std::string pin = PIN;
    for (auto _ : state) {
        state.PauseTiming();
        fo._fo_pin_screen();
        for (size_t i = 0; i + 1 < pin.size(); ++i) fo._fo_pin_key(pin.substr(i, 1));
        ui::Tk::get().update_idletasks();
        state.ResumeTiming();
        fo._fo_pin_key(pin.substr(pin.size() - 1));
        ui::Tk::get().update_idletasks();
        if (fo._fo_view != "floor") {
            state.SkipWithError("the PIN did not open the floor");
            break;
        }
    }
    const auto [frames, labels] = g_hall->widget_counts();
    state.counters["frames"] = frames;
    state.counters["labels"] = labels;
}

void BM_StaffLogin(benchmark::State& state) {
    auto& rs = dynamic_cast<restaurant::RestoranInterface&>(*g_hall->window->shop_store());
    for (auto _ : state) {
        Record staff = rs.rs_staff_login(PIN);
        benchmark::DoNotOptimize(staff);
    }
}

}  // namespace

int main(int argc, char** argv) {
    WindowBenchRun run(argc, argv);
    if (!run.ready()) return 1;
    g_hall = new FoHall("fo_pin_bench", PIN, STAFF);
    in_ms("pin_to_floor_60", BM_PinToFloor);
    register_floor_parts(*g_hall);
    in_ms("rs_staff_login_8", BM_StaffLogin);
    const MeanReporter& reporter = run.run();
    const double pin_to_floor = reporter.ms("pin_to_floor_60");
    const double tk = reporter.ms("plain_tk_tiles_60");
    const double floor = reporter.ms("rs_floor_60");
    const double login = reporter.ms("rs_staff_login_8");
    if (pin_to_floor > 0 && tk + floor + login > 0)
        std::printf(
            "PIN to floor %.2f ms; plain Tk %.2f ms + rs_floor %.2f ms + rs_staff_login "
            "%.2f ms = %.2f ms: PIN-to-floor/sum = %.2fx\n",
            pin_to_floor, tk, floor, login, tk + floor + login,
            pin_to_floor / (tk + floor + login));
    delete g_hall;
    return 0;
}
