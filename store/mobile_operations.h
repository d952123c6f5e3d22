// The phone till's paired phones and phone PINs, as a LAN client's phone till settings page
// reaches them: administrators only, and the device list without the key digests. The rest of
// the phone till's store work (pairing, the key check, PIN login, the phone sale, receipt and
// new product, the phone rights) has no entry here: it runs only where the phone till server
// runs, for the user of a phone session, so no LAN caller can name a user or guess PINs.
// Each entry is written as operations.h explains; the list is joined there.
//
// Threads: the store runs these on the window thread, which owns its connection; LAN request
// threads hand them to it through the main-thread invoker.
#pragma once

#define VAROKAN_MOBILE_OPERATIONS(OP, SOP)                                                         \
    OP(Records, mobile_devices, ACC_ADMIN)                                                         \
    OP(bool, mobile_remove_device, ACC_ADMIN, (R, const std::string&, dev_id))                     \
    OP(std::optional<std::string>, mobile_rename_device, ACC_ADMIN,                                \
       (R, const std::string&, dev_id), (R, const std::string&, name))                             \
    OP(std::optional<std::string>, set_mobile_pin, ACC_ADMIN, (R, const std::string&, username),   \
       (D, const std::string&, pin, ""))                                                           \
    OP(bool, mobile_pin_set, ACC_ADMIN, (R, const std::string&, username))
