// The phone web app in headless Chromium among 50,000 goods, against the phone till server on
// the loopback: the first load of a paired, logged-in phone with an empty product copy, from
// the page's request to the tiles drawn, beside a bare page that fetches and parses the same
// "/api/products" reply; and a search keystroke (the tiles redrawn for the typed text) beside
// the plain filter of the same rows in the same page; a tap on "✓ SATIŞ" until the done screen
// shows, beside a bare POST of the same body that the server answers at once (and the same sale
// posted bare to the sale route, the server's share). Each figure is printed beside its floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "bench_run.h"
#include "net/main_thread_invoker.h"
#include "net/mobile_server.h"
#include "shop_catalogue.h"
#include "store/editions.h"
#include "store/phone_devices.h"
#include "tests/net/web_driver.h"
#include "tests/net/window_thread.h"
#include "web/phone/phone_web_files.h"

using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;

// Fetches and parses the catalogue as the app does, and nothing more.
constexpr const char* BARE_PAGE =
    "<!doctype html><html><body><script>"
    "window.bareDone = false;"
    "const keys = JSON.parse(localStorage.getItem('bare_keys'));"
    "fetch('/api/products', {method: 'POST', headers: {'Content-Type': 'application/json'},"
    " body: JSON.stringify({dev: keys.dev, token: keys.token, ver: ''})})"
    ".then(r => r.json()).then(j => { window.rows = j.products; window.bareDone = true; });"
    "</script></body></html>";

struct WebAppBench {
    testing::WindowThread window;
    net::MainThreadInvoker invoker{[this](std::function<void()> fn) { window.post(std::move(fn)); }};
    std::unique_ptr<bench::ShopCatalogue> shop;
    std::unique_ptr<net::MobileServer> server;
    std::unique_ptr<testing::WebDriver> browser;
    std::string url, dev, token;

    WebAppBench() {
        invoker.call([&] {
            shop = std::make_unique<bench::ShopCatalogue>("phone_web_app_bench", PRODUCTS, 10, 7, 1e9);
            shop->store->add_user("bench", "bench123", "Kassir", "Bench Kassir");
            set_mobile_pin(*shop->store, "bench", "2468");
            shop->store->set_meta("net_token", "135790");
            server = std::make_unique<net::MobileServer>(*shop->store, invoker, 0);
            return Record();
        });
        server->set_static_files([](const std::string& path) {
            if (path == "/bare") return std::make_pair(std::string(BARE_PAGE), std::string("text/html; charset=utf-8"));
            const phone_web::PhoneWebFile f = phone_web::file_for(path, APP_VERSION);
            return std::make_pair(f.body, f.type);
        });
        server->start("127.0.0.1");
        url = "http://127.0.0.1:" + std::to_string(server->port());
        dev = field(server->handle_post("/api/pair", Record{{"code", "135790"}}.dump(), "127.0.0.1").body, "dev");
        token = field(server->handle_post("/api/login", Record{{"dev", dev}, {"username", "bench"}, {"pin", "2468"}}.dump(),
                                          "127.0.0.1").body, "token");
        const auto profile = std::filesystem::temp_directory_path() / ("phone_web_app_bench_" + std::to_string(::getpid()));
        browser = std::make_unique<testing::WebDriver>(profile.string());
        browser->go(url + "/bare");  // the origin, to write the stored keys
    }
    ~WebAppBench() {
        browser.reset();
        server.reset();
        invoker.call([&] {
            shop.reset();
            return Record();
        });
    }
    // A phone paired and logged in, with no product copy yet: the next opening loads them all.
    void fresh_phone() {
        browser->run("localStorage.clear();"
                     "localStorage.setItem('vr_dev', JSON.stringify(arguments[0]));"
                     "localStorage.setItem('vr_token', JSON.stringify(arguments[1]));"
                     "localStorage.setItem('vr_user', JSON.stringify({username: 'bench', full_name: 'Bench Kassir'}));"
                     "localStorage.setItem('bare_keys', JSON.stringify({dev: arguments[0], token: arguments[1]}));",
                     Record::array({dev, token}));
    }
};

