// A main window for network tests: its client stores open on the test's database for the
// hosts in `up` and raise for every other host; what was tried is kept.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "tests/app/fake_client.h"

namespace varokan::testing {

class NetWindow : public app::MainWindow {
  public:
    using app::MainWindow::MainWindow;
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
    std::vector<net::RemoteTarget> tried, plain_tried;
    std::set<std::string> up;
    bool offline = false;
};

}  // namespace varokan::testing
