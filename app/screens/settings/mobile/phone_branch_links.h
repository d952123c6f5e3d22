// The branch link for the owner's phone: the phone till address of one store followed by
// "/#br=" and the list of the LAN client's stores ({"n": name, "u": "http://host:8780"}) as
// URL-safe base64 of its UTF-8 JSON text. The link carries names and addresses only, never
// a join code, key or PIN; the list travels in the fragment, which no page request sends.
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::app {

struct PhoneBranchLink {
    std::optional<std::string> link;  // none with fewer than two stores
    Records stores;                   // the store list it was made of (maybe empty)
};

// The link of the network file `cfg`: only a LAN client's file ("role" "client") lists
// stores. It begins at the store whose host is `current_host` (the server this computer
// works with), else at the first.
PhoneBranchLink phone_branches_link(const Record& cfg, const std::optional<std::string>& current_host);

// The list as the link writes it: a JSON array, ", " and ": " between members, letters
// outside ASCII as themselves.
std::string phone_branch_list_json(const Records& stores);

// The WhatsApp share address of the link.
std::string phone_branch_share_url(const std::string& link);

}  // namespace varokan::app
