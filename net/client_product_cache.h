// A LAN client's copy of its server's product list: the list, its version and the server's
// product key, swapped as one whole; brought up to date from the server's replies (every
// reply names the server's version and key) by one synchronisation at a time, which asks
// for the products changed since the version held and falls back to the whole list. A copy
// is kept in the data folder so that an opening with an unchanged list downloads nothing.
//
// Threads: any thread: the window thread takes snapshots while the sync worker brings the list
// up to date; the state is guarded by its mutexes, and the saves run on the cache's own writer
// thread.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "store/product_cache.h"
#include "store/record.h"

namespace varokan::net {

// Sends one request record to the server and gives its reply record; raises the server's
// error, or ServerUnavailable when the server cannot be reached in its time limit.
using LanSend = std::function<Record(const Record& request)>;

// One consistent state of the cache: readers take it whole.
struct ProductSnapshot {
    ProductList products = std::make_shared<const Records>();
    int64_t version = -1;  // -1: not known yet
    std::string key;       // the server's product key, "" when it sent none
};

// The server whose list is saved: the saved file is named after these.
struct ProductCachePlace {
    std::string host;
    int port = 0;
    std::string mode;
};

using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;

class ClientProductCache {
  public:
    // Unforced saves of the file come at most this often.
    static constexpr std::chrono::seconds SAVE_EVERY{20};

    // Without a `place` nothing is saved or read from the disk. `clock` times the saves.
    explicit ClientProductCache(LanSend send, std::optional<ProductCachePlace> place = std::nullopt,
                                SteadyNow clock = {});
    // Waits for a save under way, so the file holds a whole list.
    virtual ~ClientProductCache();
    ClientProductCache(const ClientProductCache&) = delete;
    ClientProductCache& operator=(const ClientProductCache&) = delete;

    // The current list, version and key together.
    ProductSnapshot snapshot() const;

    // After a reply naming the server's version `ver` and key `key`: brings the list up to
    // date when they differ from what is held. Only one synchronisation runs at a time; a
    // call while one runs returns at once, and the running one then goes on to the newest
    // version seen. Never raises: a failed synchronisation keeps the old list, and the next
    // reply that differs tries again.
    virtual void on_reply(int64_t ver, const std::string& key);

    // Replaces the whole state (an offline opening from a saved copy, a test).
    void replace(ProductSnapshot snap);

    // At an online opening whose server names `key`: takes the saved list when it belongs
    // to exactly that key. A damaged file is set aside and noted in the network log.
    bool load(const std::string& key);
    // An online opening: the saved list when it is the server's current one, else the
    // whole list downloaded (and saved). Raises what `refresh` raises.
    void open(const std::string& key);
    // An offline opening: the saved list whatever its key, its version left unknown so that
    // the first synchronisation after the link returns downloads the whole list.
    bool load_offline();
    // Downloads the whole list and saves it at once. Raises what the send raises (or a
    // reply that cannot be used); the old state stays then.
    void refresh();
    // The sale screen's reload when a code matches no product: false when the server cannot
    // be reached, true when reloaded; the server's errors pass. The store answers false
    // itself while it works offline.
    bool refresh_products();
    // Brings the list to the server's current version by a delta, or by the whole list
    // after a delta failure that was not an unreachable server (from then on always the
    // whole list). Raises ServerUnavailable with nothing changed, and the whole list's
    // errors.
    void sync();
    // A reply that carried the whole list; one whose list is not a list is left alone.
    void take_list(const Record& products, int64_t ver, const std::string& key);

    // True once a delta failed for a reason other than an unreachable server.
    bool deltas_off() const { return delta_off_.load(); }
    // The saved file's path (its folder is made), or nothing without a place.
    std::optional<std::string> cache_path() const;
    // The server is now at `to`: the saved file is renamed to the new address's name unless
    // a file stands there already (then both stay as they are), and later saves go there. A
    // file-system error leaves the old file; the next save writes the new one.
    void move_to(ProductCachePlace to);
    // Waits until every save started so far is written (or has failed).
    void wait_saved();

  protected:
    LanSend send_;

  private:
    struct PendingSave {
        std::string path;
        ProductSnapshot snap;
    };

    // The saved list (of `key`, or of any key) with its key; version unknown.
    std::optional<ProductSnapshot> read_saved(const std::optional<std::string>& key);
    // The whole list, with the turn to fetch held.
    void download();
    void commit(ProductSnapshot next, bool force_save);
    void save(bool force);
    void writer_loop();
    bool differs_from_held(int64_t ver, const std::string& key) const;
    // A reply named another version than the one held after the `seen`-th note.
    bool newer_noted_since(uint64_t seen) const;
    bool sync_quietly() noexcept;

    mutable std::mutex mutex_;
    ProductSnapshot snap_;
    ProductSnapshot noted_;  // the newest version and key a reply named (no list)
    uint64_t noted_count_ = 0;

    std::atomic<bool> syncing_{false};
    std::mutex fetch_mutex_;  // one download or delta at a time
    std::atomic<bool> delta_off_{false};

    mutable std::mutex place_mutex_;  // guards `place_`, which a moved server changes
    std::optional<ProductCachePlace> place_;
    SteadyNow clock_;
    std::optional<std::chrono::steady_clock::time_point> last_save_;

    std::mutex save_mutex_;
    std::condition_variable save_cv_;
    std::optional<PendingSave> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

// The list `held` with `changed` put in place of the records of their ids (or appended)
// and the records of the `removed` ids dropped; the order of the others kept. Raises
// std::invalid_argument when `changed` or `removed` is not a list.
Records apply_product_delta(const Records& held, const Record& changed, const Record& removed);

}  // namespace varokan::net
