// Sample data for demonstration databases.
//
// Threads: any thread; the on/off switch is atomic and the samples are made anew at each call.
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan {

// Whether a brand-new edition database is filled with sample data at its first opening.
// Off in every shipped build.
inline constexpr bool DEMO_DATA = false;

// The switch in force: DEMO_DATA unless a test has turned it.
bool demo_data_enabled();
// For tests only: turns the first-run sample data on or off.
void set_demo_data_enabled(bool on);

// Sample products of the edition's product type (EAN-13 barcodes for shop goods); all
// of them when no mode is given, none for an unknown mode.
Records seed_products(const std::optional<std::string>& mode = std::nullopt);
// A week of random sample sales over the given products, oldest first.
Records seed_sales(const Records& products);

}  // namespace varokan
