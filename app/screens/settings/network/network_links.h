// What the network page reaches beyond its context: the LAN server running in this program,
// the network diagnosis window, the connection test and the end of the program after a
// change of role. Each is one function; an empty one takes the program's own (the window's
// running server, `net::test_connection`, the window's close without questions, the network
// diagnosis window). Tests and the window's other parts put theirs in.
//
// Window thread, except `test`, which runs on a worker thread.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace varokan::net {
class LanServer;
}

namespace varokan::app {

class AppContext;

struct NetworkPageLinks {
    // The LAN server running in this program, or null.
    std::function<net::LanServer*()> lan_server;
    // Opens the network diagnosis window.
    std::function<void()> diagnosis;
    // Tests (and pairs with `code` when not yet paired) the server at host:port: (ok, text).
    std::function<std::pair<bool, std::string>(const std::string& host, int port,
                                                const std::string& code)>
        test;
    // Ends the program at once, without the questions of the close box.
    std::function<void()> close_program;
    // Opens the branch network window on a tab.
    std::function<void(const std::string& tab)> branches;
};

// The links every network page takes (empty functions: the program's own).
NetworkPageLinks& network_page_links();

// The links with the program's own put in for the empty ones, for the window of `ctx`.
NetworkPageLinks network_links_for(AppContext& ctx);

}  // namespace varokan::app
