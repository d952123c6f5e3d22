// Tills working through outages of a real server process on the loopback: the server killed
// in the middle of a pass that sends the queued sales and started again, and two tills
// selling the same goods while it is away. Each ends with the server's own database read:
// every sale there once, the stock exact, and the refused sale listed on the till with its
// reason.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <sstream>
#include <thread>

#include "net/remote_store.h"
#include "store/editions.h"
#include "tests/net/served_store.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

extern char** environ;

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* SERVE_DIR = "VAROKAN_OUTAGE_SERVE_DIR";
constexpr const char* SERVE_PORT = "VAROKAN_OUTAGE_SERVE_PORT";
constexpr const char* REPORT_FD = "VAROKAN_OUTAGE_REPORT_FD";
constexpr const char* CODE = "246810";

std::string server_db(const std::string& folder) { return folder + "/varokan_market.db"; }

// The server process itself: this test program started again with the variables above runs
// only this, serving the shop's database until it is killed.
TEST(OfflineOutageServer, Serve) {
    const char* folder = std::getenv(SERVE_DIR);
    if (!folder) GTEST_SKIP() << "runs only as the server process of the outage tests";
    init_store_module(true);
    set_data_dir(folder);
    ServedStore served(folder, std::atoi(std::getenv(SERVE_PORT)), CODE);
    const std::string line = std::to_string(served.port()) + "\n";
    const int fd = std::atoi(std::getenv(REPORT_FD));
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(3);
    for (;;) ::pause();
}

// The shop server as a process of its own, started on a fixed port once it has one.
class ServerProcess {
  public:
    explicit ServerProcess(std::string folder) : folder_(std::move(folder)) {}
    ~ServerProcess() { kill(); }

    void start() {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        std::vector<std::string> vars = {std::string(SERVE_DIR) + "=" + folder_,
                                         std::string(SERVE_PORT) + "=" + std::to_string(port_),
                                         std::string(REPORT_FD) + "=" + std::to_string(report[1])};
        std::vector<char*> env;
        for (char** e = environ; *e; ++e) env.push_back(*e);
        for (std::string& v : vars) env.push_back(v.data());
        env.push_back(nullptr);
        const char* filter = "--gtest_filter=OfflineOutageServer.Serve";
        pid_ = ::fork();
        ASSERT_GE(pid_, 0);
        if (pid_ == 0) {
            ::close(report[0]);
            // The server's own test report would mix with this one's.
            const int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0) ::dup2(quiet, STDOUT_FILENO);
            ::execle("/proc/self/exe", "net_tests", filter, static_cast<char*>(nullptr), env.data());
            _exit(4);
        }
        ::close(report[1]);
        std::string line;
        pollfd p{report[0], POLLIN, 0};
        char c;
        while (line.empty() || line.back() != '\n') {
            if (::poll(&p, 1, 30000) <= 0 || ::read(report[0], &c, 1) != 1) break;
            line.push_back(c);
        }
        ::close(report[0]);
        port_ = std::atoi(line.c_str());
        ASSERT_GT(port_, 0) << "the server process did not start";
    }
    // Kills the process at once, as a power cut or a crash would.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    int port() const { return port_; }

  private:
    std::string folder_;
    int port_ = 0;
    pid_t pid_ = -1;
};

class OfflineOutageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        init_store_module(true);
        // The shop's database, made before its server first starts.
        set_data_dir(shop.path().string());
        {
            auto store = open_store("market", server_db(shop.path().string()));
            store->add_user("kassa1", "pass11", "Kassir", "Leyla Kassir");
            tea = store->add_product(product("Çay", 2.0));
            set_stock(*store, tea, 50);
            // The shop lets stock go below zero, so the count shows every unit sold.
            store->set_meta("allow_negative_stock", "1");
        }
        set_data_dir(tills.path().string());
        server.start();
    }
    void TearDown() override { server.kill(); }

    std::unique_ptr<net::RemoteStore> open_till(const std::string& host, const std::string& user,
                                                const std::string& password) {
        auto till = std::make_unique<net::RemoteStore>(
            net::RemoteTarget{"market", host, server.port(), CODE, 5, true}, book,
            net::LinkTimes{1, 2, 0.6});
        till->authenticate(user, password);
        return till;
    }
    static void lose_link(net::RemoteStore& till) {
        EXPECT_THROW(till.completed_sales(), net::ServerUnavailable);
        ASSERT_TRUE(till.offline());
    }
    Record sell_tea(net::RemoteStore& till, double quantity, const Record& extra = nullptr) {
        const Record line{{"product_id", tea}, {"name", "Çay"}, {"price", 2.0}, {"quantity", quantity}};
        return till.add_sale(Record::array({line}), 2.0 * quantity, "Nəğd", "Leyla Kassir",
                             till.user_name(), nullptr, extra);
    }
    // Sends the queue until only refused rows are left (another pass may be running).
    static void send_all(net::RemoteStore& till) {
        till.link().ping();
        for (int i = 0; i < 300; ++i) {
            till.flush();
            const auto [pending, failed] = till.pending_counts();
            if (pending == failed) return;
            std::this_thread::sleep_for(20ms);
        }
        ADD_FAILURE() << "the queue was not sent";
    }
    double till_tea(net::RemoteStore& till) {
        for (const Record& p : *till.products())
            if (text_of(p["id"]) == tea) return p["stock"].get<double>();
        return -1e9;
    }
    // The server's database as the server left it.
    struct ShopBook {
        std::multiset<std::string> sale_ids;
        double tea_stock = 0;
    };
    ShopBook read_shop() {
        server.kill();
        set_data_dir(shop.path().string());
        ShopBook book;
        {
            auto store = open_store("market", server_db(shop.path().string()));
            for (const Record& id : store->conn().column("SELECT id FROM sales"))
                book.sale_ids.insert(text_of(id));
            book.tea_stock = store->conn().scalar("SELECT stock FROM products WHERE id = ?", {tea}).get<double>();
        }
        set_data_dir(tills.path().string());
        return book;
    }

    TempDir shop, tills;
    ServerProcess server{shop.path().string()};
    std::shared_ptr<net::MemoryPairingBook> book = std::make_shared<net::MemoryPairingBook>();
    std::string tea;
};

