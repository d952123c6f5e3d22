// One HTTPS request of a LAN client to its shop server, with one time limit for connecting
// and for every wait for data. Connections to a pinned server are kept open between
// requests; a pairing uses a connection of its own. The server's certificate is
// checked against the fingerprint pinned at pairing; before pairing the certificate the
// server shows is only recorded, so that the pairing can pin it.
//
// Threads: any thread; a request waits on the calling thread up to its time limit, and the pool
// of kept connections is guarded by a mutex.
#pragma once

#include <string>

namespace varokan::net {

struct HttpsRequest {
    std::string host;
    int port = 0;
    std::string method = "GET";  // "GET" or "POST"
    std::string path;
    std::string body;          // a POST's JSON text
    double timeout_s = 15;
    std::string pin;           // the pinned fingerprint; empty: record what the server shows
    bool accept_gzip = true;
};

struct HttpsResult {
    enum class Outcome { Reply, Status, Refused, Failed } outcome = Outcome::Failed;
    int status = 0;
    std::string body;      // as sent (compressed when `gzipped`)
    bool gzipped = false;  // the reply's Content-Encoding is exactly "gzip"
    std::string why;       // a failure's reason for the user
    std::string fingerprint;  // of the certificate the server showed
};

// Reply: a 2xx answer. Status: any other HTTP status. Refused: the connection could not be
// made, so nothing reached the server. Failed: a time-out, a broken connection or a server
// whose certificate is not the pinned one.
HttpsResult https_request(const HttpsRequest& req);

// Closes the connections kept open to host:port (a client store that closes leaves the
// server none to wait for).
void close_kept_connections(const std::string& host, int port);

// The body of a reply, unpacked when it came compressed. Raises std::runtime_error
// "cavab xarab gəldi: ..." for broken compressed data.
std::string reply_text(const HttpsResult& res);

}  // namespace varokan::net
