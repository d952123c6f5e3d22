// Another shop of the network as a program of its own: its market database made here in a
// folder of its own, then served on 127.0.0.1 by a server process (this test program started
// again, see tests/net/outage_processes.h) until it is killed, and read back here once it is.
#pragma once

#include <functional>
#include <string>

#include "store/data_store.h"
#include "store/record.h"
#include "tests/net/outage_processes.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {

class OtherShopProcess {
  public:
    // The shop's own administrator: "admin1" with OTHER_PASSWORD, under another name than
    // the administrator of the sending shop.
    static constexpr const char* ADMIN_NAME = "Rəşad Məmmədov";
    // A cashier there ("kassir1", OTHER_PASSWORD), who may book no goods.
    static constexpr const char* CASHIER = "kassir1";

    // Makes the shop's database; `prepare` adds what the test needs to its store.
    explicit OtherShopProcess(const std::function<void(DataStore&)>& prepare = {});

    // Starts the server process and lists the shop in this till's network file.
    void start();
    // The shop's computer goes off at once, as in a power cut.
    void kill() { server_.kill(); }
    // The shop's computer hangs, answering nothing, until it is resumed.
    void pause() { server_.pause(); }
    void resume() { server_.resume(); }
    // `read` on the shop's store as the server left it; the server is killed first.
    Record read(const std::function<Record(DataStore&)>& read);

  private:
    std::string db_path() const { return folder_.file("varokan_market.db"); }

    TempDir folder_;
    ServerProcess server_;
};

}  // namespace varokan::testing
