// The summaries the shop publishes on the maker's site: the owner's cabinet figures and the
// customers' bonus page list. Each goes as gzip-compressed UTF-8 JSON in one signed request.
//
// Threads: worker threads only; the payload is built beforehand on the window thread. Never
// throws: every failure comes back as (false, "Kind: text"), at most 300 characters.
#pragma once

#include <string>
#include <utility>

#include "store/record.h"

namespace varokan::net {

// (true, "<days> gün göndərildi") once the cabinet service accepts `payload`.
std::pair<bool, std::string> cabinet_send(const Record& payload, const std::string& app,
                                          const std::string& shop = "",
                                          const std::string& machine = "");

// (true, "<n> alıcı göndərildi") once the bonus page service accepts `payload`: the
// service's count `n`, or else the number of rows sent.
std::pair<bool, std::string> bonus_send(const Record& payload, const std::string& app,
                                        const std::string& shop = "",
                                        const std::string& machine = "");

}  // namespace varokan::net
