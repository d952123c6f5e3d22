// The remote-help viewer against a real host of a 1920 × 1080 screen with a moving window,
// through a loopback relay over TLS: frames a second and the host's measured round trip at
// each quality choice, beside the floor of the same frames: a bare XShmGetImage with a JPEG
// of the whole picture encoded and decoded. Then the viewer's frame put (fit, photo, canvas
// item) beside a plain Tk photo put of the same picture. Starts two Xvfb of its own.
#include <benchmark/benchmark.h>
// After benchmark: Xlib's macros would break its templates.
#include <X11/Xlib.h>

#include <atomic>
#include <thread>

#include "app/screens/remote_view/remote_view_window.h"
#include "bench/bare_shm_grab.h"
#include "bench/moving_window_screen.h"
#include "net/remote_help/desk_host.h"
#include "net/remote_help/desk_picture.h"
#include "net/remote_help/viewer.h"
#include "net/remote_help/viewer_picture.h"
#include "tests/remote_help/viewer_pair.h"
#include "tests/remote_help/viewer_relay.h"
#include "tests/remote_help/viewer_window/viewer_displays.h"
#include "ui/images.h"
#include "ui/tcl.h"

namespace {

using namespace varokan;
using namespace varokan::remote_help;

constexpr const char* kBenchKey = "abcdefghijklmnopqrstuvwxyz0123456789";
std::string bench_host, bench_viewer;
bench::MovingWindowScreen* bench_moving = nullptr;
Display* bench_dpy = nullptr;

void move_window() { bench_moving->move(); }

// One session: relay, host and a connected viewer whose receive loop runs.
struct BenchSession {
    testing::ViewerPairingRelay relay;
    std::unique_ptr<DeskHost> host;
    std::shared_ptr<Viewer> viewer;
    std::thread loop;

