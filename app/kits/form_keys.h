// Keyboard flow through forms: Enter to the next entry, a Tab order of our own, the whole
// text selected on focus, the standard form entry and the reading of a typed amount.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::ui {
class Entry;
class Label;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class Look;

// Enter and keypad Enter in a themed entry under `root` move the focus to the next entry
// that is shown and not disabled, its text selected, in creation order (not screen
// order); none after the last. Entries in `skip` take no part. Call it once the form is
// complete and the entries' own Enter handlers are bound: one that answers Break keeps
// the focus.
void _enter_next(ui::Widget* root, const std::vector<ui::Widget*>& skip = {});
// Tab moves the focus through `fields` in this order and Shift+Tab back, wrapping at the
// ends, each field's text selected; a field that is hidden or disabled is passed over and
// a null one ignored. Replaces Tk's own Tab walk for these fields.
void _tab_order(const std::vector<ui::Entry*>& fields);
// Selects the whole text of `entry` 10 ms after each time it gets the focus, so that
// typing replaces the old value.
void _select_on_focus(ui::Entry* entry);
// Empties `error_line` once the text of one of `fields` is changed by typing (a character,
// BackSpace or Delete), so that a message about what was typed goes when it is corrected;
// a key that changes nothing, or a text the program puts in, leaves the message. Null
// fields are ignored; the line must live as long as the fields.
void _clear_error_on_edit(const std::vector<ui::Entry*>& fields, ui::Label* error_line);
// The standard form entry, unplaced: 40 high, corner radius 10, the look's page, border
// and text colours, font size 13, then `kw`. Giving one of those six options in `kw`
// throws std::invalid_argument.
ui::Entry* _field_entry(Look& look, ui::Widget* parent, const Record& kw = Record::object());
// A typed amount or quantity: trimmed, "," read as "."; empty gives `default_`; one plain
// finite decimal number (sign, digits with at most one point, exponent) gives its value;
// anything else (two separators, inner blanks, currency signs, "inf", "nan", hexadecimal,
// a value too large for a double) gives none. Never throws.
std::optional<double> _num(const std::optional<std::string>& text,
                           std::optional<double> default_ = 0.0);

}  // namespace varokan::app
