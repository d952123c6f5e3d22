// The technician's page, the screen of the service login: its title, the facts of the
// database (path, edition, record counts, encryption), the screen and feature switches, in
// the retail-like modes the cart price card, in the editions that work with a fiscal
// register this computer's fiscal settings card, the wipe of data groups and the backup
// button. The fiscal card holds the register's login, so it opens only behind the fiscal
// settings password, as the settings window's fiscal page does: until the lock is opened in
// this run the page shows a locked note with a button that asks for the password.
//
// Window thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screen.h"
#include "store/record.h"
#include "ui/variable.h"

namespace varokan::ui {
class Button;
class CheckBox;
class Frame;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

class MessagingCard;

class PosPricesCard;
class ServiceTogglesCard;
class WipeDialog;

// The facts line of the counts: each key, ": " and its number, three spaces apart.
std::string facts_counts_line(const Record& counts);
// Whether the technician page tells the database encrypted: the program has the encryption
// library and, for a database file of this computer (`local_path`), the file does not begin
// with the plain SQLite header. A LAN client's store has no file here.
bool database_encrypted(bool library, const std::optional<std::string>& local_path);

class ServiceScreen : public Screen {
  public:
    explicit ServiceScreen(AppContext& ctx);
    ~ServiceScreen() override;
    // Sends a user other than the service login to the sale screen and builds nothing.
    void build(ui::Widget* parent) override;

    // Asks for the fiscal settings password (unless it was given in this run) and then
    // shows the card in place of the locked note; false when the lock stays shut.
    bool open_fiscal_card();
    // The page's scrollable frame; null before the page is built.
    ui::Widget* page() const { return page_; }
    // The frame that holds the locked note or the card; null in an edition without a
    // fiscal register.
    ui::Frame* fiscal_holder() const { return fiscal_holder_; }

    // The wipe section's selection: after a group's box changed, and after "Hamısını seç".
    void sync();
    void toggle_all();
    // Opens the confirmation for the ticked groups (bulk) or for one group.
    void wipe_ticked();
    void wipe_one(const std::string& key);
    // Builds the page again (after a wipe): counts read anew, selection cleared.
    void rebuild();

    struct WipeRow {
        std::string key, label;
        std::unique_ptr<ui::Variable> var;
        ui::CheckBox* box = nullptr;
        ui::Button* button = nullptr;
    };
    std::vector<WipeRow> wipe_rows;
    ui::Variable all_var;
    ui::Button* bulk = nullptr;
    ui::Label* facts_counts = nullptr;
    ui::Label* encryption = nullptr;
    std::unique_ptr<ServiceTogglesCard> toggles;
    std::unique_ptr<PosPricesCard> prices;
    std::unique_ptr<MessagingCard> whatsapp;  // the retail editions' WhatsApp and birthday card
    std::shared_ptr<WipeDialog> wipe_dialog;

  private:
    void build_page();
    void build_facts(ui::Widget* page);
    void build_wipe(ui::Widget* page, const Record& counts);
    void build_backup(ui::Widget* page);
    void open_wipe(const std::vector<std::string>& keys, const std::vector<std::string>& labels);
    void build_head(ui::Widget* page);
    void build_locked_note();
    void build_fiscal_card();

    ui::Frame* fiscal_holder_ = nullptr;
    ui::Widget* parent_ = nullptr;
    ui::Widget* page_ = nullptr;
    Record counts_;
};

}  // namespace varokan::app
