// A LAN client store for window tests: the store operations run on a database of the
// test's data folder, the client members are plain values the test sets and reads.
#pragma once

#include <optional>
#include <string>

#include "net/client_store.h"
#include "store/data_store.h"

namespace varokan::testing {

class FakeClient : public DataStore, public net::ClientLink {
  public:
    // `db_path`: another database than the data folder's (another shop's, say).
    explicit FakeClient(const net::RemoteTarget& t, bool offline = false,
                        const std::optional<std::string>& db_path = std::nullopt)
        : DataStore(t.mode, db_path), target(t), is_offline(offline) {}
    std::string host() const override { return target.host; }
    int port() const override { return target.port; }
    std::string token() const override { return target.token; }
    bool offline() const override { return is_offline; }
    std::optional<std::chrono::system_clock::time_point> offline_since() const override {
        return std::nullopt;
    }
    std::string terminal() const override { return terminal_name; }
    void set_terminal(const std::string& name) override { terminal_name = name; }
    void set_user_name(const std::string& name) override { user_name = name; }
    std::pair<int64_t, int64_t> pending_counts() const override { return pending; }

    net::RemoteTarget target;
    bool is_offline;
    std::string terminal_name = "Kassa", user_name;
    std::pair<int64_t, int64_t> pending{0, 0};  // offline sales waiting, refused
};

}  // namespace varokan::testing
