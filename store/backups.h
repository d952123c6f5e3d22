// Backups of the edition database and the recovery note beside it.
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan {

// Safety copies whose names begin so; the five newest of them are kept.
extern const char* const SAFETY_PREFIXES[3];

// Reads "vr_berpa_{mode}.json" in `folder` (the data folder when nothing); merges the
// named values of `values` (a record) into it and writes it back when any are given.
Record recovery_note(const std::string& mode, const std::optional<std::string>& folder = std::nullopt,
                     const Record& values = Record::object());

}  // namespace varokan
