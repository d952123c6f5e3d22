// Deleting a supplier from the suppliers screen: the question, the store's deletion and its
// refusal, then the list refreshed.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

#include "store/record.h"

namespace varokan::app {

class AppContext;

// Asks "«name» silinsin?"; on yes asks the store to delete the supplier `sid` (forced, so
// that its documents go too, only for the service login), shows a refusal in the box
// "Mümkün deyil" and then runs `refresh`, refused or not. On no nothing happens.
void _supplier_delete(AppContext& ctx, const Record& sid, const std::string& name,
                      const std::function<void()>& refresh);

}  // namespace varokan::app
