// The label settings of this computer as one record, read afresh on every call: every key
// of the label defaults (devices/label_style.h), in their order, with the stored text where
// one is stored and not empty. On a LAN client the printer, language, size, gap and kind
// come from this computer's own network file (net/lan_link.h keeps them there), the style
// keys from the server.
//
// Window thread only (it reads the store).
#pragma once

#include <string>
#include <utility>

#include "store/record.h"

namespace varokan::app {

class AppContext;

// The label settings record; an error of the settings store reaches the caller.
Record _label_cfg(AppContext& ctx);

// The size choice of the label settings: label_w, "×", label_h and " mm" ("30×20 mm").
std::string label_size_text(const Record& cfg);

// Width and height of a size choice: every " mm" removed, split at "×" (U+00D7, not the
// letter x), "20" standing in for a missing height, each part trimmed. "50" gives
// ("50", "20").
std::pair<std::string, std::string> split_label_size(const std::string& size);

}  // namespace varokan::app
