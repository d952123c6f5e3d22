// The restaurant's widget makers: upper-case field captions, entry fields, filled copper
// and outline buttons, large-figure statistic blocks, the titled cards of a page, the page
// itself and the placeholder page of a section still being prepared. Every restaurant
// form is built from them so that all look the same.
//
// The makers take a parent and the look; they create the widget and return it without
// placing it (the caller lays it out). Colours are read from the look when a widget is
// made, so a widget keeps the colours of the appearance it was made in.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/list_tables/table_host.h"
#include "app/look/look.h"
#include "store/record.h"
#include "ui/tcl.h"

namespace varokan::ui {
class Button;
class Entry;
class Label;
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant {

// A padding of `before` and `after` pixels, as pack and grid take it in padx and pady.
inline Record pad(int before, int after) { return Record::array({before, after}); }

// A page of the content area: the frame the screen puts its body into, and the small
// frame at the right end of the title block for its buttons.
struct RsPage {
    ui::Widget* page = nullptr;
    ui::Widget* actions = nullptr;
};

// Keeps `label` wrapped to the width of `area` (less that of `beside`, a widget next to it,
// when given) whenever the area's width changes: a text never runs past a narrow column.
void wrap_to_width(ui::Widget* area, ui::Label* label, ui::Widget* beside = nullptr);

class RsWidgets {
  public:
    explicit RsWidgets(const app::Look& look) : look_(look) {}

    // A field caption: `text` in Azerbaijani upper case, UI font 11 bold, muted, west.
    ui::Label* _label(ui::Widget* parent, const std::string& text) const;
    // A single-line entry (height 38, radius 8, UI font 14, background fill, 1 px border);
    // `width` only when given and not 0; `value` (its text form) inserted unless null or
    // "". `more` adds settings (a masking character, a placeholder); a fixed setting
    // repeated there throws std::invalid_argument and nothing is made.
    ui::Entry* _entry(ui::Widget* parent, const Record& value = "", std::optional<int> width = {},
                      const Record& more = Record::object()) const;
    // The filled copper button; `more` may give its own height and font.
    ui::Button* _accent_btn(ui::Widget* parent, const std::string& text, ui::Callback command,
                            const Record& more = Record::object()) const;
    // The outline button, text in `color` when not empty, else the text colour; `more` may
    // give its own height and font.
    ui::Button* _ghost_btn(ui::Widget* parent, const std::string& text, ui::Callback command,
                           const std::string& color = "",
                           const Record& more = Record::object()) const;
    // A transparent block of a large figure over its caption, both at the left.
    ui::Widget* _stat(ui::Widget* parent, const std::string& value, const std::string& label,
                      const std::string& color = "") const;
    // A titled card packed across `parent` (18 px below it); returns its body frame.
    ui::Widget* _section(ui::Widget* parent, const std::string& title,
                         const std::string& note = "") const;
    // A new page in the emptied `content`: serif title, muted subtitle when not empty, and
    // the actions frame at the right (under the title when the window is too narrow for
    // both); scrolling vertically when `scroll`.
    RsPage page_in(ui::Widget* content, const std::string& title, const std::string& subtitle = "",
                   bool scroll = false) const;
    // The placeholder body of a page: the stage line, the heading "Bu bölmə hazırlanır" and
    // one dashed line per point.
    void soon_in(ui::Widget* page, const Texts& points, const std::string& stage) const;

  private:
    static void wrap_actions_when_narrow(ui::Widget* head, ui::Widget* left, ui::Widget* actions);
    const app::Look& look_;
};

// The entries of `items` whose caption (first element, as text) holds no "Etiket", in
// their order; all of them, unchanged, while label printing is switched on.
template <class Item>
std::vector<Item> without_label_items(const std::vector<Item>& items, bool labels_on) {
    if (labels_on) return items;
    std::vector<Item> kept;
    for (const Item& item : items)
        if (std::string(std::get<0>(item)).find("Etiket") == std::string::npos)
            kept.push_back(item);
    return kept;
}

}  // namespace varokan::restaurant
