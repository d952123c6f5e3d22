// The store's refusals as the front-office screens take them: the Azerbaijani text of a
// ValidationError or PermissionError, which the screens show (or drop) as their own;
// any other failure goes on to the window's error handling.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>

#include "store/errors.h"

namespace varokan::restaurant::fo {

// Runs `call`; none when the store accepted it, else the text of its refusal.
template <class Call>
std::optional<std::string> store_refusal(Call&& call) {
    try {
        call();
        return std::nullopt;
    } catch (const ValidationError& e) {
        return std::string(e.what());
    } catch (const PermissionError& e) {
        return std::string(e.what());
    }
}

}  // namespace varokan::restaurant::fo
