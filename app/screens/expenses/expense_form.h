// The expense form: the modal dialog "Yeni xərc" / "Xərci düzəlt" in which one expense is
// written or corrected — category (a new one added with "＋"), the party with the parties
// already used under the category as suggestions, the amount, how it was paid (cash, card,
// transfer, or cash from the safe) and a note. The store checks everything; its refusal
// stays in the red line with all that was typed.
//
// A new expense carries the id made when the form opened, so that a second press or a
// retry after a LAN time-out books it once; the save button is disabled while the store
// call runs. An edit never moves an expense into or out of the safe.
//
// Window thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/kits/open_now.h"
#include "store/record.h"

namespace varokan::ui {
class Button;
class ComboBox;
class Entry;
class Label;
class OptionMenu;
class SegmentedButton;
class Toplevel;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

class ExpenseForm : public OpenNow<ExpenseForm> {
  public:
    static constexpr const char* FROM_SAFE = "🔐 Seyfdən";
    static constexpr int WIDTH = 460;
    // "Nəğd", "Kart", "Köçürmə", "🔐 Seyfdən".
    static const Texts& CHOICES();

    // Opens the form and returns at once: for a new expense (`edit` null; `from_safe`
    // preselects the safe) or for the stored expense `edit` (as get_expense reads it).
    // After a save of a new expense `refresh_safe` runs while the safe screen is the view,
    // otherwise the expenses screen refreshes; after an edit the expenses screen and the
    // documents journal refresh. The form keeps itself while its window is open.
    static std::shared_ptr<ExpenseForm> open(AppContext& ctx, bool from_safe = false,
                                             const Record& edit = nullptr,
                                             std::function<void()> refresh_safe = {});

    void save();
    void new_category();
    // The party suggestions of the category chosen now; the typed party stays.
    void refresh_parties();
    // The id a new expense is booked under, made when the form opened.
    const std::string& dialog_id() const { return cid_; }

    // The dialog's widgets; null once it has closed.
    ui::Toplevel* win = nullptr;
    ui::OptionMenu* category = nullptr;
    ui::ComboBox* party = nullptr;
    ui::Entry* amount_e = nullptr;
    ui::SegmentedButton* method = nullptr;
    ui::Entry* note_e = nullptr;
    ui::Label* err = nullptr;
    ui::Button* save_btn = nullptr;

  private:
    ExpenseForm(AppContext& ctx, Record edit, std::function<void()> refresh_safe);
    void build(bool from_safe);
    void build_category(ui::Widget* card);
    void build_fields(ui::Widget* card, bool from_safe);
    ui::Widget* field_label(ui::Widget* card, const char* text, int above);
    // The store call of a save; true when it was booked (a refusal is in the red line).
    bool write(double amount);
    void after_save(bool edited);
    void close();

    AppContext& ctx_;
    Record edit_;  // the expense corrected, null for a new one
    std::function<void()> refresh_safe_;
    std::string cid_;
    std::shared_ptr<ExpenseForm> self_;  // held while the window is open
};

// Opens the expense form (ExpenseForm::open).
void _expense_form(AppContext& ctx, bool from_safe = false, const Record& edit = nullptr,
                   std::function<void()> refresh_safe = {});

}  // namespace varokan::app
