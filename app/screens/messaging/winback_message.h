// One win-back message: the settings record it is built from, the polite form of address
// after the first name, the text with its come-back coupon, and the sending to one customer
// (WhatsApp opened, or the text copied when WhatsApp sending is off) recorded as sent.
//
// Window thread only (the store is the window's).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "store/record.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;

// The win-back settings, read from meta at every call.
struct WinbackCfg {
    double pct = 10;   // come-back coupon percent, 0..50; 0 makes no coupon
    long days = 7;     // days a come-back coupon stays valid, 1..60
    std::string tpl;   // the message to a lapsed customer
    std::string btpl;  // the reminder to a bonus holder
};
WinbackCfg _wb_cfg(AppContext& ctx);

// A whole number written with blanks around it at most; none for anything else ("7.5",
// letters, an empty text).
std::optional<long> whole_of_text(const std::string& text);

// The shop's name in messages: meta `business_name`, "Mağazamız" when it is empty.
std::string message_shop_name(AppContext& ctx);

// "xanım", "bəy" or "" from the last of the name's words (fewer than two words give "").
std::string _muraciet(const Texts& parts);

// Every "{name}" of `text` whose name is a key of `values` becomes its value, in one pass
// from left to right: a value put in is never read for placeholders again, so a customer
// named "{kod}" keeps that name. Unknown placeholders stay as written.
std::string fill_placeholders(const std::string& text, const std::map<std::string, std::string>& values);

// The message of `kind` ("lapsed", anything else a bonus reminder) to customer `c` (`id`,
// `name`, `bonus`) and the coupon code it carries ("" when none). A lapsed customer with a
// coupon percent above 0 gets the unused come-back coupon already made for them at this
// percent, or a new one: repeating a message never piles up coupons.
std::pair<std::string, std::string> _wb_text(AppContext& ctx, const std::string& kind, const Record& c);

// Sends the message of `kind` to `c` (`id`, `name`, `phone`, `bonus`) over `parent`: true
// when it was handed over and recorded as sent (mark and audit row written by the store for
// the session's user), false when WhatsApp is on and the phone gives no usable number.
bool _wb_send(AppContext& ctx, const std::string& kind, const Record& c, const ui::Widget* parent);

}  // namespace varokan::app
