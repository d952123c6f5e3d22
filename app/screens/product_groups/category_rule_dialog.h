// The discount and bonus rule of one category ("Kateqoriya — endirim və bonus"): two
// percent entries opened with the stored rule, and "✓  Yadda saxla", which stores the rule
// through the store (which checks the ranges and keeps two decimals; both percents 0 remove
// the rule), writes the journal row with the percents as stored, hands the fresh rules to
// the till so that the next cart line gets them, closes and refreshes the product list.
// A refused save shows a warning and leaves the dialog open with what was typed. Escape or
// the close box stores nothing.
//
// The dialog is a child window of the main window and ends with its window.
// Window thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "store/record.h"
#include "ui/window.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// A typed percent: blanks around it ignored, "," read as ".", "%" signs dropped, nothing
// left reads as 0; none when the rest is not one plain number.
std::optional<double> read_percent(const std::string& text);
// What the entry of `key` ("disc" or "bonus") starts with: the rule's percent in short
// form, empty when the rule has none or 0.
std::string rule_entry_text(const Record& rule, const std::string& key);
// The warning for a refused save: the store's own message when it names a percent, else
// the plea to write a number.
std::string rule_refusal_text(const std::string& error);

class CategoryRuleDialog : public ui::Toplevel {
  public:
    static constexpr int GRAB_MS = 120;
    static constexpr const char* TITLE = "Kateqoriya — endirim və bonus";

    // `owner` is the main window; `saved` runs after a stored rule (the product list's
    // refresh).
    CategoryRuleDialog(ui::Widget* owner, AppContext& ctx, std::string cat, std::function<void()> saved);

    // Reads both entries, stores the rule and closes; on a refusal warns and stays.
    void save();
    void close();

    // The dialog's parts (tests drive them).
    const std::string cat;
    ui::Label* header = nullptr;
    ui::Entry* disc = nullptr;
    ui::Entry* bonus = nullptr;
    ui::Button* save_button = nullptr;

  private:
    void build(const Record& cur);
    ui::Entry* percent_row(ui::Widget* card, const std::string& label, const std::string& text);
    void after_store(double disc_pct, double bonus_pct);

    AppContext& ctx_;
    std::function<void()> saved_;
};

// The rule dialog of category `cat` over `owner`; one at a time (an open one closes
// unsaved).
CategoryRuleDialog* open_category_rule(AppContext& ctx, ui::Widget& owner, const std::string& cat,
                                       std::function<void()> saved);
// The rule dialog open now over `owner`, or null.
CategoryRuleDialog* open_category_rule_dialog(ui::Widget& owner);

}  // namespace varokan::app
