/*
 * Keeps one set of link functions for the whole program and makes a completed copy of it for a
 * window. Only empty members get the program's own function, so one put into network_page_links()
 * before a page is built wins, and the shared set itself is not filled in.
 */
#include "app/screens/settings/network/network_links.h"

#include "app/lifecycle/lan_server_start.h"
#include "app/main_window.h"
#include "app/screens/branches/branches_open.h"
#include "app/screens/net_diag/network_diagnosis.h"
#include "net/connection_test.h"

namespace varokan::app {

NetworkPageLinks& network_page_links() {
    static NetworkPageLinks links;
    return links;
}

NetworkPageLinks network_links_for(AppContext& ctx) {
    NetworkPageLinks links = network_page_links();
    // Null when the context is not a main window: lan_server then returns null and close_program
    // does nothing.
    auto* window = dynamic_cast<MainWindow*>(&ctx);
    if (!links.lan_server)
        links.lan_server = [window]() -> net::LanServer* {
            auto* lan = window ? dynamic_cast<LanServerServices*>(&window->net_services()) : nullptr;
            return lan ? lan->server() : nullptr;
        };
    if (!links.test)
        links.test = [](const std::string& host, int port, const std::string& code) {
            return net::test_connection(host, port, code);
        };
    if (!links.diagnosis) links.diagnosis = [&ctx] { open_network_diagnosis(ctx); };
    if (!links.close_program)
        links.close_program = [window] {
            if (window) window->closing()._close_now();
        };
    if (!links.branches) links.branches = [&ctx](const std::string& tab) { open_branches_window(ctx, tab); };
    return links;
}

}  // namespace varokan::app
