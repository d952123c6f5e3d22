/*
 * Starts and stops a real LAN server around each test and sends it HTTPS requests. The store and
 * the server object are made, used and destroyed on the window thread through on_window, while
 * start, stop and the requests run on the test's thread. Requests build on each other: pair gives
 * a device token, login adds a session to it, and call sends both with the operation. The token is
 * kept in device, so all logins and calls of one test come from the same paired computer unless
 * the test posts by hand.
 */
#include "tests/net/lan_server_fixture.h"

#include "net/lan_tls.h"
#include "net/lan_wire.h"

namespace varokan::testing {

std::string RawReply::header(const char* name) const {
    auto it = headers.find(name);
    return it == headers.end() ? "" : it->second;
}

Record RawReply::json() const {
    const std::string plain = header("Content-Encoding") == "gzip" ? net::gzip_decompress(body) : body;
    // Parsing is done with exceptions off, so a body that is not JSON gives a discarded value and
    // the test fails at its own expectation.
    return Record::parse(plain, nullptr, false);
}

void LanServerTest::SetUp() {
    StoreTest::SetUp();
    on_window([&] {
        open("market");
        store->set_meta("business_name", "Çiçək Market");
        store->add_user("kassa1", "pass11", "Kassir", "Leyla Kassir");
        return Record();
    });
}

void LanServerTest::TearDown() {
    // The server is stopped before the window thread destroys it, and it goes before the store it
    // was built on.
    if (server) server->stop();
    on_window([&] {
        server.reset();
        store.reset();
        return Record();
    });
    StoreTest::TearDown();
}

int64_t LanServerTest::rows(const std::string& table_and_condition) {
    return on_window([&] { return Record(count(table_and_condition)); }).get<int64_t>();
}

int64_t LanServerTest::products_ver() {
    return on_window([&] { return Record(store->products_ver()); }).get<int64_t>();
}

net::LanServerOptions LanServerTest::default_options() const {
    net::LanServerOptions o;
    o.bind_address = "127.0.0.1";
    // Port 0 lets the system pick a free port; the clients ask server->port() for the real one.
    o.port = 0;
    o.join_code = JOIN_CODE;
    o.data_folder = dir.path().string();
    return o;
}

void LanServerTest::start_server(net::LanServerOptions options) {
    if (server) server->stop();
    // The server object is made on the window thread, as the window does.
    on_window([&] {
        // The old server is gone before the new one is made over the same store and data folder.
        server.reset();
        server = std::make_unique<net::LanServer>(*store, invoker, options);
        return Record();
    });
    server->start();
}

RawReply LanServerTest::post_text(const std::string& body, const httplib::Headers& headers,
                                  const std::string& fingerprint) {
    httplib::SSLClient client("127.0.0.1", server->port());
    net::pin_server_certificate(client, fingerprint.empty() ? server->fingerprint() : fingerprint);
    // The body stays as it was sent, so tests can check its encoding and length; json() unpacks
    // it.
    client.set_decompress(false);
    client.set_read_timeout(20);
    auto res = client.Post("/rpc", headers, body, "application/json");
    if (!res) return {};
    return {res->status, res->body, res->headers};
}

RawReply LanServerTest::post(const Record& body, const httplib::Headers& headers) {
    return post_text(body.dump(), headers);
}

RawReply LanServerTest::get(const std::string& path) {
    httplib::SSLClient client("127.0.0.1", server->port());
    net::pin_server_certificate(client, server->fingerprint());
    client.set_decompress(false);
    auto res = client.Get(path);
    if (!res) return {};
    return {res->status, res->body, res->headers};
}

std::string LanServerTest::pair() {
    const Record r = post(Record{{"kind", "pair"}, {"code", JOIN_CODE}, {"machine", "kassa-2"}}).json();
    return text_of(member(member(r, "result"), "token"));
}

std::string LanServerTest::login(const std::string& username, const std::string& password) {
    // Pairing happens at the first need and once per test.
    if (device.empty()) device = pair();
    const Record r = post(Record{{"kind", "login"}, {"token", device}, {"username", username},
                                 {"password", password}})
                         .json();
    return text_of(member(r, "session"));
}

Record LanServerTest::call(const std::string& session, const std::string& name, Record args,
                           Record extra) {
    if (device.empty()) device = pair();
    // With dv set, a reply to a product change carries no product list; a test that wants the list
    // posts its own body.
    Record body = {{"token", device}, {"name", name}, {"args", std::move(args)}, {"dv", 1}};
    if (!session.empty()) body["session"] = session;
    // The extra fields are written last, so they can also replace the ones set above.
    for (const auto& [k, v] : extra.items()) body[k] = v;
    return post(body).json();
}

}  // namespace varokan::testing
