// The dashboard's "⚠  Diqqət tələb edir" card: what the manager should look at now (goods
// out of stock or low, customers over their credit limit, Z reports not in the safe,
// expiring goods, stock counts phones sent), each a line with its count and a "Bax →" link
// to the screen or panel that deals with it. "✓  Hər şey qaydasındadır" only when
// everything was read and nothing is wrong: a figure that could not be read is said so,
// never taken for none.
//
// Window thread only.
#pragma once

#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;

inline constexpr const char* ALL_FINE = "✓  Hər şey qaydasındadır";

struct AttentionEntry {
    std::string icon, message, key;
};

struct AttentionList {
    std::vector<AttentionEntry> entries;
    bool unread = false;  // some figure of the list could not be read
};

// The expiry line: "Son tarix: 1 keçib, 3 yaxınlaşır" or "Son tarixi yaxınlaşır: 4 mal".
std::string expiry_message(int listed, int past);

// The checks in their order from the page's extras (null when they could not be read).
AttentionList attention_list(AppContext& ctx, const Record& extra);

// Builds the card into `trio`'s row 0, column 1.
void attention_card(AppContext& ctx, ui::Widget* trio, const Record& extra);

}  // namespace varokan::app
