// Opening the maker's panel on its news tab with 15 news cards whose pictures are in the
// cache, in the real retail window, beside its floor: 15 plain Tk labels with as many Tk
// photos read from the same files, in a plain toplevel, in the same run. And the prefetch
// of 10 pictures from a web server on this computer (fetched, checked, written, handed
// back to the window thread) beside 10 bare GETs of the same bytes.
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>

#include <gd.h>
#include <httplib.h>

#include <filesystem>
#include <thread>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/screens/maker_panel/maker_panel_window.h"
#include "app/screens/maker_panel/news_pictures.h"
#include "app/screens/maker_panel/shop_maker_panel.h"
#include "retail_bench_window.h"
#include "ui/fonts.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int CARDS = 15;

std::string picture_png(int i) {
    gdImagePtr im = gdImageCreateTrueColor(1040, 400);
    gdImageFilledRectangle(im, 0, 0, 1039, 399, 0x102030 + i * 0x0a0a0a);
    int size = 0;
    void* data = gdImagePngPtr(im, &size);
    std::string png(static_cast<const char*>(data), static_cast<std::size_t>(size));
    gdFree(data);
    gdImageDestroy(im);
    return png;
}

constexpr int PICTURES = 10;

struct Panel : RetailBenchWindow {
    std::vector<std::string> files;
    httplib::Server web;
    std::thread web_thread;
    int port = 0;

    Panel() : RetailBenchWindow("maker_panel_bench", [](DataStore&) {}) {
        ::setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
        Record news = Record::array();
        for (int i = 0; i < CARDS; ++i) {
            const std::string url = "https://varokan.az/xeber/" + std::to_string(i) + ".png";
            app::store_news_picture(url, picture_png(i));
            files.push_back(app::news_img_path(url).string());
            news.push_back(Record{{"id", i + 1}, {"title", "Xəbər " + std::to_string(i + 1)},
                                  {"body", "Yeni imkanlar və endirimlər haqqında qısa mətn."},
                                  {"url", "https://varokan.az/"}, {"kind", "yenilik"},
                                  {"date", "2026-12-20"}, {"image", url}});
        }
        db().set_meta("vr_news", news.dump());
        window->set_maker_panel(std::make_unique<app::ShopMakerPanel>(*window));
        const std::string picture = picture_png(3);
        web.Get(".*", [picture](const httplib::Request&, httplib::Response& res) {
            res.set_content(picture, "image/png");
        });
        port = web.bind_to_any_port("127.0.0.1");
        web_thread = std::thread([this] { web.listen_after_bind(); });
        while (!web.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        settle();
    }
    ~Panel() {
        web.stop();
        web_thread.join();
    }
    std::vector<std::string> picture_urls(int round) const {
        std::vector<std::string> out;
        for (int i = 0; i < PICTURES; ++i)
            out.push_back("http://127.0.0.1:" + std::to_string(port) + "/r" + std::to_string(round) + "/" +
                          std::to_string(i) + ".png");
        return out;
    }
    void close_panels() {
        for (const auto& child : window->children())
            if (dynamic_cast<app::MakerPanelWindow*>(child.get())) {
                child->destroy();
                return;
            }
    }
};

Panel* g_panel = nullptr;

void BM_PanelNewsTab(benchmark::State& state) {
    time_openings(
        state,
        [] {
            g_panel->window->maker_panel()._vr_panel();
            ui::Tk::get().update_idletasks();
        },
        [] { g_panel->close_panels(); });
    state.counters["cards"] = CARDS;
}

// The floor: a plain toplevel with 15 labels, each with a Tk photo read from the cache file.
void BM_PlainTkLabelsAndPhotos(benchmark::State& state) {
    ui::Tk& tk = ui::Tk::get();
    const std::string font = ui::plain_font(13, false, 1.0);
    time_openings(
        state,
        [&] {
            tk.call({"toplevel", ".floor"});
            for (int i = 0; i < CARDS; ++i) {
                const std::string photo = "floorphoto" + std::to_string(i);
                tk.call({"image", "create", "photo", photo, "-file", g_panel->files[static_cast<std::size_t>(i)]});
                const std::string l = ".floor.l" + std::to_string(i);
                tk.call({"label", l, "-text", "Xəbər " + std::to_string(i + 1), "-font", font, "-image", photo,
                         "-compound", "top"});
                tk.call({"pack", l, "-anchor", "w"});
            }
            tk.update_idletasks();
        },
        [&] {
            tk.call({"destroy", ".floor"});
            for (int i = 0; i < CARDS; ++i) tk.call({"image", "delete", "floorphoto" + std::to_string(i)});
        });
}

// Fresh addresses each round, so every picture is missing; the round ends when the window
// thread has been called back.
void BM_Prefetch10(benchmark::State& state) {
    app::NewsPrefetcher prefetcher(app::NewsPrefetcher::Host{
        [](int ms, std::function<void()> fn) { g_panel->window->after(ms, std::move(fn)); }, {}});
    int round = 0;
    for (auto _ : state) {
        bool done = false;
        prefetcher.prefetch(g_panel->picture_urls(round++), "Varokan/bench", [&] { done = true; }, false);
        while (!done) ui::Tk::get().call({"update"});
    }
}

// The floor: 10 bare GETs of the same bytes, one after another.
void BM_BareGets10(benchmark::State& state) {
    int round = 0;
    for (auto _ : state) {
        httplib::Client client("127.0.0.1", g_panel->port);
        for (const std::string& url : g_panel->picture_urls(round++)) {
            auto res = client.Get(url.substr(url.find('/', 7)));
            benchmark::DoNotOptimize(res);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks<Panel>(
        argc, argv, g_panel, [] { return new Panel(); },
        {{"maker_panel_news_15_cards", BM_PanelNewsTab},
         {"plain_tk_15_labels_photos", BM_PlainTkLabelsAndPhotos},
         {"news_prefetch_10_pictures", BM_Prefetch10},
         {"bare_gets_10_pictures", BM_BareGets10}},
        {{"maker_panel_news_15_cards", "plain_tk_15_labels_photos"},
         {"news_prefetch_10_pictures", "bare_gets_10_pictures"}});
}
