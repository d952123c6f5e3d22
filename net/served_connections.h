// The connections a server of this process accepted, ended when the server stops: the HTTP
// layer keeps an idle connection's request thread waiting for the next request until its
// keep-alive time has run out, and a stop waits for every request thread.
#pragma once

namespace varokan::net {

// Ends the reading side of every connected TCP socket of this process whose own port is
// `port`: the connections accepted on that port (a connection this process made to it has
// a port of its own and stays). A request thread waiting for the next request sees the
// connection end at once; one still answering a request sends its reply first.
void end_served_connections(int port);

}  // namespace varokan::net
