// The demo shop: a complete edition database in a file of its own (the "demo" folder of
// the data folder), opened through its own store class so that it can be told from the
// shop's database, and never backed up.
//
// Threads: the thread that opened it, as every store: the window thread, or the worker that
// makes the demo database ready while the window shows the progress.
#pragma once

#include <optional>
#include <string>

#include "store/data_store.h"

namespace varokan {

// data folder / "demo" / "varokan_<mode>.db"; touches no file.
std::string demo_db_path(const std::string& mode);

class DemoStore : public DataStore {
  public:
    static constexpr bool demo = true;
    // Opens or creates the demo database at `db_path` (the edition's demo file when none
    // or empty), making its folder first.
    explicit DemoStore(const std::string& mode = "market",
                       const std::optional<std::string>& db_path = std::nullopt);
    bool is_demo() const override { return true; }
    // The demo shop keeps no copies.
    std::string backup(bool force = false) override;
};

}  // namespace varokan
