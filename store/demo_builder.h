// The builder of the demo shop's database: "Demo Market" with goods in nine categories,
// six suppliers and their receipts, 45 customers, two cashiers and three sellers, then a
// shift a day with its sales over the past days, a few refunds, expiry dates and empty
// shelves. Every chance comes from one generator seeded by the caller, so two builds with
// one seed at one moment hold the same shop; only record ids differ.
//
// The build runs on its caller's thread over a store of its own; it calls `progress` on
// that thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "store/demo_store.h"

namespace varokan {

// The build's progress: a fraction from 0 to 1 that never falls and a short text.
using DemoProgress = std::function<void(double, const std::string&)>;

// Builds the demo database anew at `path` (the edition's demo file when empty): the old
// file and its journal go first. `days` (at least 1) is the length of the history. Gives
// the open store. A failure part-way leaves a partly filled file, which the next build
// deletes.
std::unique_ptr<DemoStore> build_demo(const std::string& mode = "market",
                                      const std::string& path = "", int days = 60,
                                      const DemoProgress& progress = {}, uint64_t seed = 7);

// A demo file is reused while its build is at most this many days old.
inline constexpr int DEMO_KEEP_DAYS = 7;

// Whether the demo file at `path` opens and was built within DEMO_KEEP_DAYS of now.
bool demo_file_fresh(const std::string& mode, const std::string& path);
// Makes the demo file at `path` ready for opening: built anew unless it is fresh. Opens its
// own connections and leaves none open, so it runs on any thread; gives whether it built.
bool prepare_demo(const std::string& mode, const std::string& path,
                  const DemoProgress& progress = {});

}  // namespace varokan
