// The store operations of the phone till's devices and PINs: the bodies live with the rest of
// the phone till's store work (phone_devices.cpp); the device list leaves the store without
// its key digests.
#include "store/data_store.h"
#include "store/phone_devices.h"

namespace varokan {

Records DataStore::mobile_devices() { return mobile_devices_shown(*this); }

bool DataStore::mobile_remove_device(const std::string& dev_id) {
    return varokan::mobile_remove_device(*this, dev_id);
}

std::optional<std::string> DataStore::mobile_rename_device(const std::string& dev_id,
                                                           const std::string& name) {
    return varokan::mobile_rename_device(*this, dev_id, name);
}

std::optional<std::string> DataStore::set_mobile_pin(const std::string& username,
                                                     const std::string& pin) {
    return varokan::set_mobile_pin(*this, username, pin);
}

bool DataStore::mobile_pin_set(const std::string& username) {
    return varokan::mobile_pin_set(*this, username);
}

}  // namespace varokan
