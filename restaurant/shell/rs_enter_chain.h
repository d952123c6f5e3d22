// Enter through a restaurant form's fields: Enter (or keypad Enter) in a field moves the
// focus to the next field of the form's present order, with its whole text selected; in
// the last field, or in one the present order leaves out, it runs the form's last step
// (as a rule its save). A field with a suggestion list first lets the list take the
// highlighted item. The product form, the product dialog and the staff and user forms
// share it.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "store/record.h"
#include "ui/tcl.h"

namespace varokan::ui {
class Entry;
class Widget;
}

namespace varokan::restaurant {

// The fields by key: an entry, a combo box or any other widget.
using EnterFields = std::vector<std::pair<std::string, ui::Widget*>>;
// The keys in Enter order as they hold at this moment (hidden or disabled ones left out).
using EnterOrder = std::function<Texts()>;
// The suggestion list of a field takes its highlighted item (the answer is not used).
using SuggestEnter = std::function<void(ui::Widget*)>;

// Binds both Enter keys on every field of `fields`; each press ends there ("break").
// `suggest` names the fields with a suggestion list, which `on_suggest` serves.
void _enter_chain(const EnterFields& fields, EnterOrder order, ui::Callback on_last,
                  const Texts& suggest = {}, SuggestEnter on_suggest = {});

// The same for a dialog whose fields always stand in the given order.
void _enter_chain(const std::vector<ui::Entry*>& fields, ui::Callback on_last);

// The key after `key` in `order`; "" when `key` is the last or not among them.
std::string enter_next(const Texts& order, const std::string& key);

// Gives `w` the keyboard focus with its whole text selected (the inner text field of an
// entry or combo box); a widget without text is only focused.
void focus_selected(ui::Widget* w);

}  // namespace varokan::restaurant
