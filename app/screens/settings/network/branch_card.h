// The last card of the network page: the shop-wide switch of the stock lookup in the other
// stores, and on a standalone or server computer the list of stores it asks, each added
// after a pairing with that store's join code (the code pairs once; the pairing is what is
// kept, sealed, with this computer's other pairings) and removed after a question. A
// client's list lives on its server; the card says so.
//
// Window thread only; the pairing test runs on a worker thread.
#pragma once

#include <memory>
#include <string>

#include "app/screens/settings/network/network_links.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Frame;
class Label;
class Switch;
class Variable;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class SettingsCard;
class SettingsPageKit;

class BranchCard {
  public:
    BranchCard(AppContext& ctx, SettingsPageKit& kit, const NetworkPageLinks& links);
    ~BranchCard();

    // Builds the card in grid row `row` of the page `body`, across both columns.
    void build(ui::Widget* body, int row);

    // ----- What its controls do -----
    // Stores the switch's position as `branch_stock` and audits it.
    void toggle();
    // Draws the list anew from the network file.
    void paint();
    // Removes entry `i` (named `name` in the question) after a yes/no question.
    void rm(size_t i, const std::string& name);
    // Adds the store typed into the add row, after its pairing test in the background.
    void do_add();

    // ----- The parts tests read -----
    SettingsCard* card = nullptr;
    ui::Switch* on_switch = nullptr;
    ui::Button* network_btn = nullptr;  // "Aç" of the branch network row, an administrator's
    ui::Frame* list = nullptr;  // null on a client
    ui::Entry* name_e = nullptr;
    ui::Entry* host_e = nullptr;
    ui::Entry* port_e = nullptr;
    ui::Entry* code_e = nullptr;
    ui::Button* add_btn = nullptr;
    ui::Label* msg = nullptr;
    bool adding() const { return adding_; }

  private:
    void build_network_row();
    void build_switch_row();
    void build_add_row();
    void show(const std::string& text, const std::string& color);
    void added(const std::string& name, const std::string& host, int port, bool ok,
               const std::string& text);

    AppContext& ctx_;
    SettingsPageKit& kit_;
    NetworkPageLinks links_;
    std::unique_ptr<ui::Variable> on_var_;
    bool adding_ = false;
};

}  // namespace varokan::app
