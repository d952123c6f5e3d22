// The network page of the settings window: this computer's role in the shop's network
// (standalone, server or client) and its till name, the connection card drawn for the
// chosen role (the server's addresses, port, join code and connected tills; the client's
// server, port and join code with a connection test), and the card of the other stores'
// stock (branch_card.h).
//
// What it holds: the network file as read when it was built (`cfg_`), the role chosen,
// the client form while it shows and whether a connection test runs. A join code pairs a
// till once; the server's new code (`new_token`) is needed only by computers that pair
// from then on, paired tills go on. Connection tests run on a worker thread; their button
// waits meanwhile. Save writes nothing over a damaged network file, and a till with offline
// sales still to send keeps its role until they are sent.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>

#include "app/screens/settings/network/network_links.h"
#include "app/screens/settings/network/network_save.h"
#include "app/screens/settings/settings_page.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class Entry;
class Frame;
class Label;
class OptionMenu;
class SegmentedButton;
class Switch;
class Variable;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class BranchCard;

class NetworkPage : public SettingsPage {
  public:
    explicit NetworkPage(Env env);
    ~NetworkPage() override;
    void build(ui::ScrollableFrame* body) override;

    // The role labels of the chooser, in its order, and their roles.
    static const std::vector<std::pair<std::string, std::string>>& ROLES_();
    static std::string role_of(const std::string& label);
    static std::string label_of(const std::string& role);
    // The fixed till names offered besides "Avtomatik".
    static const std::vector<std::string>& TERMINAL_NAMES();

    // ----- What the page's controls do (tests call them as a press would) -----
    // The role chooser's command: `label` is the chosen role; the card is drawn for it.
    void choose_role(const std::string& label);
    // Draws the connection card for the role chosen now; what was typed is dropped.
    void render();
    // A new join code for pairings from now on; the running server takes it at once.
    void new_token();
    // Tests the server typed into the client form, in the background.
    void check();
    // Fills the client form from a remembered server.
    void use(const Record& known);
    // Switches starting with the system on or off, as `auto_var` now says.
    void toggle_auto();
    // The saver: "" for nothing to save, SettingsPageKit::SAVE_LATER while the server is
    // tested (the outcome follows on the save line), else the refusal.
    std::string save();

    // ----- The parts tests read -----
    ui::SegmentedButton* role_btn = nullptr;
    ui::OptionMenu* term_menu = nullptr;
    ui::Frame* bx = nullptr;
    ui::Label* msg = nullptr;
    struct Fields {
        ui::Entry* host = nullptr;
        ui::Entry* port = nullptr;
        ui::Entry* token = nullptr;
        std::unique_ptr<ui::Variable> multi;
    } fields;
    std::unique_ptr<ui::Variable> auto_var;
    ui::Switch* auto_switch = nullptr;
    ui::Button* check_btn = nullptr;
    ui::Button* token_btn = nullptr;
    ui::Button* diag_btn = nullptr;
    ui::Label* status = nullptr;  // the server panel's status line, null elsewhere
    BranchCard* branch_card() const { return branch_.get(); }
    bool testing() const { return testing_; }

  private:
    void build_role_card(ui::Widget* body);
    void build_connection_card(ui::Widget* body);
    void render_server();
    void render_client();
    void render_standalone();
    void add_diagnosis_button();
    void server_strip(bool is_remote);
    void server_status(bool is_remote);
    ui::Entry* entry(const std::string& label, const std::string& value, int width = 220);
    ui::Switch* sw_line(const std::string& text, ui::Variable& var, std::function<void()> command = {});
    void show(const std::string& text, const std::string& color);
    NetworkChoice choice() const;
    // The save after a passed test: the question, the write, the notice and the end.
    void finish_save(const NetworkSavePlan& plan);
    std::string write_plan(const NetworkSavePlan& plan);
    int64_t unsent_sales() const;

    NetworkPageLinks links_;
    Record cfg_;
    bool damaged_ = false;
    bool testing_ = false;
    std::string role_label_;
    std::unique_ptr<ui::Variable> term_var_;
    std::unique_ptr<BranchCard> branch_;
    ui::Widget* body_ = nullptr;
};

}  // namespace varokan::app
