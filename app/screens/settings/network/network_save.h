// What the network page's save does with this computer's network file, decided before any
// window or network is touched: the new file, whether the server typed for a client is
// tested first and whether the user is asked before the computer becomes a client.
//
// Any thread (pure).
#pragma once

#include <cstdint>
#include <string>

#include "store/record.h"

namespace varokan::app {

// The choices on the page when save is pressed.
struct NetworkChoice {
    std::string role;        // "standalone", "server" or "client"
    std::string terminal;    // the till name; "" for "Avtomatik"
    std::string host, port, code;  // the client form (read only for the client role)
    bool multi = false;
};

struct NetworkSavePlan {
    std::string refusal;      // non-empty: nothing is done, this is the answer
    bool changed = false;     // false: nothing to write
    Record next;              // the file to write
    bool check = false;       // the server is tested first (`host`, `port`, `code`)
    bool ask_client = false;  // the "Müştəri rejimi" question is asked after the test
    std::string host, code;
    int port = 0;
    NetworkChoice choice;  // what is written
};

// The plan for `current` (the network file as it stands; an object) and the page's choices.
// `unsent` is the number of offline sales this computer's client store still has to send:
// a client that would change its role with any is refused, naming them.
NetworkSavePlan plan_network_save(const Record& current, const NetworkChoice& choice,
                                  int64_t unsent);

// Sets the keys the page owns in `cfg`: the role and the till name, and for a client its
// server (`port` already checked); every other key stays as it is.
void apply_network_choice(Record& cfg, const NetworkChoice& choice, int port);

// Whether `port` (trimmed) is a TCP port written in digits: 1 to 65535.
bool port_text_ok(const std::string& port);

// The refusal of a role change while offline sales wait.
std::string unsent_sales_text(int64_t unsent);

}  // namespace varokan::app
