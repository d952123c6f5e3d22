// The front office's answer to a store refusal: the refusal's Azerbaijani text in a warning
// box with the operation's title. Only the store's refusals are caught; any other error
// goes on to the window's handler of callback errors.
//
// Window thread only.
#pragma once

#include <string>

#include "app/dialogs_service.h"
#include "restaurant/front_office/front_office.h"
#include "store/errors.h"

namespace varokan::restaurant::fo {

// Runs `write`; true when it went through, false when the store refused it (the warning
// titled `title` has been shown then).
template <class Write>
bool passed_or_warned(FrontOffice& fo, const std::string& title, Write&& write) {
    try {
        write();
        return true;
    } catch (const ValidationError& e) {
        fo.dialogs().warning(title, e.what());
    } catch (const PermissionError& e) {
        fo.dialogs().warning(title, e.what());
    }
    return false;
}

}  // namespace varokan::restaurant::fo
