// A LAN server on the loopback and a paired computer's send function to it, as a client
// store's request path gives one to its product cache and heartbeat: the device token and
// the delta mark go with every request, the server's errors come back as errors and a
// server that does not answer as ServerUnavailable.
#pragma once

#include "net/client_product_cache.h"
#include "net/client_store.h"
#include "net/tagged_json.h"
#include "store/errors.h"
#include "tests/net/lan_server_fixture.h"

namespace varokan::testing {

class CacheLanTest : public LanServerTest {
  protected:
    net::LanSend sender() {
        if (device.empty()) device = pair();
        return [this](const Record& request) {
            Record body = request;
            body["token"] = device;
            body["dv"] = 1;
            const RawReply r = post(body);
            if (r.status == 0) throw net::ServerUnavailable("Server cavab vermir");
            Record reply = net::decode_tagged(r.json());
            const std::string kind = text_of(member(reply, "error"));
            const std::string msg = text_of(member(reply, "msg"));
            if (kind == ValidationError::kind()) throw ValidationError(msg);
            if (kind == PermissionError::kind()) throw PermissionError(msg);
            if (!kind.empty()) throw std::runtime_error(kind + ": " + msg);
            return reply;
        };
    }
};

}  // namespace varokan::testing