    BenchSession() {
        DeskHostConfig config;
        config.relay.endpoints = {{"127.0.0.1", relay.port()}};
        config.relay.server_name = "localhost";
        config.operator_key = kBenchKey;
        config.data_dir = std::filesystem::temp_directory_path();
        config.installation_secret = "00ff00ff00ff00ff";
        HostSessionTools tools;
        std::string display = bench_host;
        tools.make_grabber = [display] { return platform::make_x11_grabber(display); };
        DeskHost::Callbacks cb;
        cb.on_request = [](const DeskRequest&, DeskHost::Answer accept, DeskHost::Answer) { accept(); };
        host = std::make_unique<DeskHost>(config, "Bench", cb, true, tools);
        host->start();
        for (int i = 0; i < 500 && host->id().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ViewerConfig vc;
        vc.relay = config.relay;
        vc.operator_key = kBenchKey;
        viewer = std::make_shared<Viewer>(host->id(), "1", "Bench", vc);
        viewer->connect();
        loop = std::thread([v = viewer] { v->run(); });
    }
    ~BenchSession() {
        viewer->close();
        loop.join();
        host->stop();
    }
    void wait_frames(long n) {
        long until = viewer->frames() + n;
        while (viewer->frames() < until && viewer->alive())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
};

// `q` is the viewer's quality choice: 0 low, 1 medium, 2 high, 3 automatic.
void BM_ViewerFramesAtQuality(benchmark::State& state) {
    BenchSession s;
    s.viewer->view_size(1920, 1080);
    s.viewer->quality(static_cast<int>(state.range(0)));
    std::atomic<bool> moving{true};
    std::thread mover([&] {
        while (moving) {
            move_window();
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    });
    s.wait_frames(10);
    for (auto _ : state)
        s.wait_frames(1);
    moving = false;
    mover.join();
    nlohmann::json st = s.viewer->stats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["rtt_ms"] = st.value("rtt", 0);
    state.counters["kbps"] = st.value("kbps", 0);
    state.counters["frame_w"] = s.viewer->info().value("fw", 0);
}

// The floor of one frame: grab, a JPEG of the whole picture at the level's quality, decoded.
// Levels as the choices give them: low 1, medium 3, high 4.
void BM_BareGrabJpegAndDecode(benchmark::State& state) {
    int level = static_cast<int>(state.range(0));
    bench::BareShmGrab shm(bench_dpy, 1920, 1080);
    platform::RgbImage rgb(1920, 1080);
    for (auto _ : state) {
        state.PauseTiming();
        move_window();
        state.ResumeTiming();
        shm.grab(rgb);
        Bytes jpeg = desk_jpeg(rgb, {0, 0, 1920, 1080}, kDeskLevels[level].quality);
        benchmark::DoNotOptimize(viewer_unjpeg(jpeg));
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

platform::RgbImage bench_picture() {
    platform::RgbImage img(1920, 1080);
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = static_cast<uint8_t>(x ^ y);
        }
    return img;
}

void BM_ViewerFramePut(benchmark::State& state) {
    auto [host, side] = testing::viewer_socket_pair(20000);
    auto viewer = std::make_shared<Viewer>("1", "", "", ViewerConfig{});
    viewer->attach(std::move(side));
    ui::Tk::get().call({"wm", "withdraw", "."});
    app::remote_view::RemoteViewWindow window(".", viewer);
    platform::RgbImage img = bench_picture();
    host->send('I', R"({"w": 1920, "h": 1080})");
    host->send('F', desk_be16(0) + desk_be16(0) + desk_be16(1920) + desk_be16(1080) +
                        desk_jpeg(img, {0, 0, 1920, 1080}, 90));
    while (!viewer->snapshot() || viewer->snapshot()->at(1919, 1079)[0] == 0)
        ui::Tk::get().update();
    for (int i = 0; i < 20; ++i)
        ui::Tk::get().update();
    for (auto _ : state) {
        window.draw_frame();
        ui::Tk::get().update_idletasks();
    }
    state.counters["scale"] = window.map().k;
}

void BM_PlainTkPhotoPut(benchmark::State& state) {
    platform::RgbImage img = bench_picture();
    std::vector<unsigned char> rgba(static_cast<size_t>(1920) * 1080 * 4);
    for (size_t i = 0, n = 1920u * 1080u; i < n; ++i) {
        rgba[i * 4] = img.rgb[i * 3];
        rgba[i * 4 + 1] = img.rgb[i * 3 + 1];
        rgba[i * 4 + 2] = img.rgb[i * 3 + 2];
        rgba[i * 4 + 3] = 255;
    }
    ui::Tk& tk = ui::Tk::get();
    tk.call({"toplevel", ".plain"});
    tk.call({"canvas", ".plain.c", "-width", 1920, "-height", 1080});
    tk.call({"pack", ".plain.c"});
    ui::put_photo("plain_photo", 1920, 1080, rgba.data());
    tk.call({".plain.c", "create", "image", 0, 0, "-image", "plain_photo", "-anchor", "nw"});
    for (auto _ : state) {
        ui::put_photo("plain_photo", 1920, 1080, rgba.data());
        tk.update_idletasks();
    }
    tk.call({"destroy", ".plain"});
}

BENCHMARK(BM_ViewerFramesAtQuality)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_BareGrabJpegAndDecode)->Arg(1)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerFramePut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTkPhotoPut)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    int host_pid = testing::viewer_start_xvfb(181, 185, "1920x1080x24", bench_host);
    int viewer_pid = testing::viewer_start_xvfb(186, 189, "1920x1080x24", bench_viewer);
    if (!host_pid || !viewer_pid)
        return 1;
    ::setenv("DISPLAY", bench_viewer.c_str(), 1);
    bench_moving = new bench::MovingWindowScreen(bench_host);
    bench_dpy = bench_moving->display();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ui::Tk::shutdown();
    delete bench_moving;
    testing::viewer_end_xvfb(host_pid);
    testing::viewer_end_xvfb(viewer_pid);
    return 0;
}
