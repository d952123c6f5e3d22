// A branch relay for the tests, run as a process of its own on 127.0.0.1: TLS with a
// certificate of the test authority, one JSON line each way per connection, the state of
// its networks in memory. It keeps the rules the stores rely on (the envelope, the centre's
// operations, one use of an invitation code, removed devices refused) and has a few
// controls a test uses to play a faulty or hostile relay ("test_ctl").
//
// Usage: test_relay CERT KEY PORT_FILE
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "net/filial/key_agreement.h"

using Json = nlohmann::ordered_json;

namespace {

// Guards the state below except answer_after_ms. answer takes it once for a whole request, so the
// handlers run one at a time and must not lock it again; std::mutex is not recursive.
std::mutex lock;
std::mt19937_64 rng{std::random_device{}()};
Json nets = Json::object();  // gid → network
std::map<std::string, std::string> invites;  // code → gid
std::map<std::string, std::string> requests;  // rid → gid
std::set<std::string> swallow_ops;  // ops whose next request is done but not answered
std::map<std::string, int> op_counts;  // requests of each op so far
std::map<std::string, int> refuse_at;  // op → the number of its request refused with "busy"
std::map<std::string, int> slow_ms;  // op → how long its next request waits before the answer
thread_local int answer_after_ms = 0;  // the wait of the request this thread serves
int next_id = 1;

// All kinds of id draw on one counter, so a number is used once whatever its prefix. On a fresh
// relay the first network gets b1 and d2, a join request right after it r3, and its approval b4
// and d5.
std::string id(const char* prefix) { return prefix + std::to_string(next_id++); }
std::string digits(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
    return s;
}
std::string now_iso() {
    // std::localtime hands out one shared buffer, so this must be called with the lock held.
    const std::time_t t = std::time(nullptr);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", std::localtime(&t));
    return buf;
}
Json fail(const char* code) { return Json{{"ok", false}, {"error", code}}; }
// A missing field and one that is not a string both read as empty text, so the handlers need no
// type check before comparing.
std::string s(const Json& j, const char* k) {
    return j.contains(k) && j[k].is_string() ? j[k].get<std::string>() : "";
}

// The creator's branch becomes the centre and its device the first entry of devices, with only the
// hash of the device key stored. _did carries the new device id out to br_create, since devices is
// keyed by it.
Json new_network(const Json& q, const std::string& gid) {
    const std::string bid = id("b"), did = id("d");
    Json n{{"gid", gid}, {"key", "k" + digits(24)}, {"name", s(q, "name")}, {"main", bid},
           {"names", Json{{bid, s(q, "branch")}}}, {"legacy_off", false},
           {"devices", Json{{did, Json{{"dkh", s(q, "dkh")}, {"bid", bid}, {"name", s(q, "device")},
                                       {"branch", s(q, "branch")}, {"last_seen", now_iso()},
                                       {"revoked", false}}}}},
           {"cat", Json::array()}, {"tr", Json::array()}, {"sum", Json::object()},
           {"bk", Json::array()}, {"req", Json::object()}};
    n["_did"] = did;
    return n;
}

// The network of an authenticated request, or null.
Json* authed(const Json& q) {
    // A request with a did is judged by its device entry alone and does not fall back to the
    // shared key. The pointer returned goes into nets, so it is good only while the lock is held
    // and no network is added.
    const std::string gid = s(q, "gid"), bid = s(q, "bid");
    if (!nets.contains(gid)) return nullptr;
    Json& n = nets[gid];
    if (!s(q, "did").empty()) {
        if (!n["devices"].contains(s(q, "did"))) return nullptr;
        Json& d = n["devices"][s(q, "did")];
        if (d["revoked"] == true || s(d, "bid") != bid ||
            d["dkh"] != varokan::filial::device_key_hash(s(q, "dkey")))
            return nullptr;
        d["last_seen"] = now_iso();
        return &n;
    }
    // The older way in: the shared key plus a bid the network knows. It ends for the whole network
    // once legacy_off is set, and nothing here clears that again.
    if (n["legacy_off"] == true || s(q, "key") != s(n, "key") || !n["names"].contains(bid)) return nullptr;
    return &n;
}

Json handle_open(const Json& q, const std::string& op) {
    if (op == "br_create") {
        const std::string gid = digits(8);
        nets[gid] = new_network(q, gid);
        // The reference is taken after the insert: ordered_json keeps its members in a vector, so
        // adding one can move the others and leave older references dangling.
        Json& n = nets[gid];
        const std::string did = n["_did"];
        return Json{{"ok", true}, {"gid", gid}, {"key", n["key"]}, {"bid", n["main"]}, {"main", n["main"]},
                    {"name", n["name"]}, {"did", did}};
    }
    if (op == "br_join") {
        const std::string gid = s(q, "gid");
        if (!nets.contains(gid) || s(nets[gid], "key") != s(q, "key") || nets[gid]["legacy_off"] == true)
            return fail("auth");
        Json& n = nets[gid];
        // A computer that joins again with a bid the network knows keeps it, and only its name is
        // updated; with none or an unknown one it gets a new id.
        std::string bid = s(q, "bid");
        if (bid.empty() || !n["names"].contains(bid)) bid = id("b");
        n["names"][bid] = s(q, "branch");
        n["legacy"][bid] = Json{{"branch", s(q, "branch")}};  // joined with the shared key
        return Json{{"ok", true}, {"bid", bid}, {"main", n["main"]}, {"name", n["name"]}};
    }
    if (op == "br_inv_join") {
        const auto it = invites.find(s(q, "code"));
        if (it == invites.end()) return fail("code");
        Json& n = nets[it->second];
        const std::string rid = id("r");
        n["req"][rid] = Json{{"rid", rid}, {"Ac", s(q, "Ac")}, {"dkh", s(q, "dkh")}, {"device", s(q, "device")},
                             {"name", n["inv_names"][it->first]}, {"at", now_iso()}, {"status", "pending"}};
        requests[rid] = it->second;
        // Erasing makes the code good for one join. It comes last because the lines above still
        // read through the iterator.
        invites.erase(it);
        return Json{{"ok", true}, {"rid", rid}, {"name", n["req"][rid]["name"]}};
    }
    const std::string rid = s(q, "rid");
    if (!requests.count(rid)) return fail("notfound");
    Json& n = nets[requests[rid]];
    Json& r = n["req"][rid];
    if (op == "br_inv_reveal") {
        r["A"] = s(q, "A");
        return Json{{"ok", true}};
    }
    // Nothing is used up by a poll, so a joiner that lost a reply can ask again and gets the same
    // one. ct and the ids appear only after the approval.
    Json out{{"ok", true}, {"status", r["status"]}};
    if (r.contains("B")) out["B"] = r["B"];
    if (r["status"] == "approved")
        for (const char* k : {"ct", "gid", "bid", "did", "main", "net"}) out[k] = r[k];
    return out;
}

Json handle_authed(Json& n, const Json& q, const std::string& op) {
    const std::string bid = s(q, "bid");
    const bool centre = bid == s(n, "main");
    if (op == "br_inv_new") {
        if (!centre) return fail("main_only");
        const std::string code = digits(6);
        invites[code] = s(n, "gid");
        n["inv_names"][code] = s(q, "branch");
        return Json{{"ok", true}, {"code", code}, {"ttl", 900}};
    }
    if (op == "br_req_list" || op == "br_req_offer" || op == "br_req_set" || op == "br_dev_revoke") {
        if (!centre) return fail("main_only");
    }
    if (op == "br_req_list") {
        Json items = Json::array();
        for (auto& [rid, r] : n["req"].items())
            if (r["status"] == "pending" || r["status"] == "offered") {
                Json it{{"rid", rid}, {"Ac", r["Ac"]}, {"name", r["name"]}, {"device", r["device"]}, {"at", r["at"]}};
                if (r.contains("A")) it["A"] = r["A"];
                items.push_back(it);
            }
        return Json{{"ok", true}, {"items", items}};
    }
    if (op == "br_req_offer" || op == "br_req_set") {
        const std::string rid = s(q, "rid");
        if (!n["req"].contains(rid)) return fail("notfound");
        Json& r = n["req"][rid];
        if (op == "br_req_offer") {
            r["B"] = s(q, "B");
            r["status"] = "offered";
            return Json{{"ok", true}};
        }
        if (q["approve"] != true) {
            r["status"] = "rejected";
            return Json{{"ok", true}};
        }
        // names includes the centre: at 19 an approval still passes and makes 20, and the next one
        // is refused. The check precedes the changes, so a refused request stays open and uses up
        // no ids.
        if (n["names"].size() >= 20) return fail("limit");
        const std::string nb = id("b"), did = id("d");
        n["names"][nb] = r["name"];
        n["devices"][did] = Json{{"dkh", r["dkh"]}, {"bid", nb}, {"name", r["device"]}, {"branch", r["name"]},
                                 {"last_seen", now_iso()}, {"revoked", false}};
        r["status"] = "approved";
        r["B"] = s(q, "B");
        r["ct"] = s(q, "ct");
        r["gid"] = n["gid"];
        r["bid"] = nb;
        r["did"] = did;
        r["main"] = n["main"];
        r["net"] = n["name"];
        return Json{{"ok", true}};
    }
    if (op == "br_dev_list") {
        Json items = Json::array();
        for (auto& [did, d] : n["devices"].items())
            items.push_back(Json{{"did", did}, {"branch", d["branch"]}, {"name", d["name"]},
                                 {"last_seen", d["last_seen"]}, {"revoked", d["revoked"]}});
        Json legacy = Json::array();
        if (n.contains("legacy"))
            for (auto& [bid, l] : n["legacy"].items()) legacy.push_back(l);
        return Json{{"ok", true}, {"items", items}, {"legacy", legacy}, {"legacy_off", n["legacy_off"]}};
    }
    if (op == "br_dev_revoke") {
        const std::string target = s(q, "target");
        if (!n["devices"].contains(target)) return fail("notfound");
        if (target == s(q, "did")) return fail("self");
        n["devices"][target]["revoked"] = true;
        // A removed device also knows the shared key, so leaving the legacy way open would let it
        // back in under its bid.
        n["legacy_off"] = true;
        return Json{{"ok", true}};
    }
    if (op == "br_push") {
        Json sum = q["summary"];
        sum["_at"] = now_iso();
        n["sum"][bid] = sum;
        return Json{{"ok", true}};
    }
    if (op == "br_get") {
        Json out = Json::array();
        for (auto& [b, name] : n["names"].items())
            out.push_back(Json{{"bid", b}, {"name", name}, {"main", b == s(n, "main")},
                               {"last_seen", now_iso()}, {"summary", n["sum"].contains(b) ? n["sum"][b] : Json()}});
        return Json{{"ok", true}, {"branches", out}};
    }
    if (op == "br_cat_put") {
        for (const Json& it : q["items"]) n["cat"].push_back(it);
        return Json{{"ok", true}};
    }
    if (op == "br_pull") {
        const size_t since = q.value("cat_since", 0);
        Json cat = Json::array();
        // seq is the position counted from 1, and cat_since is the last seq the caller has. With 5
        // items and cat_since 3 the caller gets seq 4 and 5 and a cat_seq of 5; asking again with
        // 5 gives an empty list.
        for (size_t i = since; i < n["cat"].size(); ++i) cat.push_back(Json{{"seq", i + 1}, {"p", n["cat"][i]}});
        Json tr = Json::array();
        for (const Json& t : n["tr"])
            if (s(t, "from") == bid || s(t, "to") == bid) tr.push_back(t);
        return Json{{"ok", true}, {"cat", cat}, {"cat_seq", n["cat"].size()}, {"cat_last", n["cat"].size()},
                    {"main", n["main"]}, {"names", n["names"]}, {"tr", tr}};
    }
    if (op == "br_tr_new") {
        if (!n["names"].contains(s(q, "to"))) return fail("branch");
        // ref makes sending repeatable: the same ref from the same branch is answered ok without a
        // second row, while another branch using it gets data.
        for (const Json& t : n["tr"])
            if (s(t, "ref") == s(q, "ref")) return s(t, "from") == bid ? Json{{"ok", true}} : fail("data");
        n["tr"].push_back(Json{{"ref", q["ref"]}, {"from", bid}, {"to", q["to"]}, {"lines", q["lines"]},
                               {"doc_no", q["doc_no"]}, {"note", q["note"]}, {"user", q["user"]},
                               {"sig", q.value("sig", "")}, {"at", now_iso()}, {"status", "new"}});
        return Json{{"ok", true}};
    }
    if (op == "br_tr_set") {
        for (Json& t : n["tr"])
            if (s(t, "ref") == s(q, "ref") && s(t, "to") == bid) {
                // The first status set is final. Repeating it is ok, so a call whose reply was
                // lost can be made again; a different one is refused with data. The search above
                // matches only the receiving branch, so the sender gets notfound.
                if (t["status"] != "new" && t["status"] != q["status"]) return fail("data");
                t["status"] = q["status"];
                t["set_sig"] = q.value("sig", "");
                t["reason"] = q.value("reason", "");
                return Json{{"ok", true}};
            }
        return fail("notfound");
    }
    if (op == "br_bk_put") {
        n["bk"].push_back(Json{{"bid", bid}, {"name", q["name"]}, {"part", q["part"]}, {"total", q["total"]},
                               {"data", q["data"]}});
        return Json{{"ok", true}};
    }
    if (op == "br_bk_list") {
        Json items = Json::array();
        std::set<std::string> seen;
        for (const Json& b : n["bk"]) {
            const std::string k = s(b, "bid") + "/" + s(b, "name");
            // Each part of a backup is a row of its own, so only the first row seen for a bid and
            // name is listed. The size turns that row's base64 letters into bytes: 4000 letters
            // give 3000.
            if (seen.insert(k).second)
                items.push_back(Json{{"name", b["name"]}, {"bid", b["bid"]}, {"branch", n["names"][s(b, "bid")]},
                                     {"size", s(b, "data").size() * 3 / 4}});
        }
        return Json{{"ok", true}, {"items", items}};
    }
    if (op == "br_bk_get") {
        for (const Json& b : n["bk"])
            if (s(b, "bid") == s(q, "of") && s(b, "name") == s(q, "name") && b["part"] == q["part"])
                return Json{{"ok", true}, {"total", b["total"]}, {"data", b["data"]}};
        return fail("notfound");
    }
    return fail("data");
}

// Controls of the tests: a hostile or broken relay.
Json control(const Json& q) {
    const std::string action = s(q, "action");
    if (action == "swallow") {
        swallow_ops.insert(s(q, "of"));
        return Json{{"ok", true}};
    }
    if (action == "slow") {
        slow_ms[s(q, "of")] = q.value("ms", 0);
        return Json{{"ok", true}};
    }
    if (action == "counts") return Json{{"ok", true}, {"counts", op_counts}};
    if (action == "refuse") {
        // nth counts from now: with 3 requests of the op so far and nth 2, the fifth is refused.
        // The default 1 hits the next one.
        refuse_at[s(q, "of")] = op_counts[s(q, "of")] + q.value("nth", 1);
        return Json{{"ok", true}};
    }
    // Unlike the one-shot controls above, these rewrite what is stored, looking through all
    // networks, so later reads see the change. swap_B skips requests with no B yet, and a new
    // offer or approval overwrites what it wrote.
    for (auto& [gid, n] : nets.items()) {
        if (action == "tamper_cat")
            for (Json& it : n["cat"]) it["price"] = 0.01;
        if (action == "forge_status")
            for (Json& t : n["tr"])
                if (s(t, "ref") == s(q, "ref")) t["status"] = q["status"];
        if (action == "swap_B")
            for (auto& [rid, r] : n["req"].items())
                if (r.contains("B")) r["B"] = s(q, "B");
    }
    return Json{{"ok", true}};
}

// The reply to one request line, and whether to send it.
std::pair<Json, bool> answer(const std::string& line) {
    Json q;
    try {
        q = Json::parse(line);
    } catch (const std::exception&) {
        return {fail("data"), true};
    }
    const std::string op = s(q, "op");
    std::lock_guard<std::mutex> hold(lock);
    // Controls return before the counting, so they do not shift the numbers that refuse and counts
    // work with.
    if (op == "test_ctl") return {control(q), true};
    const int nth = ++op_counts[op];
    // A refused request changes nothing in the networks, and a slow or swallow set for its op
    // waits for the next one. The entry can stay, as the count passes that number only once.
    if (refuse_at.count(op) && refuse_at[op] == nth) return {fail("busy"), true};
    Json out;
    if (op == "br_create" || op == "br_join" || op == "br_inv_join" || op == "br_inv_poll" ||
        op == "br_inv_reveal") {
        out = handle_open(q, op);
    } else {
        Json* n = authed(q);
        out = n ? handle_authed(*n, q, op) : fail("auth");
    }
    if (auto it = slow_ms.find(op); it != slow_ms.end()) {
        // Handed to serve through the thread's own variable, because sleeping here would hold the
        // lock and stall the other connections.
        answer_after_ms = it->second;
        slow_ms.erase(it);
    }
    // erase returns 1 when the op was listed, so just one reply is lost, and only after its work
    // was done.
    if (swallow_ops.erase(op)) return {out, false};
    return {out, true};
}

void serve(SSL_CTX* ctx, int fd) {
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) {
        std::string buf;
        char chunk[65536];
        // One SSL_read may bring just part of a line. If the peer closes early, what has come is
        // still passed to answer, which gives data unless it parses as JSON.
        while (buf.find('\n') == std::string::npos) {
            const int n = SSL_read(ssl, chunk, sizeof chunk);
            if (n <= 0) break;
            buf.append(chunk, static_cast<size_t>(n));
        }
        const auto [reply, send] = answer(buf.substr(0, buf.find('\n')));
        // A slow relay: the work is done at once, the answer comes late (outside the lock).
        std::this_thread::sleep_for(std::chrono::milliseconds(answer_after_ms));
        if (send) {
            const std::string text = reply.dump() + "\n";
            SSL_write(ssl, text.data(), static_cast<int>(text.size()));
            SSL_shutdown(ssl);
        }
    }
    SSL_free(ssl);
    ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (SSL_CTX_use_certificate_file(ctx, argv[1], SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, argv[2], SSL_FILETYPE_PEM) != 1)
        return 3;
    const int srv = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(srv, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The port stays 0, so the system picks a free one, and getsockname reads back which.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(srv, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(srv, 64) != 0) return 4;
    socklen_t len = sizeof addr;
    ::getsockname(srv, reinterpret_cast<sockaddr*>(&addr), &len);
    {
        // Written aside and renamed, so a waiting test does not read a half-written port. The
        // stream is a temporary and closes at the end of its statement, before the rename; the
        // socket is already listening by then.
        std::ofstream(std::string(argv[3]) + ".tmp") << ntohs(addr.sin_port) << "\n";
        std::rename((std::string(argv[3]) + ".tmp").c_str(), argv[3]);
    }
    for (;;) {
        const int fd = ::accept(srv, nullptr, nullptr);
        if (fd < 0) continue;
        // One thread for each connection, so a slow answer does not delay the others. The loop has
        // no exit; the process has to be ended from outside.
        std::thread(serve, ctx, fd).detach();
    }
}
