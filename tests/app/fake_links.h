// Server links for network tests: the client stores open on the test's database for the
// hosts in `up` and raise for every other host; the connection test answers `reachable`.
// What was tried and tested is kept.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/lifecycle/known_servers.h"
#include "tests/app/fake_client.h"

namespace varokan::testing {

class FakeLinks : public app::ServerLinks {
  public:
    std::unique_ptr<StoreInterface> _remote_open(const net::RemoteTarget& t) override {
        tried.push_back(t);
        if (!up.count(t.host))
            throw net::ServerUnavailable("açılışda server cavab vermədi: " + t.host);
        return std::make_unique<FakeClient>(t, offline);
    }
    std::unique_ptr<StoreInterface> _plain_remote_open(const net::RemoteTarget& t) override {
        plain_tried.push_back(t);
        return _remote_open(t);
    }
    std::pair<bool, std::string> _test_connection(const std::string& host, int port,
                                                  const std::string&) override {
        tested.push_back(host + ":" + std::to_string(port));
        return reachable
                   ? std::pair<bool, std::string>{true, "✓ Qoşuldu"}
                   : std::pair<bool, std::string>{false, "Server tapılmadı: bağlantı qurulmadı"};
    }
    std::vector<net::RemoteTarget> tried, plain_tried;
    std::set<std::string> up;
    bool offline = false;
    std::vector<std::string> tested;
    bool reachable = true;
};

// Puts fake links in place of the real ones; `servers` owns them.
inline FakeLinks& install_fake_links(app::KnownServers& servers) {
    auto fake = std::make_unique<FakeLinks>();
    FakeLinks& kept = *fake;
    servers.set_links(std::move(fake));
    return kept;
}

}  // namespace varokan::testing
