#include "tests/filial/relay_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "net/filial/membership.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/product_fields.h"
#include "tests/store/store_rows.h"

namespace fs = std::filesystem;

namespace varokan::testing {

int dead_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

RelayProcess::RelayProcess(bool trusted) : trusted_(trusted) { start(); }

RelayProcess::~RelayProcess() { stop(); }

void RelayProcess::start() {
    const TestCa& ca = test_ca();
    port_file_ = ca.folder + "/relay_port_" + std::to_string(::getpid()) + "_" +
                 std::to_string(reinterpret_cast<uintptr_t>(this));
    fs::remove(port_file_);
    pid_ = ::fork();
    if (pid_ == 0) {
        const std::string& cert = trusted_ ? ca.server_cert : ca.stranger_cert;
        const std::string& key = trusted_ ? ca.server_key : ca.stranger_key;
        ::execl(TEST_RELAY_PATH, TEST_RELAY_PATH, cert.c_str(), key.c_str(),
                port_file_.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (int i = 0; i < 500 && !fs::exists(port_file_); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream(port_file_) >> port_;
    if (port_ <= 0) throw std::runtime_error("the test relay did not start");
    filial::RelaySettings s;
    s.hosts = {{"127.0.0.1", dead_port()}, {"127.0.0.1", port_}};
    s.server_name = "localhost";
    s.ca_file = ca.ca_cert;
    s.connect_timeout_s = 3;
    filial::set_relay_settings(s);
}

void RelayProcess::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

Record RelayProcess::control(const Record& fields) const {
    Record q = fields;
    q["op"] = "test_ctl";
    return filial::request(q, 5);
}

Shop::Shop(const std::string& name) {
    store = open_store("market", dir.file("varokan_market.db"));
    store->save_settings(Record{{"shop_name", name}});
}

Shop::~Shop() {
    if (store) store->close();
}

std::string Shop::add(const std::string& name, double price, double stock, const std::string& barcode) {
    Record p = PRODUCT_DEFAULTS;
    p["name"] = name;
    p["price"] = price;
    p["barcode"] = barcode;
    const std::string id = store->add_product(p);
    set_stock(*store, id, stock);
    store->reload_products();
    return id;
}

void RelayTest::SetUp() {
    init_store_module(true);
    set_data_dir(data.path().string());
    relay = std::make_unique<RelayProcess>();
    centre = std::make_unique<Shop>("Mərkəz");
    branch = std::make_unique<Shop>("Nərimanov");
}

void RelayTest::TearDown() {
    centre.reset();
    branch.reset();
    relay.reset();
    filial::set_relay_settings(std::nullopt);
}

void RelayTest::link_both() { link_shops(*centre, *branch); }

void link_shops(Shop& centre, Shop& branch) {
    using namespace filial;
    ASSERT_EQ(create(*centre.store, "Şəbəkə", "Mərkəz")["ok"], true);
    const Record inv = invite_new(*centre.store, "Nərimanov");
    ASSERT_EQ(inv["ok"], true) << inv.dump();
    ASSERT_EQ(join_start(*branch.store, text_of(inv["code"]))["ok"], true);
    Record list = requests_pending(*centre.store);  // offers the centre's value
    ASSERT_EQ(list["items"].size(), 1u);
    const Record offered = join_poll(*branch.store);  // takes it and reveals A
    ASSERT_EQ(offered["status"], "offered");
    list = requests_pending(*centre.store);
    const Record it = list["items"][0];
    ASSERT_EQ(it["state"], "ready");
    ASSERT_EQ(it["check"], offered["check"]);
    ASSERT_EQ(request_answer(*centre.store, text_of(it["rid"]), text_of(it["A"]), true)["ok"], true);
    ASSERT_EQ(join_poll(*branch.store)["status"], "approved");
    ASSERT_TRUE(on(*branch.store));
}

}  // namespace varokan::testing
