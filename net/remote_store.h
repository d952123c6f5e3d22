// The store of a LAN client computer: no database of its own, every store operation of the
// operation list forwarded to the shop server through the client's link. Operations that
// never run for another computer are refused before anything is sent; imports send the
// bytes of the file they name and exports write the bytes the server sends back, so no
// path of this computer ever reaches the server.
//
// Threads: the window thread calls the operations; the heartbeat, the product sync worker and
// the outbox flushes run on threads of their own and share the link, the box and the caches,
// which guard themselves. Each forwarded call, a sale among them, waits on the calling thread
// for the server's answer up to its time limit: `RemoteTarget::timeout_s` (15 s by default) for
// most calls, `SALE_TRY_S` (6 s, offline_sale.cpp) for the online try of a sale (`add_sale`),
// after which its offline path records it; a refused connection is tried once more after
// `LinkTimes::refused_pause_s`.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/client_link.h"
#include "net/client_local_settings.h"
#include "net/client_product_cache.h"
#include "net/client_store.h"
#include "net/heartbeat.h"
#include "net/product_sync_worker.h"
#include "net/forwarding_store.h"
#include "net/offline_box.h"
#include "net/offline_paths.h"
#include "net/outbox_flush.h"
#include "net/read_cache.h"
#include "net/server_move.h"

namespace varokan::net {

// Request ids of calls whose answer never arrived: the same call made again carries the
// same id, so the server answers it with the first answer instead of doing it twice.
class RequestIds {
  public:
    std::string id_for(const std::string& call_key);
    void answered(const std::string& call_key);

  private:
    static constexpr size_t KEPT = 64;
    std::mutex mutex_;
    std::map<std::string, std::string> ids_;
    std::deque<std::string> order_;
};

// True when this computer can open its client store of that server without it: both the
// offline box and the saved product list of that server are in the data folder.
bool offline_available(const std::string& host, int port, const std::string& mode);

class RemoteStore : public ForwardingStore, public ClientLink, public OfflineSide {
  public:
    // Opens the client store: checks the server (its edition must be this computer's),
    // pairs when this computer has no pairing with it yet, loads the product list and
    // reads the server store's attributes. A server that does not answer opens the store
    // offline from the saved list and the offline box when the target allows it and this
    // computer has both; otherwise raises ServerUnavailable.
    RemoteStore(const RemoteTarget& target, std::shared_ptr<PairingBook> book,
                LinkTimes times = {}, HeartbeatTimes beat = {});
    ~RemoteStore() override;

    std::string mode() const override { return mode_; }
    std::string product_type() const override { return product_type_; }
    bool db_ok() const override { return db_ok_; }
    Record import_report() const override { return nullptr; }
    ProductList products() const override;
    int64_t products_ver() const override;

    // The client's own forms of a few operations.
    Record authenticate(const Record& username, const Record& password) override;
    void set_actor(const std::string& username, const std::string& full_name) override;
    void close() override {}
    // This computer's own meta keys and settings fields stay here (client_local_settings.h).
    Record get_meta(const std::string& key, const Record& default_ = nullptr) override;
    void set_meta(const std::string& key, const Record& value) override;
    Record get_settings() override;
    std::optional<std::string> save_settings(const Record& data) override;
    std::string extra_backup_dir() override { return ""; }
    // The scale brand is this computer's own setting, so is the brand of an export left empty.
    std::string scale_brand() override;
    int64_t export_scale_file(const std::string& path, const std::string& brand = "") override;

    // ClientLink.
    std::string host() const override;
    int port() const override;
    std::string token() const override;
    bool offline() const override;
    std::optional<std::chrono::system_clock::time_point> offline_since() const override;
    std::string terminal() const override;
    void set_terminal(const std::string& name) override;
    void set_user_name(const std::string& name) override;
    // Queued sales and how many of them the server refused; (0, 0) when the box is unreadable.
    std::pair<int64_t, int64_t> pending_counts() const override;

    // OfflineSide.
    OfflineBox& box() override { return *box_; }
    void replace_products(ProductList list) override;
    Record cached_read(const std::string& name, const Record& args, const Record& kwargs) override;
    std::optional<Record> kept_read(const std::string& name, const Record& args,
                                    const Record& kwargs) override;
    void set_cached_read(const std::string& name, const Record& args, const Record& value) override;
    std::string user_name() const override;
    std::shared_ptr<const ProductCodes> product_codes() override;

    // Sends the queued operations in order (see outbox_flush.h); never on the window thread.
    virtual int flush();
    // Refreshes the reads an offline till needs; a failing read is passed over.
    virtual void prefetch();
    // Saves the read cache when it changed.
    void save_reads();

    // One search for the server on the LAN when it stopped answering here: a server found
    // at another address or port that proves it holds the pinned certificate becomes this
    // store's server (link, local files and network file), and the move is logged with
    // `why`. The new address, or nothing when the server was not found elsewhere.
    std::optional<std::string> _rediscover(const std::string& why = "");
    // The same search within `timeout_s` seconds, telling what it found: no pairing to
    // recognise the server by, nobody answering, the server at its present address, the
    // server followed to a new one (`host`), or a computer that named the pinned certificate
    // but did not prove it holds it (not followed; `host` and `port` are where it answered).
    struct ServerSearch {
        enum class Found { NotPaired, Nobody, SameAddress, Moved, Unproved };
        Found found = Found::Nobody;
        std::string host;
        int port = 0;
    };
    ServerSearch search_server(const std::string& why, double timeout_s);
    // The same search for work on another thread that may outlive this store: it searches
    // while the store lives (the store's end waits for a search under way) and answers none
    // once the store has ended.
    using SearchHandle = std::function<std::optional<ServerSearch>(const std::string& why, double timeout_s)>;
    SearchHandle search_handle();
    // The start of the last search, if any.
    std::optional<std::chrono::system_clock::time_point> last_search() const;

