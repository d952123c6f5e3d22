// The warning box a front-office screen shows for a store refusal: the refusal's Azerbaijani
// text under the operation's title. Only the store's refusals are caught (store_refusal.h);
// any other error goes on to the window's handler of callback errors.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "app/dialogs/dialogs_service.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/front_office/store_refusal.h"

namespace varokan::restaurant::fo {

// Runs `write`; true when the store took it, false when it refused (the warning titled
// `title` has been shown then).
template <class Write>
bool passed_or_warned(FrontOffice& fo, const std::string& title, Write&& write) {
    const std::optional<std::string> refusal = store_refusal(std::forward<Write>(write));
    if (refusal) fo.dialogs().warning(title, *refusal);
    return !refusal;
}

}  // namespace varokan::restaurant::fo
