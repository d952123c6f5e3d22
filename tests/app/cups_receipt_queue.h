// A receipt printer on a print server of the test's own (tests/platform/private_cups.h): a
// raw queue "Cek" whose device writes each job into a file, set as the window's receipt
// printer in ESC/POS mode. `skip` says why it cannot run here (cupsd missing, not root, or
// the server did not start); empty when it runs.
#pragma once

#include <unistd.h>

#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/printing.h"
#include "tests/platform/private_cups.h"

namespace varokan::testing {

struct CupsReceiptQueue {
    template <class Window>
    explicit CupsReceiptQueue(Window& window) {
        if (find_program("cupsd").empty() || find_program("lpadmin").empty()) {
            skip = "cupsd or lpadmin is not installed (cups-daemon, cups-client)";
            return;
        }
        if (geteuid() != 0) {
            skip = "the private print server needs root";
            return;
        }
        cups = std::make_unique<PrivateCups>();
        spooler = platform::make_system_spooler(3000, cups->socket());
        if (!cups->wait_ready(*spooler)) {
            skip = "cupsd did not start: " + cups->log();
            return;
        }
        added = cups->lpadmin({"-p", "Cek", "-v", "capture:" + cups->file("cek.bin").string(), "-E"}) == 0;
        platform::Platform os = platform::system_platform();
        os.spooler = spooler.get();
        window.set_os(os);
        window.settings["receipt_print_mode"] = "escpos";
        window.settings["receipt_printer"] = "Cek";
    }
    // What the printer received, once it has (empty after a while without a job).
    std::string printed() const { return wait_for_file(cups->file("cek.bin")); }

    std::string skip;
    bool added = false;  // the queue was made
    std::unique_ptr<PrivateCups> cups;
    std::unique_ptr<platform::Spooler> spooler;
};

}  // namespace varokan::testing
