// One weather icon painted on its 400 × 400 canvas and reduced with the Lanczos filter to the
// weather window's 84-pixel icon at twice its size, for the busiest kinds, beside its floor: a
// bare 400 × 400 RGBA canvas made and filled, the least any icon costs.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app/kits/rgba_canvas.h"
#include "app/screens/home/weather_painting.h"
#include "bench_run.h"

namespace varokan {
namespace {

constexpr int SIDE = 400;
constexpr int ICON = 168;  // the weather window's 84-pixel icon, painted at twice its size

void BM_StormIcon(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(app::draw_weather_icon(95, ICON, false));
}

void BM_ShowerIcon(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(app::draw_weather_icon(80, ICON, false));
}

// The storm painted only, without the reduction.
void BM_StormCanvas(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(app::weather_icon_canvas(95, false));
}

// The floor: the canvas made and every pixel set once.
void BM_BareFill(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<unsigned char> rgba(static_cast<size_t>(SIDE) * SIDE * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) std::memcpy(&rgba[i], "\x38\xa0\xff\xff", 4);
        benchmark::DoNotOptimize(rgba.data());
    }
}

}  // namespace
}  // namespace varokan

int main(int argc, char** argv) {
    using namespace varokan;
    bench::BenchRun run(argc, argv);
    bench::in_ms("storm_icon_168", BM_StormIcon);
    bench::in_ms("shower_icon_168", BM_ShowerIcon);
    bench::in_ms("storm_canvas_400", BM_StormCanvas);
    bench::in_ms("bare_fill_400", BM_BareFill);
    const bench::MeanReporter& reporter = run.run();
    bench::print_against_floors(reporter, {{"storm_icon_168", "bare_fill_400"},
                                           {"shower_icon_168", "bare_fill_400"},
                                           {"storm_canvas_400", "bare_fill_400"}});
    return 0;
}
