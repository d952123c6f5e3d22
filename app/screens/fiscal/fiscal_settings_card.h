// The fiscal settings card of this computer: the register's kind (Omnitech / WizarPOS or
// AzSmart), its address and login or signing data, the tax settings sent with receipts,
// whether sales are sent to it and whether the program prints its own receipt too; the
// shop-wide switch that lists the fiscal page in the settings window; the count of
// VAT-exempt goods; and the buttons that save the card, test the connection with the values
// typed on it, and open the fiscal panel.
//
// The card is built afresh at every opening and reads the stored settings once. Only the
// settings-window switch is stored the moment it changes; everything else only by `save`.
// The register's password is never shown (its entry masks it) and no token is shown at all.
//
// Window thread only; the connection test's register call runs on a worker of its own.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "store/record.h"
#include "ui/frame.h"

namespace varokan::fiscal {
class FiscalManager;
}  // namespace varokan::fiscal

namespace varokan::ui {
class CheckBox;
class Entry;
class Label;
class SegmentedButton;
class Switch;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// What the card asks of the window beyond its context.
struct FiscalCardServices {
    // This computer's fiscal manager.
    std::shared_ptr<fiscal::FiscalManager> fm;
    // Runs a register job in the background: the stored settings are read on the window
    // thread and handed to `work` on a worker; `done` gets its answer (a result pair, or
    // {"err": text} for a job that threw) on the window thread.
    using Work = std::function<Record(fiscal::FiscalManager&, const Record& cfg)>;
    std::function<void(Work work, std::function<void(const Record&)> done)> run;
    std::function<void()> open_panel;     // the fiscal panel
    std::function<void()> open_vat_list;  // the list where goods are marked VAT-exempt
};

// The card frame; its title stands above it in the same container (see `build`).
class FiscalSettingsCard : public ui::Frame {
  public:
    // Builds the title "🗎  Vergi kassası (NKA) — bu kompüter" and the card into
    // `container` with the packer; the card lives and ends with its widgets.
    static FiscalSettingsCard* build(ui::Widget* container, AppContext& ctx,
                                     FiscalCardServices services);
    // The card's title alone, packed into `container` (also above a card still locked).
    static void build_title(ui::Widget* container, AppContext& ctx);

    FiscalSettingsCard(ui::Widget* parent, AppContext& ctx, FiscalCardServices services);
    ~FiscalSettingsCard() override;

    // The card's values for the register kind chosen on it, keys in their stored order;
    // the VAT percent mended to a number text ("18" when it reads as none). Reports nothing.
    Record collect() const;
    // Checks the values, stores them through the manager (an empty access token is added
    // when the address or the login changed), writes the audit row and reports in the
    // message line. A refused save stores nothing.
    void save();
    // Tries the register with the values typed on the card, in the background; the message
    // line shows "Yoxlanılır…" and then the outcome. Nothing is stored.
    void test();
    // Shows the field frame and the hint of the kind chosen on the type button.
    void show_type();
    // Stores the settings-window switch at once.
    void menu_toggle();

    // The card's controls, for its tests.
    struct Controls {
        ui::Switch* menu = nullptr;
        ui::SegmentedButton* type = nullptr;
        ui::Label* info = nullptr;
        ui::CheckBox* on = nullptr;
        ui::Frame* grid = nullptr;   // Omnitech / WizarPOS fields
        ui::Frame* agrid = nullptr;  // AzSmart fields
        std::map<std::string, ui::Entry*> ents, aents;
        ui::SegmentedButton* tax = nullptr;
        ui::CheckBox* own = nullptr;
        ui::Label* vat_note = nullptr;
        ui::Label* msg = nullptr;
    };
    const Controls& controls() const { return ui_; }

  private:
    void build_switch_rows();
    void build_type_rows();
    void build_azsmart_fields(ui::Frame* holder);
    void build_omnitech_fields(ui::Frame* holder);
    void build_vat_row();
    void build_buttons();
    void say(const std::string& text, const std::string& color);
    bool is_azsmart_chosen() const;

    AppContext& ctx_;
    FiscalCardServices services_;
    Record c_;  // the stored settings when the card was built
    Controls ui_;
    // Cleared when the card ends, so that a test answering later writes nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The number of active products marked VAT-exempt (a product without the mark counts as
// VAT-eligible).
int vat_free_count(const Records& products);
// The VAT text of the card's entry as it is stored: trimmed, "," read as ".", "18" when it
// is empty or does not read as a number; the number is not range-checked.
std::string fiscal_vat_text(const std::string& typed);

}  // namespace varokan::app
