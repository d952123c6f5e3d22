// The stock of one product in the shop's other stores, asked from the price check (F3) of
// the real retail window: 4 other stores, each a real LAN server on the loopback over its
// own catalogue of 50,000 goods, paired with their join codes as the network page pairs
// them. Timed from the press of Enter in the price check to the line of the 4 answers drawn.
// Beside it, in the same run, its floor: 4 bare TLS HTTP echo calls of the query's size made
// at once on new connections (each store is asked on a connection of its own), and the
// 4 stores asked the same way without the window (the worker's part alone).
//
// Runs on a private virtual X server when DISPLAY is not set.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/background/branch_lookup.h"
#include "app/screens/pos/sale_till.h"
#include "loopback_client.h"
#include "loopback_shop.h"
#include "net/branch_peers.h"
#include "net/connection_test.h"
#include "net/lan_tls.h"
#include "net/network_config.h"
#include "net/network_pairings.h"
#include "net/stock_queries.h"
#include "retail_bench_window.h"
#include "ui/entry.h"
#include "ui/label.h"
#include "ui/tcl.h"
#include "ui/window_exists.h"
#include "window_bench_run.h"

using namespace varokan;
using namespace varokan::bench;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int BRANCHES = 4;
constexpr const char* JOIN = "246810";
constexpr int OWN_GOODS = 1000;
// A good of this store that every other store holds too, asked by its code.
const std::string CODE = std::to_string(4760000000000LL + OWN_GOODS / 2);

struct Bench {
    std::vector<std::unique_ptr<LoopbackShop>> branches;
    std::unique_ptr<RetailBenchWindow> till_window;
    std::unique_ptr<httplib::SSLServer> echo;
    std::thread echo_thread;
    int echo_port = 0;
    std::string echo_fingerprint, echo_dir;

    Bench() {
        // The stores first: each makes its own data folder, and the window's comes last.
        for (int i = 0; i < BRANCHES; ++i)
            branches.push_back(std::make_unique<LoopbackShop>("branch_bench_" + std::to_string(i), PRODUCTS, 10, 3,
                                                              20 + i, JOIN));
        echo_dir = (branches[0]->shop->dir / "echo").string();
        start_echo();
        till_window = std::make_unique<RetailBenchWindow>("branch_lookup_bench",
                                                          [](DataStore& s) { fill_bench_goods(s, OWN_GOODS, 5); });
        for (int i = 0; i < BRANCHES; ++i) {
            const int port = branches[static_cast<size_t>(i)]->server->port();
            const auto [ok, why] = net::test_connection("127.0.0.1", port, JOIN);
            if (!ok) std::fprintf(stderr, "pairing failed: %s\n", why.c_str());
            net::add_branch_peer("Filial " + std::to_string(i + 1), "127.0.0.1", port);
        }
        till_window->window->shop_store()->set_meta("branch_stock", "1");
        till_window->window->_navigate("pos");
        ui::Tk::get().update();
        till()._price_check();
        ui::Tk::get().update();
    }
    ~Bench() {
        echo->stop();
        echo_thread.join();
        till_window.reset();
        branches.clear();
    }
    app::SaleTill& till() { return dynamic_cast<app::SaleTill&>(till_window->window->till()); }

    void start_echo() {
        const auto id = net::ensure_tls_identity(echo_dir);
        echo_fingerprint = id.fingerprint;
        echo = std::make_unique<httplib::SSLServer>(id.cert_path.c_str(), id.key_path.c_str());
        echo->set_tcp_nodelay(true);
        echo->Post(".*", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, "application/json; charset=utf-8");
        });
        echo_port = echo->bind_to_any_port("127.0.0.1");
        echo_thread = std::thread([this] { echo->listen_after_bind(); });
        while (!echo->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

Bench* g_bench = nullptr;

// Whether the price check's branch line shows every store's answer.
bool answered() {
    app::SaleTill::PriceCheckWin* pc = g_bench->till()._pc_win();
    if (!pc || !pc->branch_line || !ui::window_exists(pc->branch_path)) return false;
    const std::string text = text_of(pc->branch_line->cget("text"));
    return text.find("Filial " + std::to_string(BRANCHES) + ":") != std::string::npos;
}

void BM_F3BranchLookup(benchmark::State& state) {
    app::SaleTill& till = g_bench->till();
    for (auto _ : state) {
        app::SaleTill::PriceCheckWin* pc = till._pc_win();
        pc->ent->insert("0", CODE);
        till._pc_look();
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!answered()) {
            if (std::chrono::steady_clock::now() > give_up) {
                state.SkipWithError("the stores' answers did not come");
                return;
            }
            ui::Tk::get().update();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ui::Tk::get().update_idletasks();
    }
}

// The worker's part alone: the 4 stores asked at once, as the lookup asks them.
void BM_BranchStockNoWindow(benchmark::State& state) {
    const Records peers = app::branch_peers_of(g_bench->till_window->window->shop_store());
    const Record asked = net::peers_with_pairings(peers, *net::network_file_pairings());
    for (auto _ : state) benchmark::DoNotOptimize(net::branch_stock(CODE, "", asked, "market"));
}

// The floor: 4 bare TLS echo calls of the query's size at once, each on a new connection.
void BM_TlsEcho4Parallel(benchmark::State& state) {
    const std::string body = Record{{"token", std::string(43, 'x')}, {"kind", "stockq"}, {"barcode", CODE},
                                    {"name", ""}, {"mode", "market"}, {"machine", ""}}
                                 .dump();
    for (auto _ : state) {
        std::vector<std::thread> calls;
        for (int i = 0; i < BRANCHES; ++i)
            calls.emplace_back([&] {
                httplib::SSLClient c("127.0.0.1", g_bench->echo_port);
                net::pin_server_certificate(c, g_bench->echo_fingerprint);
                c.set_tcp_nodelay(true);  // as the stores are asked
                auto res = c.Post("/rpc", body, "application/json");
                benchmark::DoNotOptimize(res);
            });
        for (std::thread& t : calls) t.join();
    }
}

}  // namespace

int main(int argc, char** argv) {
    return run_window_benchmarks<Bench>(
        argc, argv, g_bench, [] { return new Bench(); },
        {{"BM_F3BranchLookup", BM_F3BranchLookup},
         {"BM_BranchStockNoWindow", BM_BranchStockNoWindow},
         {"BM_TlsEcho4Parallel", BM_TlsEcho4Parallel}},
        {{"BM_F3BranchLookup", "BM_TlsEcho4Parallel"},
         {"BM_BranchStockNoWindow", "BM_TlsEcho4Parallel"},
         {"BM_F3BranchLookup", "BM_BranchStockNoWindow"}});
}
