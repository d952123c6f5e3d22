// Who may change the restaurant's catalogue through the screens that change it (the
// product catalogue and the costing screen): the check a store operation makes for the
// user acting on the store, on this computer as for a LAN client's session.
#pragma once

namespace varokan {
class DataStore;
}

namespace varokan::restaurant {

// Throws PermissionError "İcazə yoxdur" unless the acting user may open the catalogue
// ("products") or the costing screen ("recipes"): an administrator or the service login
// always may; a custom role when its list of views names one of them; a role without its
// own list by its base role, where only the operator's row holds them. A store nobody acts
// on (the program's own work, a tool) is not held back.
void check_catalogue_actor(DataStore& store);

}  // namespace varokan::restaurant
