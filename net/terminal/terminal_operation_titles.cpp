/*
 * Looks up a fixed table that turns an operation name into the Azerbaijani title shown to the
 * user.
 */
#include "net/terminal/terminal_operation_titles.h"

#include <map>

namespace varokan::net {

std::string rs_operation_title(const std::string& name) {
    // Built once, on the first call, and only read afterwards, so concurrent callers need no lock.
    static const std::map<std::string, std::string> titles = {
        {"rs_open_order", "Hesabın açılışı"},
        {"rs_add_item", "Hesaba məhsul"},
        {"rs_set_item_qty", "Sətrin sayı"},
        {"rs_set_item_note", "Sətrin qeydi"},
        {"rs_void_item", "Sətrin ləğvi"},
        {"rs_send", "Mətbəxə göndəriş"},
        {"rs_set_order", "Hesabın dəyişikliyi"},
        {"rs_close_empty", "Boş hesabın bağlanması"},
        {"rs_pay", "Hesabın ödənişi"},
        {"rs_staff_logout", "İşçinin çıxışı"},
    };
    auto it = titles.find(name);
    return it == titles.end() ? "" : it->second;
}

}  // namespace varokan::net
