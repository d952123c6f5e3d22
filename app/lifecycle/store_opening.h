// Opening this computer's own edition database at start-up, through the recovery centre
// when it must be (app/lifecycle/store_opening.cpp), and the hooks of the opening that the
// window answers and an edition or a test may replace (`StoreOpeningHost`): this
// computer's network file among them. The role decision of the start-up, which picks this
// road or a LAN client store by that file, is the window's `_open_store`
// (app/lifecycle/open_store.cpp).
//
// Window thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "store/record.h"

namespace varokan {
class DataStore;
class StoreInterface;
}  // namespace varokan

namespace varokan::app {

class StoreOpeningHost {
  public:
    virtual ~StoreOpeningHost() = default;

    // This computer's network file (network.json in the data folder) as a map; an empty
    // map when it is missing, unreadable or not an object. Its role decides the store the
    // window opens; its layout choices the shell the window builds.
    virtual Record _load_config() const = 0;
    // The store opened on this computer's own database, for the edition mode.
    virtual std::unique_ptr<DataStore> open_local_store(const std::string& mode) const = 0;
    // The LAN client store of a single-server client: the network file's server with
    // offline opening allowed, then the servers this computer used before (the one that
    // answers is written into `cfg`); a server reached online is remembered, the till name
    // set. Throws the first error when none can be reached.
    struct ClientStore {
        std::unique_ptr<StoreInterface> store;
        bool offline = false;  // opened from the offline cache, the server did not answer
    };
    virtual ClientStore _open_client(const std::string& mode, Record& cfg) = 0;
    // The shop chooser of a client with several shops (app/screens/shop_chooser/): the
    // chosen shop's store, or null for this computer's own database. Closing it with the
    // window's close box ends the program.
    virtual std::unique_ptr<StoreInterface> _pick_store(const std::string& mode, Record& cfg) = 0;
    // Why this edition's database must be recovered before it is opened, or none (the
    // window asks store/recovery.h's `db_needs_recovery`).
    virtual std::optional<std::string> _db_needs_recovery(const std::string& mode) = 0;
    // The recovery centre: true once a backup was put in place or an empty database was
    // started (its description left in the opening's `_recovered`). Until it exists the
    // reason is shown in an error box and the answer is false, which ends the program.
    virtual bool _recovery_center(const std::string& mode, const std::string& reason) = 0;
    // A Retry/Cancel box over the window; true for Retry.
    virtual bool _ask_retry(const std::string& title, const std::string& message) = 0;
    // Quitting during start-up: destroys the window and ends the program with status 0.
    [[noreturn]] virtual void _quit_start() = 0;
};

class StoreOpening {
  public:
    explicit StoreOpening(StoreOpeningHost& host) : host_(host) {}
    // This computer's own edition database: through the recovery centre when the file has
    // vanished on a computer that had one, when it does not open, or when it fails its
    // integrity check (the store's damage notice is the reason; the program never works on a
    // damaged file); after a recovery one audit row "Bərpa mərkəzi". Does not return when
    // the user quits the recovery centre.
    std::unique_ptr<StoreInterface> _open_local(const std::string& mode);
    std::string _recovered;  // what the recovery centre did, "" when it did nothing

  private:
    StoreOpeningHost& host_;
};

}  // namespace varokan::app
