// The category rules the till applies, renewed after a change of the rules or of the names
// they are kept under.
//
// Window thread only.
#pragma once

namespace varokan::app {

class AppContext;

// Hands the store's `cat_rules` to the till; when they cannot be read the till keeps what
// it has (the change itself is already stored).
void renew_till_rules(AppContext& ctx);

}  // namespace varokan::app
