// The section "Front office qaydaları" of the setup page: three switches for the rules
// (waiters only on their own bills, waiters take payment, a ticket per preparation station
// when lines are sent), the service charge line, and "Yadda saxla", which writes the
// three rules together. The switches are read once, when the section is built.
//
// Window thread only.
#pragma once

#include <memory>
#include <string>

namespace varokan::ui {
class Label;
class Switch;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant::fs {

class FoSetupHost;

// The service charge line: "Xidmət haqqı: 12.5% — Parametrlər → Restoranın qaydaları".
std::string service_line(double pct);

class RulesSection {
  public:
    // Appends the section to `parent`, its switches set from the store's rules.
    RulesSection(FoSetupHost& host, ui::Widget* parent);
    RulesSection(const RulesSection&) = delete;
    RulesSection& operator=(const RulesSection&) = delete;

    // Stores the three switches' states; "✓ Yadda saxlanıldı" then shows under the button.
    void save();

    ui::Switch* waiter_own = nullptr;
    ui::Switch* waiter_pay = nullptr;
    ui::Switch* tickets = nullptr;
    ui::Label* service = nullptr;
    ui::Label* msg = nullptr;

  private:
    FoSetupHost& host_;
};

}  // namespace varokan::restaurant::fs