    ServerLink& link() { return *link_; }
    // The link, for work on another thread that may outlive this store (the link guards
    // itself).
    std::shared_ptr<ServerLink> shared_link() const { return link_; }
    // Waits until the product list has caught up with every version a reply named so far.
    void wait_products_synced() { syncer_->wait_idle(); }
    // Waits until the heartbeat's warmings of the read cache (the first one, and one a
    // login asked for) have ended: their reads run beside the caller's own calls.
    void wait_warmings() {
        if (heartbeat_) heartbeat_->wait_warmings();
    }
    // Calls operation `name` on the server with positional and named arguments as given,
    // for operations of the server's edition that this computer's lists do not hold.
    Record call_by_name(const std::string& name, const Record& args, const Record& kwargs);

  protected:
    // What a kind of client store makes differently: its offline box (the plain box when
    // empty), and whether its own constructor starts the heartbeat (`start_heartbeat`) once
    // its state is ready, since the heartbeat calls the store's `flush` and `prefetch`.
    struct ClientMaking {
        std::function<std::shared_ptr<OfflineBox>(const RemoteTarget&)> box;
        bool heartbeat_later = false;
    };
    RemoteStore(const RemoteTarget& target, std::shared_ptr<PairingBook> book, LinkTimes times,
                HeartbeatTimes beat, ClientMaking making);
    void start_heartbeat();
    // Stops the heartbeat and waits for it, and ends the searches of other threads (waiting
    // for one under way); a store whose heartbeat calls its own `flush` stops it before its
    // own members go.
    void stop_heartbeat();
    // A read answered through the read cache: the server's answer, kept; the kept one while
    // the server cannot be reached; ServerUnavailable without one.
    Record cached_call(const std::string& name, const Record& args, const Record& kwargs);
    // One call of `name` on the server, each try within `timeout_s` seconds; no offline path.
    Record call_within(const std::string& name, const Record& args, const Record& kwargs,
                       double timeout_s);
    // Reloads the whole product list from the server; false when it could not.
    bool refresh_products();
    Record forward(const std::string& name, std::vector<CallArg> args) override;
    // This computer's files of the server, named after its address, follow it to `to`.
    virtual void move_local_files(const ServerAddress& from, const ServerAddress& to);
    // Sends the request record of operation `name`; `path` is an export's target file.
    virtual Record send_call(const std::string& name, Record request, const std::string& path);

  private:
    Record with_request_id(const std::string& name, Record request);
    std::vector<std::string> search_targets(const std::string& last_host) const;
    // Sends the request, or answers it here while the server cannot be reached: from the
    // read cache, else by the operation's offline path.
    Record run(const std::string& name, Record request, const std::string& path,
               bool cached_read = false);
    // Sends the request within `limit` seconds (0: the link's own limit).
    Record send_request(Record request, double limit, const std::string& path);
    // The server answers again after a login made here offline: the same login is made on
    // the server, so the user's work goes on under a session of the server's.
    void resume_session();
    void warm_after_login();
    void prefetch_user_reads();
    // Lets the operation's answer hook keep what the till needs of a server's answer.
    void keep_answer(const OfflineCall& call, const Record& result);
    HeartbeatHooks heartbeat_hooks();
    // Opens online, or offline when the server does not answer and `can_open_offline`.
    void open(bool can_open_offline);
    void start_offline();
    void keep_attrs();
    // The server check of the opening; a server that does not answer is looked for once.
    Record first_ping();

    std::string mode_;
    std::shared_ptr<OfflineBox> box_;
    ReadCache reads_;
    std::shared_ptr<ServerLink> link_;
    std::shared_ptr<ClientProductCache> cache_;
    // Replies that name a new product version hand it here and return at once.
    std::shared_ptr<ProductSyncWorker> syncer_;
    RequestIds rids_;
    ClientLocalSettings local_;
    std::string product_type_;
    bool db_ok_ = false;
    mutable std::mutex mutex_;  // guards the names below
    std::string terminal_ = "Kassa";
    std::string user_name_;
    // A login let in by this till while the server was away, held until the server answers
    // again and gives it a session of its own (see resume_session).
    std::optional<std::pair<std::string, std::string>> offline_login_;
    std::shared_ptr<OutboxFlush> flusher_;
    std::optional<std::chrono::system_clock::time_point> last_search_;
    std::vector<std::string> discovery_targets_;
    // The code tables of the product list, for the look-ups made here while offline.
    std::mutex codes_mutex_;
    std::shared_ptr<const ProductCodes> codes_;
    ScaleFormat codes_format_{};
    HeartbeatTimes beat_;
    // What the search handles reach: this store until it ends.
    struct SearchGate {
        explicit SearchGate(RemoteStore* s) : store(s) {}
        std::mutex mutex;
        RemoteStore* store;
    };
    std::shared_ptr<SearchGate> gate_ = std::make_shared<SearchGate>(this);
    void close_searches();
    std::unique_ptr<Heartbeat> heartbeat_;  // the last member: it stops first
};

// The client store for `target`'s edition (the restaurant's has its own operations too).
std::unique_ptr<StoreInterface> open_remote_store(const RemoteTarget& target,
                                                  std::shared_ptr<PairingBook> book,
                                                  LinkTimes times = {});

}  // namespace varokan::net
