// Sample data for demonstration databases.
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan {

// Sample products of the edition's product type (EAN-13 barcodes for shop goods).
Records seed_products(const std::optional<std::string>& mode = std::nullopt);
// A week of random sample sales over the given products, oldest first.
Records seed_sales(const Records& products);

}  // namespace varokan
