// The network diagnosis's checks and its report: this computer's name and addresses, its
// role, the connection to its server (five test connections, and a search for a server
// that moved when none answered) or the state of the LAN server running here with the
// computers in contact with it, the last network events and advice on what to change. Plain
// lines, to be read on screen and sent as they are to whoever helps the shop; they name no
// join code and no token.
//
// Threads: `diagnosis_report` runs on the diagnosis's own thread. It reaches the network
// only through the probes and reads only the facts it is given, which the window thread
// gathered; it touches no widget and no database.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/app_context.h"
#include "store/clock.h"
#include "store/record.h"

namespace varokan::app {

// What a search for a moved server found.
struct ServerSearchResult {
    enum class Found { NotPaired, Nobody, SameAddress, Moved, Unproved };
    Found found = Found::Nobody;
    std::string address;  // where the server answered ("host" or "host:port")
};

// What the window thread knows when the diagnosis opens.
struct DiagnosisFacts {
    std::string computer;  // this computer's name, "?" when it cannot be read
    // The LAN client store, when the window works through one.
    bool client_store = false;
    std::string server;  // its server as "host:port"
    bool offline = false;
    // The LAN server running here, and the tills in contact with it (by computer key).
    std::optional<LanServiceFacts> service;
    std::map<std::string, Record> terminals;
};

// How the checks reach this computer and the network; each is called on the diagnosis's
// thread and answers rather than throws (a throw counts as a failure of that check).
struct DiagnosisProbes {
    std::function<Record()> network_file;                 // read afresh
    std::function<std::vector<std::string>()> local_ips;  // IPv4, loopback aside
    std::function<bool()> test_connection;                // one test of the server link
    std::function<ServerSearchResult()> search;           // the search for a moved server
    std::function<std::vector<std::string>(size_t)> log_tail;
    std::function<double()> seconds;  // a clock that never goes back, for the test times
    std::function<TimePoint()> now;   // for the age of each till's last contact
};

// The report, line by line.
std::vector<std::string> diagnosis_report(const DiagnosisFacts& facts, const DiagnosisProbes& probes);

// The report of a diagnosis whose checks failed: the failure as a line, so the window
// always has something to show.
std::vector<std::string> failed_report(const std::string& error);

}  // namespace varokan::app
