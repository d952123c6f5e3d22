// The demo shop: a complete edition database in a file of its own (the "demo" folder of
// the data folder), opened through its own store class so that it can be told from the
// shop's database, and never backed up.
#pragma once

#include <functional>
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

// Reports the build's progress: a fraction from 0 to 1 and a line of text ("" keeps the
// line shown).
using DemoProgress = std::function<void(double, const std::string&)>;

// Builds the demo database anew at `path` (the old file goes): the shop's name, sample
// goods and sales, every account with DEMO_PASSWORD, and meta demo_built; gives the open
// store.
std::unique_ptr<DemoStore> build_demo_db(const std::string& mode, const std::string& path,
                                         const DemoProgress& progress = {});

}  // namespace varokan
