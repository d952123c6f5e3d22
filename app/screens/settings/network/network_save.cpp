/*
 * Works out the result of a save from values alone. The chosen role is applied to a copy of the
 * current record, and the copy is compared with the original to see whether anything changes. The
 * checks run in a fixed order: a bad client port refuses first, an unchanged record ends the plan,
 * and only then can unsent sales block leaving the client role.
 */
#include "app/screens/settings/network/network_save.h"

#include "net/network_config.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

bool digits_only(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

bool port_text_ok(const std::string& port) {
    // The length test stands before std::stoi, which throws on a digit string too long for int.
    // "65536" passes the length and fails the range, while "00080" is accepted as 80.
    return digits_only(port) && port.size() <= 5 && std::stoi(port) >= 1 && std::stoi(port) <= 65535;
}

std::string unsent_sales_text(int64_t unsent) {
    return "Bu kassada serverə göndərilməmiş " + std::to_string(unsent) +
           " oflayn satış var — əvvəlcə server ilə əlaqəni bərpa edin ki, satışlar göndərilsin, "
           "sonra rolu dəyişin";
}

void apply_network_choice(Record& cfg, const NetworkChoice& choice, int port) {
    cfg["role"] = choice.role;
    if (choice.terminal.empty())
        cfg.erase("terminal");
    else
        cfg["terminal"] = choice.terminal;
    // Other roles leave host, port, token and multi untouched, so the record still holds the last
    // server after the client role is left.
    if (choice.role != "client") return;
    cfg["host"] = trim(choice.host);
    cfg["port"] = port;
    cfg["token"] = trim(choice.code);
    cfg["multi"] = choice.multi;
}

NetworkSavePlan plan_network_save(const Record& current, const NetworkChoice& choice,
                                  int64_t unsent) {
    NetworkSavePlan plan;
    plan.choice = choice;
    const Record cur = current.is_object() ? current : Record::object();
    plan.next = cur;
    const bool client = choice.role == "client";
    if (client) {
        plan.host = trim(choice.host);
        std::string port_s = trim(choice.port);
        if (port_s.empty()) port_s = std::to_string(net::DEFAULT_PORT);
        // Digits only, and a port a computer can have.
        if (!port_text_ok(port_s)) {
            plan.refusal = "Port rəqəm olmalıdır";
            return plan;
        }
        plan.port = std::stoi(port_s);
        plan.code = trim(choice.code);
    }
    apply_network_choice(plan.next, choice, plan.port);
    plan.changed = plan.next != cur;
    if (!plan.changed) return plan;
    const bool was_client = net::cfg_text(cur, "role") == "client";
    // Only leaving the client role is blocked; a client changing its server or till name goes on
    // with sales waiting.
    if (was_client && !client && unsent > 0) {
        plan.refusal = unsent_sales_text(unsent);
        return plan;
    }
    plan.check = client;
    plan.ask_client = client && !was_client;
    return plan;
}

}  // namespace varokan::app
