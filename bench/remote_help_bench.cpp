// One remote-help picture of a 1920 × 1080 screen with a moving window: captured, scaled,
// diffed against the last one and its changed strips JPEG-encoded, at each quality level,
// beside the floor: a bare XShmGetImage of the root window and a JPEG of the whole picture
// at the same quality. Starts its own Xvfb.
#include <benchmark/benchmark.h>
// After benchmark: Xlib's macros would break its templates.
#include <X11/Xlib.h>

#include "bench/bare_shm_grab.h"
#include "bench/moving_window_screen.h"
#include "net/remote_help/changed_rects.h"
#include "net/remote_help/desk_picture.h"
#include "net/remote_help/host_session.h"
#include "platform/virtual_display.h"

namespace {

using namespace varokan;

platform::VirtualDisplay* bench_screen = nullptr;
bench::MovingWindowScreen* bench_moving = nullptr;
Display* bench_dpy = nullptr;

void move_window() { bench_moving->move(); }

void set_up_screen() {
    bench_screen = new platform::VirtualDisplay;
    if (!bench_screen->start("1920x1080x24"))
        return;
    bench_moving = new bench::MovingWindowScreen(bench_screen->display());
    bench_dpy = bench_moving->display();
}

void BM_DeskPictureAtLevel(benchmark::State& state) {
    int level = static_cast<int>(state.range(0));
    auto grabber = platform::make_x11_grabber(bench_screen->display());
    std::unique_ptr<platform::RgbImage> prev;
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        move_window();
        state.ResumeTiming();
        platform::RgbImage img = grabber->grab(false);
        auto fs = remote_help::HostSession::frame_size(level, {0, 0}, img.width, img.height);
        auto small = std::make_unique<platform::RgbImage>(
            fs == remote_help::DeskSize{img.width, img.height} ? std::move(img)
                                                               : remote_help::desk_resize(img, fs.first, fs.second));
        for (const auto& r : remote_help::changed_rects(prev.get(), *small))
            bytes += remote_help::desk_jpeg(*small, r, remote_help::kDeskLevels[level].quality).size();
        prev = std::move(small);
    }
    state.counters["kB_per_picture"] = benchmark::Counter(bytes / 1000.0 / state.iterations());
}

void BM_BareShmGetImageAndJpeg(benchmark::State& state) {
    int level = static_cast<int>(state.range(0));
    bench::BareShmGrab shm(bench_dpy, 1920, 1080);
    platform::RgbImage rgb(1920, 1080);
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        move_window();
        state.ResumeTiming();
        shm.grab(rgb);
        bytes += remote_help::desk_jpeg(rgb, {0, 0, 1920, 1080}, remote_help::kDeskLevels[level].quality).size();
    }
    state.counters["kB_per_picture"] = benchmark::Counter(bytes / 1000.0 / state.iterations());
}

BENCHMARK(BM_DeskPictureAtLevel)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareShmGetImageAndJpeg)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    set_up_screen();
    if (!bench_dpy)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
