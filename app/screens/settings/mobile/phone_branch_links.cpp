/*
 * Builds a link that carries a client's store list in its fragment. phone_branches_link reads the
 * stores from the network file, picks the base address and appends the encoded JSON; with fewer
 * than two stores it returns the list without a link.
 */
#include "app/screens/settings/mobile/phone_branch_links.h"

#include "app/lifecycle/known_servers.h"
#include "app/screens/receipt/whatsapp.h"
#include "net/network_config.h"
#include "store/digest.h"

namespace varokan::app {

namespace {

constexpr int PHONE_TILL_PORT = 8780;  // every branch's phone till as the link names it

std::string till_url(const Record& store) {
    return "http://" + net::cfg_text(store, "host") + ":" + std::to_string(PHONE_TILL_PORT);
}

}  // namespace

std::string phone_branch_list_json(const Records& stores) {
    std::string out = "[";
    for (const Record& s : stores) {
        if (out.size() > 1) out += ", ";
        // Record's dump writes each value as a quoted JSON string, so a quotation mark in a store
        // name cannot end the string early.
        out += "{\"n\": " + Record(net::cfg_text(s, "name")).dump() + ", \"u\": " + Record(till_url(s)).dump() + "}";
    }
    return out + "]";
}

PhoneBranchLink phone_branches_link(const Record& cfg, const std::optional<std::string>& current_host) {
    PhoneBranchLink out;
    if (net::cfg_text(cfg, "role") == "client") out.stores = KnownServers::_client_stores(cfg);
    if (out.stores.size() < 2) return out;
    std::string base = till_url(out.stores.front());
    if (current_host && !current_host->empty())
        for (const Record& s : out.stores) {
            const std::string u = till_url(s);
            if (u.compare(7, current_host->size() + 1, *current_host + ":") == 0) {
                base = u;
                break;
            }
        }
    out.link = base + "/#br=" + base64url_encode(phone_branch_list_json(out.stores));
    return out;
}

std::string phone_branch_share_url(const std::string& link) {
    return "https://wa.me/?text=" + url_query_encode("Varokan filiallar: " + link, "/");
}

}  // namespace varokan::app
