// The phone till on the loopback among 50,000 goods: a 10-line phone sale through
// "/api/sale" (session check, pricing, stock check, the window thread's queue) beside the same
// 10 lines recorded by `add_sale` in-process on the window thread; the catalogue through
// "/api/products" beside the same rows read by plain SQL into JSON in-process and beside a
// bare HTTP echo of the catalogue's bytes; and the catalogue's "same version" answer. Each
// figure is printed beside its floor at the end.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "bench_run.h"
#include "net/main_thread_invoker.h"
#include "net/mobile_server.h"
#include "shop_catalogue.h"
#include "store/phone_devices.h"
#include "tests/net/window_thread.h"

using namespace varokan;

namespace {

constexpr int PRODUCTS = 50000;
constexpr int LINES = 10;

struct PhoneBench {
    testing::WindowThread window;
    net::MainThreadInvoker invoker{[this](std::function<void()> fn) { window.post(std::move(fn)); }};
    std::unique_ptr<bench::ShopCatalogue> shop;
    std::unique_ptr<net::MobileServer> server;
    httplib::Server echo;
    std::thread echo_thread;
    int echo_port = 0;
    std::string echo_body;
    Record phone;

    PhoneBench() {
        invoker.call([&] {
            shop = std::make_unique<bench::ShopCatalogue>("phone_till_bench", PRODUCTS, LINES, 7, 1e9);
            shop->store->add_user("bench", "bench123", "Admin", "Bench Admin");
            set_mobile_pin(*shop->store, "bench", "2468");
            shop->store->set_meta("net_token", "135790");
            server = std::make_unique<net::MobileServer>(*shop->store, invoker, 0);
            return Record();
        });
        server->start("127.0.0.1");
        const std::string dev = field(post("/api/pair", {{"code", "135790"}}), "dev");
        const Record in = post("/api/login", {{"dev", dev}, {"username", "bench"}, {"pin", "2468"}});
        phone = Record{{"dev", dev}, {"token", field(in, "token")}};
        echo_body = post_text("/api/products", with_phone(Record::object()).dump());
        echo.Post(".*", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(echo_body, "application/json; charset=utf-8");
        });
        echo_port = echo.bind_to_any_port("127.0.0.1");
        echo_thread = std::thread([this] { echo.listen_after_bind(); });
        while (!echo.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PhoneBench() {
        echo.stop();
        echo_thread.join();
        server->stop();
        invoker.call([&] {
            server.reset();
            shop.reset();
            return Record();
        });
    }

    Record with_phone(Record body) const {
        for (auto& [k, v] : phone.items()) body[k] = v;
        return body;
    }
    std::string post_text(const std::string& path, const std::string& body, int port = 0) {
        httplib::Client& c = client(port);
        auto r = c.Post(path, body, "application/json");
        return r ? r->body : std::string();
    }
    Record post(const std::string& path, const Record& body) {
        return Record::parse(post_text(path, body.dump()), nullptr, false);
    }
    // One kept-alive connection per port, as a phone's browser keeps its own.
    httplib::Client& client(int port) {
        auto& c = port ? echo_client : till_client;
        if (!c) {
            c = std::make_unique<httplib::Client>("127.0.0.1", port ? port : server->port());
            c->set_keep_alive(true);
            c->set_tcp_nodelay(true);  // as a phone's browser sends its requests
            c->set_read_timeout(120);
        }
        return *c;
    }
    std::unique_ptr<httplib::Client> till_client, echo_client;

    Record sale_lines() const {
        Record lines = Record::array();
        for (const std::string& id : shop->ids) lines.push_back({{"id", id}, {"qty", 1}});
        return lines;
    }
    // The same 10 lines as `add_sale` takes them, priced as the phone sale prices them.
    Record sale_items() {
        return invoker.call([&] {
            Record items = Record::array();
            for (const std::string& id : shop->ids) {
                const Record* p = shop->store->product_by_id(id);
                const double price = number_of(member(*p, "price"));
                items.push_back({{"product_id", id}, {"name", field(*p, "name")}, {"price", price},
                                 {"quantity", 1}, {"net", price}});
            }
            return items;
        });
    }
};

PhoneBench& phones() {
    static PhoneBench b;
    return b;
}

void BM_PhoneSale10Lines(benchmark::State& state) {
    const std::string body = phones().with_phone({{"lines", phones().sale_lines()}, {"method", "Nağd"}}).dump();
    for (auto _ : state) benchmark::DoNotOptimize(phones().post_text("/api/sale", body));
}

void BM_InProcessAddSale10Lines(benchmark::State& state) {
    const Record items = phones().sale_items();
    double total = 0;
    for (const Record& i : items) total += number_of(i["net"]);
    for (auto _ : state)
        benchmark::DoNotOptimize(phones().invoker.call([&] {
            return phones().shop->store->add_sale(items, total, "Nağd", "Bench Admin", "bench");
        }));
}

void BM_PhoneCatalogue50k(benchmark::State& state) {
    const std::string body = phones().with_phone(Record::object()).dump();
    for (auto _ : state) benchmark::DoNotOptimize(phones().post_text("/api/products", body));
}

void BM_PhoneCatalogueSameVersion(benchmark::State& state) {
    // The key of the list as it stands now: the sales before moved it on.
    const std::string ver = field(phones().post("/api/products", phones().with_phone(Record::object())), "ver");
    const std::string body = phones().with_phone({{"ver", ver}}).dump();
    for (auto _ : state) benchmark::DoNotOptimize(phones().post_text("/api/products", body));
}

// The floor of the list: the same columns by plain SQL made into the same JSON text on the
// window thread, no transport.
void BM_CatalogueSqlJson(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(phones().invoker.call([] {
            Record rows = Record::array();
            for (const Record& r : phones().shop->store->conn().query(
                     "SELECT id, name, price, barcode, category, unit, stock, quick, weighed, cost "
                     "FROM products WHERE archived = 0 ORDER BY rowid"))
                rows.push_back({{"id", r["id"]}, {"n", r["name"]}, {"p", r["price"]}, {"b", r["barcode"]},
                                {"c", r["category"]}, {"u", r["unit"]}, {"s", r["stock"]}, {"q", r["quick"]},
                                {"w", r["weighed"]}, {"k", r["cost"]}, {"t", r["stock"]}});
            return Record(Record{{"products", rows}}.dump().size());
        }));
}

// The floor of the transport: a plain HTTP server answering the catalogue's bytes.
void BM_HttpEchoCatalogueBytes(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(phones().post_text("/x", "{}", phones().echo_port));
}

// Ten phones selling at once, each on its own kept connection: the 99th percentile over every
// sale of every phone, beside one phone alone, and beside the window thread's own work for
// ten sales in a row (the floor: sales are booked one after another on the window thread).
double g_p99_one = 0, g_p99_ten = 0;

void BM_PhonesSellingAtOnce(benchmark::State& state) {
    const int phones_n = static_cast<int>(state.range(0));
    constexpr int SALES_EACH = 40;
    std::vector<Record> devices;
    for (int i = 0; i < phones_n; ++i) {
        const std::string dev = field(phones().post("/api/pair", {{"code", "135790"}}), "dev");
        const Record in = phones().post("/api/login", {{"dev", dev}, {"username", "bench"}, {"pin", "2468"}});
        devices.push_back(Record{{"dev", dev}, {"token", field(in, "token")}});
    }
    std::vector<double> all_ms;
    for (auto _ : state) {
        std::mutex mutex;
        std::vector<std::thread> threads;
        const auto t0 = std::chrono::steady_clock::now();
        for (const Record& phone : devices)
            threads.emplace_back([&, phone] {
                httplib::Client c("127.0.0.1", phones().server->port());
                c.set_keep_alive(true);
                c.set_tcp_nodelay(true);
                c.set_read_timeout(120);
                Record body{{"lines", phones().sale_lines()}, {"method", "Kart"}};
                for (auto& [k, v] : phone.items()) body[k] = v;
                const std::string text = body.dump();
                std::vector<double> mine;
                for (int i = 0; i < SALES_EACH; ++i) {
                    const auto s = std::chrono::steady_clock::now();
                    c.Post("/api/sale", text, "application/json");
                    mine.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s).count());
                }
                std::lock_guard lock(mutex);
                all_ms.insert(all_ms.end(), mine.begin(), mine.end());
            });
        for (auto& t : threads) t.join();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(all_ms.begin(), all_ms.end());
    const double p99 = all_ms.empty() ? 0 : all_ms[all_ms.size() * 99 / 100];
    state.counters["p99_ms"] = p99;
    (phones_n == 1 ? g_p99_one : g_p99_ten) = p99;
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchRun run(argc, argv);
    for (const auto& [name, fn] :
         std::vector<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"BM_PhoneSale10Lines", BM_PhoneSale10Lines},
             {"BM_InProcessAddSale10Lines", BM_InProcessAddSale10Lines},
             {"BM_PhoneCatalogue50k", BM_PhoneCatalogue50k},
             {"BM_CatalogueSqlJson", BM_CatalogueSqlJson},
             {"BM_HttpEchoCatalogueBytes", BM_HttpEchoCatalogueBytes},
             {"BM_PhoneCatalogueSameVersion", BM_PhoneCatalogueSameVersion}})
        bench::in_ms(name, fn);
    bench::in_ms("BM_PhonesSellingAtOnce", BM_PhonesSellingAtOnce)->Arg(1)->Arg(10)->Iterations(1)->UseManualTime();
    const bench::MeanReporter& reporter = run.run();
    bench::print_against_floors(reporter, {{"BM_PhoneSale10Lines", "BM_InProcessAddSale10Lines"},
                                           {"BM_PhoneCatalogue50k", "BM_CatalogueSqlJson"},
                                           {"BM_PhoneCatalogue50k", "BM_HttpEchoCatalogueBytes"}});
    std::printf("a phone sale from 1 phone: p99 %.2f ms; from 10 phones at once: p99 %.2f ms; "
                "floor (the window thread's own work for 10 sales) %.2f ms\n",
                g_p99_one, g_p99_ten, reporter.ms("BM_InProcessAddSale10Lines") * 10);
    return 0;
}
