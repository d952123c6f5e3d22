// The connections a server of this process accepted, ended when the server stops (and one
// of them when its request was refused): the HTTP
// layer keeps an idle connection's request thread waiting for the next request until its
// keep-alive time has run out, and a stop waits for every request thread.
//
// Threads: any thread; no state of its own (it looks the connections up in the process's open
// descriptors).
#pragma once

#include <string>

namespace varokan::net {

// Ends the reading side of every connected TCP socket of this process whose own port is
// `port`: the connections accepted on that port (a connection this process made to it has
// a port of its own and stays). A request thread waiting for the next request sees the
// connection end at once; one still answering a request sends its reply first.
void end_served_connections(int port);

// Ends the one connection accepted on `port` from `peer_ip`:`peer_port`, both ways: its
// request thread sees it end and lets it go. For a connection whose answer is out but whose
// unread bytes must not be taken for another request.
void end_served_connection(int port, const std::string& peer_ip, int peer_port);

}  // namespace varokan::net