TEST_F(OfflineOutageTest, TheServerKilledDuringAPassAndStartedAgainGetsEverySaleOnce) {
    auto till = open_till("127.0.0.1", "kassa1", "pass11");
    server.kill();
    lose_link(*till);
    std::set<std::string> sold;
    for (int i = 0; i < 40; ++i) sold.insert(text_of(sell_tea(*till, 1)["id"]));
    // Payment parts that do not add up to the total: taken offline, refused when it arrives.
    const Record refused = sell_tea(*till, 1, Record{{"cash_part", 0.5}, {"card_part", 0.5}});
    EXPECT_DOUBLE_EQ(till_tea(*till), 9);

    server.start();
    till->link().ping();
    std::thread pass([&] { till->flush(); });
    // Killed once a few sales have arrived, while the pass is still sending.
    for (int i = 0; i < 20000 && till->pending_counts().first > 30; ++i) std::this_thread::sleep_for(200us);
    server.kill();
    pass.join();
    const int64_t left = till->pending_counts().first;
    EXPECT_GT(left, 0) << "the pass ended before the server was killed";
    EXPECT_LT(left, 41);

    server.start();
    send_all(*till);
    const auto failed = till->box().failed();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].id, text_of(refused["id"]));
    EXPECT_EQ(failed[0].error.rfind("ValueError: ", 0), 0u) << failed[0].error;
    EXPECT_EQ(till->pending_counts(), (std::pair<int64_t, int64_t>{1, 1}));

    till.reset();
    const ShopBook shop_book = read_shop();
    EXPECT_EQ(shop_book.sale_ids, std::multiset<std::string>(sold.begin(), sold.end()));
    EXPECT_DOUBLE_EQ(shop_book.tea_stock, 10);
}

TEST_F(OfflineOutageTest, TwoTillsSellingTheSameGoodsOfflineAreBothCountedOnce) {
    // Two tills of one computer reach the server by two names, each with its own box.
    auto first = open_till("127.0.0.1", "kassa1", "pass11");
    auto second = open_till("localhost", "admin1", "123");
    server.kill();
    lose_link(*first);
    lose_link(*second);
    std::set<std::string> sold;
    for (int i = 0; i < 26; ++i) sold.insert(text_of(sell_tea(*first, 1)["id"]));
    for (int i = 0; i < 27; ++i) sold.insert(text_of(sell_tea(*second, 1)["id"]));
    EXPECT_DOUBLE_EQ(till_tea(*first), 24);
    EXPECT_DOUBLE_EQ(till_tea(*second), 23);

    server.start();
    std::thread other([&] { send_all(*second); });
    send_all(*first);
    other.join();
    EXPECT_EQ(first->pending_counts(), (std::pair<int64_t, int64_t>{0, 0}));
    EXPECT_EQ(second->pending_counts(), (std::pair<int64_t, int64_t>{0, 0}));
    // Both lists follow the server's stock, which went below zero: a till whose reload ran
    // while the other's sales still arrived catches up with its next request's reply (the
    // users log in again: the restarted server knows no session of before).
    first->authenticate("kassa1", "pass11");
    second->authenticate("admin1", "123");
    for (int i = 0; i < 200 && (till_tea(*first) != -3 || till_tea(*second) != -3); ++i) {
        (void)first->get_meta("business_name");
        (void)second->get_meta("business_name");
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_DOUBLE_EQ(till_tea(*first), -3);
    EXPECT_DOUBLE_EQ(till_tea(*second), -3);

    first.reset();
    second.reset();
    const ShopBook shop_book = read_shop();
    EXPECT_EQ(shop_book.sale_ids.size(), 53u);
    EXPECT_EQ(shop_book.sale_ids, std::multiset<std::string>(sold.begin(), sold.end()));
    EXPECT_DOUBLE_EQ(shop_book.tea_stock, -3);
}

}  // namespace
}  // namespace varokan::testing
