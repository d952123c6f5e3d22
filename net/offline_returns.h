// Refunds and partial returns on a LAN till while its server is away, of the sales its own
// journal holds (made here offline, or taken online and journalled): the operation is
// queued with every id and time the server needs to repeat it exactly, the sale is marked
// refunded in the journal, the goods that stay with the customer become a new sale (the
// remainder) journalled and queued with the return, and the till's product list shows the
// stock at once. The return right is checked on the till for the user logged in here; a
// return code the till accepted travels to the server with the return it allowed, and is
// good there for that return alone.
//
// Threads: the thread of the store call being served (the window thread, for a till); the box
// guards itself.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::net {

inline constexpr const char* NOT_THIS_TILLS_SALE =
    "Oflayn rejimdə yalnız bu kassada vurulan çeki qaytarmaq olar (və ya çek artıq qaytarılıb)";
inline constexpr const char* WRONG_CODE_OFFLINE = "Qaytarma kodu səhvdir (oflayn yoxlama)";
inline constexpr const char* PARTIAL_RETURN_REASON = "Qismən qaytarma (oflayn)";
inline constexpr const char* NOT_CACHED_TEXT =
    "Oflayn rejim: bu məlumat bu kompüterdə yoxdur — serverlə əlaqə lazımdır";

// A line's quantity as the return's refusal shows it: up to three decimals, no trailing zeros.
std::string quantity_text(double quantity);

}  // namespace varokan::net
