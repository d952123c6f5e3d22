// A shop's market store in a data folder served by a LAN server on 127.0.0.1, with a window
// thread of its own: what a server process of the tests runs.
#pragma once

#include <memory>
#include <string>

#include "net/lan_server.h"
#include "net/main_thread_invoker.h"
#include "store/data_store.h"
#include "tests/net/window_thread.h"

namespace varokan::testing {

class ServedStore {
  public:
    // Opens the folder's store and starts serving it on `port` (0: a free one).
    ServedStore(const std::string& folder, int port, const std::string& join_code);
    // Stops the server and closes the store on its window thread.
    ~ServedStore();
    int port() const { return server_->port(); }
    std::string fingerprint() const { return server_->fingerprint(); }

  private:
    WindowThread window_;
    net::MainThreadInvoker invoker_;
    std::unique_ptr<DataStore> store_;
    std::unique_ptr<net::LanServer> server_;
};

}  // namespace varokan::testing
