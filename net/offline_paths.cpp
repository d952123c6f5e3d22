/*
 * Gathers the subjects' offline forms into one table that callers share by reference.
 */
#include "net/offline_paths.h"

namespace varokan::net {

const OfflinePaths& offline_paths() {
    // Concurrent first callers wait here until the lambda has filled the table.
    static const OfflinePaths paths = [] {
        OfflinePaths p;
        add_offline_sale_paths(p);
        add_offline_shift_paths(p);
        add_offline_login_paths(p);
        add_offline_return_paths(p);
        add_offline_code_paths(p);
        add_offline_till_read_paths(p);
        add_offline_local_paths(p);
        return p;
    }();
    return paths;
}

}  // namespace varokan::net