WebAppBench& bench_env() {
    static WebAppBench b;
    return b;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A fresh phone opening `path`; the time until `ready` holds (all rows in) and `then` has run.
void time_opening(benchmark::State& state, const std::string& path, const std::string& ready, const std::string& then) {
    WebAppBench& b = bench_env();
    for (auto _ : state) {
        b.fresh_phone();
        const auto t0 = std::chrono::steady_clock::now();
        b.browser->go(b.url + path);
        if (!b.browser->wait_for(ready, 120)) state.SkipWithError("no rows");
        if (!then.empty() && !b.browser->wait_for(then, 30)) state.SkipWithError("no tiles");
        state.SetIterationTime(seconds_since(t0));
    }
}

const std::string ALL_ROWS = std::to_string(PRODUCTS);

// Runs `script` in the page, which gives the milliseconds it measured, as the iteration's time.
void timed_in_page(benchmark::State& state, WebAppBench& b, const std::string& script,
                   const Record& args = Record::array()) {
    const Record ms = b.browser->run(script, args);
    if (!ms.is_number()) state.SkipWithError("nothing measured");
    state.SetIterationTime(number_of(ms) / 1000);
}

// A page loaded with every row, logged in.
WebAppBench& loaded_page() {
    WebAppBench& b = bench_env();
    if (!b.browser->run("return typeof S !== 'undefined' && S.prods.length === " + ALL_ROWS + ";").get<bool>()) {
        b.fresh_phone();
        b.browser->go(b.url + "/");
        b.browser->wait_for("S.prods.length === " + ALL_ROWS, 120);
    }
    return b;
}

void BM_AppFirstLoadToTiles(benchmark::State& state) {
    time_opening(state, "/", "S.prods.length === " + ALL_ROWS,
                 "(S.cat = '*', toSell(), document.querySelectorAll('#tiles .tile').length === 200)");
}

void BM_BarePageFetchAndParse(benchmark::State& state) {
    time_opening(state, "/bare", "window.bareDone && window.rows.length === " + ALL_ROWS, "");
}

// Timed inside the page: one keystroke's input event and the tiles it draws.
void BM_AppSearchKeystroke(benchmark::State& state) {
    WebAppBench& b = loaded_page();
    b.browser->run("toSell();");
    for (auto _ : state)
        timed_in_page(state, b,
                      "const q = document.getElementById('q'); q.value = ''; const t0 = performance.now();"
                      "q.value = 'məhsul 12'; q.dispatchEvent(new Event('input'));"
                      "document.querySelectorAll('#tiles .tile').length; return performance.now() - t0;");
}

// The floor: the same rows filtered by the same test, without drawing.
void BM_PlainFilterOfTheRows(benchmark::State& state) {
    WebAppBench& b = loaded_page();
    for (auto _ : state)
        timed_in_page(state, b,
                      "const t0 = performance.now(); const q = 'məhsul 12'; const out = [];"
                      "for (const p of S.prods) { if (String(p.n).toLowerCase().includes(q) || String(p.b || '').startsWith(q)) out.push(p);"
                      " if (out.length >= 60) break; } return performance.now() - t0;");
}

// Timed inside the page: the tap on "✓ SATIŞ" with one card line until the done screen shows
// (the whole list that the page loads after the sale is not part of it).
void BM_AppSaleTapToDone(benchmark::State& state) {
    WebAppBench& b = loaded_page();
    for (auto _ : state) {
        timed_in_page(state, b,
            "return new Promise(done => {"
            "  S.cart = [{id: S.prods[0].id, qty: 1}]; S.method = 'Kart'; toCart(); window.__tapAt = Date.now();"
            "  const screen = document.getElementById('s-done');"
            "  const t0 = performance.now();"
            "  const seen = new MutationObserver(() => {"
            "    if (screen.classList.contains('on')) { seen.disconnect(); done(performance.now() - t0); } });"
            "  seen.observe(screen, {attributes: true});"
            "  document.getElementById('sell-go').click();"
            "});");
        // The list load that follows an accepted sale runs out before the next tap.
        if (!b.browser->wait_for("load('prods_at', 0) > window.__tapAt", 120)) state.SkipWithError("no list load");
    }
}

// One sale's body posted to `route` without the page's code, its reply read as JSON.
void time_bare_post(benchmark::State& state, const std::string& route) {
    WebAppBench& b = loaded_page();
    for (auto _ : state)
        timed_in_page(state, b,
            "const body = JSON.stringify({dev: S.dev, token: S.token, cols: 32, lines: [{id: S.prods[0].id, qty: 1}],"
            " method: 'Kart', customer_id: null, pct: 0, code: '', sale_id: uuid(), given: null});"
            "const t0 = performance.now();"
            "return fetch(arguments[0], {method: 'POST', headers: {'Content-Type': 'application/json'}, body})"
            ".then(r => r.json()).then(() => performance.now() - t0);",
            Record::array({route}));
}

// The floor: the till's lightest route answers the same body at once.
void BM_BareFetchEcho(benchmark::State& state) { time_bare_post(state, "/api/info"); }

// The sale route's own share: the same sale booked by a bare POST, without the page.
void BM_BareSaleRoute(benchmark::State& state) { time_bare_post(state, "/api/sale"); }

}  // namespace

int main(int argc, char** argv) {
    if (!testing::WebDriver::available()) {
        std::puts("Chromium or chromedriver is not installed: nothing measured");
        return 0;
    }
    bench::BenchRun run(argc, argv);
    bench::in_ms("BM_AppFirstLoadToTiles", BM_AppFirstLoadToTiles)->UseManualTime()->Iterations(5);
    bench::in_ms("BM_BarePageFetchAndParse", BM_BarePageFetchAndParse)->UseManualTime()->Iterations(5);
    bench::in_ms("BM_AppSearchKeystroke", BM_AppSearchKeystroke)->UseManualTime()->Iterations(30);
    bench::in_ms("BM_PlainFilterOfTheRows", BM_PlainFilterOfTheRows)->UseManualTime()->Iterations(30);
    bench::in_ms("BM_AppSaleTapToDone", BM_AppSaleTapToDone)->UseManualTime()->Iterations(20);
    bench::in_ms("BM_BareFetchEcho", BM_BareFetchEcho)->UseManualTime()->Iterations(20);
    bench::in_ms("BM_BareSaleRoute", BM_BareSaleRoute)->UseManualTime()->Iterations(20);
    bench::print_against_floors(run.run(), {{"BM_AppFirstLoadToTiles", "BM_BarePageFetchAndParse"},
                                            {"BM_AppSearchKeystroke", "BM_PlainFilterOfTheRows"},
                                            {"BM_AppSaleTapToDone", "BM_BareFetchEcho"},
                                            {"BM_BareSaleRoute", "BM_BareFetchEcho"}});
    return 0;
}
