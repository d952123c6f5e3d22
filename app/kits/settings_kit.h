// The settings-page kit: a settings page is a two-column grid of titled cards of rows.
// The builders take the look's colours when they run and read or write no setting: the
// page binds the variables, reads the entries and stores the values. The code rows and
// every other saving part of a section hand their work to the page's savers, which the
// section's save button runs. A page (a section of the settings window) holds one
// `SettingsPageKit`; its savers and status line are that page's, not the window's.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/kits/widget_ref.h"
#include "store/record.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::ui {
class Entry;
class Switch;
}  // namespace varokan::ui

namespace varokan::app {

class Dialogs;
class Look;

// A card of a settings page.
class SettingsCard : public ui::Frame {
  public:
    using ui::Frame::Frame;
    // Rows added so far by _s_row; a page that packs content of its own into the card may
    // set it, to decide whether the next row gets a separator line.
    int _vr_rows = 0;
};

// A row of a settings card.
class SettingsRow : public ui::Frame {
  public:
    using ui::Frame::Frame;
    // The second line under the row's title, or null; pages change its text or colour to
    // show a new state.
    ui::Label* _vr_sub = nullptr;
};

// A status pill at the right of its parent. It shows nothing until `paint` is called:
// on shows the ok text on green, off shows the other one muted, each time in the colours
// of the appearance in force then. After the pill is gone `paint` does nothing.
struct SettingsPill {
    ui::Label* label = nullptr;
    std::function<void(bool on)> paint;
};

class SettingsPageKit {
  public:
    // The page's widgets are inside the window `owner` and painted with `look`; `dialogs`
    // asks the code rows' removal question.
    SettingsPageKit(ui::Widget& owner, Look& look, Dialogs& dialogs)
        : owner_(owner), look_(look), dialogs_(dialogs) {}
    SettingsPageKit(const SettingsPageKit&) = delete;
    SettingsPageKit& operator=(const SettingsPageKit&) = delete;

    // --- Cards and rows ---
    // A card in the grid of the page `body` at (`row`, `col`) over `span` columns and
    // `rowspan` rows: the bold `title` and, when `desc` is not empty, a muted description
    // that re-wraps to the card's width. 14 px below every card and between two cards side
    // by side, none at the page's outer edges.
    SettingsCard* _s_card(ui::Widget* body, int row, int col, const std::string& title,
                          const std::string& desc = "", int span = 1, int rowspan = 1);
    // One row of `card`: a separator line above it unless it is the card's first, on its
    // left the title `label` and, when `sub` is not empty, a muted second line. Controls
    // packed into the row with side "right" line up from its right edge inward, the first
    // packed outermost.
    SettingsRow* _s_row(SettingsCard* card, const std::string& label, const std::string& sub = "");
    // A small bold muted caption above a field or a group, `top` px below what precedes it.
    void _s_label(ui::Widget* parent, const std::string& text, int padx = 18, int top = 10);
    // A caption and under it an entry across `parent`; it starts with `value` unless that
    // is null, false, 0 or the empty text.
    ui::Entry* _s_field(ui::Widget* parent, const std::string& label, const Record& value,
                        int padx = 18);
    // A compact entry `width` px wide; it starts with `value` unless that is null or the
    // empty text (0 shows "0"). A non-empty `show` masks the typed characters, a non-empty
    // `ph` is the placeholder. Packed at the right of `parent` unless `pack` is false.
    ui::Entry* _s_entry(ui::Widget* parent, int width, const Record& value = "",
                        const std::string& show = "", const std::string& ph = "",
                        const std::string& justify = "left", bool pack = true);
    // An on/off switch without text at the right of `row`, showing and setting the Tcl
    // variable named `var` ("1" on, "0" off); `command` runs after each toggle by the
    // user. `state` "disabled" shows the value but takes no toggle.
    ui::Switch* _s_switch(ui::Widget* row, const std::string& var, ui::Callback command = {},
                          const std::string& state = "normal");
    // A status pill at the right of `parent` showing `ok_text` or `no_text` once painted.
    SettingsPill _s_pill(ui::Widget* parent, const std::string& ok_text,
                         const std::string& no_text);
    // From the card's next resize on, wraps each of `labels` (widgets inside `card`) at
    // the card's width less `pad`, never below 160 px; a label destroyed meanwhile is
    // skipped. Handlers the card has for its resizes stay.
    static void _s_wrap(ui::Widget* card, const std::vector<ui::Label*>& labels, int pad = 40);

    // --- Code rows: a secret numeric code (a till code, a phone PIN) that the row sets,
    // keeps or removes without ever showing it; only whether one is stored.
    // A row of `card` with a masked entry (placeholder `ph`), a pill ("✓ kod var", or
    // `no_text` without a code) and "✕". A code typed into the entry is handed to `setter`
    // by the section's save and the entry empties; an empty entry keeps the stored code.
    // "✕" removes the stored code at once, after a yes/no question, by `setter("")`.
    // `is_set` tells whether a code is stored. Codes are 4 or more digits 0-9, at most
    // `maxlen` when it is not 0. Appends the row's saver to `_set_savers`.
    SettingsRow* _s_code_row(SettingsCard* card, const std::string& label,
                             std::function<bool()> is_set,
                             std::function<void(const std::string& code)> setter,
                             const std::string& ph, const std::string& no_text = "icazəli",
                             int maxlen = 0);
    // Why `code` (trimmed) is no code of the row `label`, or "" when it is one.
    static std::string code_rule_error(const std::string& label, const std::string& code,
                                       int maxlen);
    // The till's three code rows (return, cart line deletion, credit sale) kept in `store`.
    void _s_till_code_rows(SettingsCard* card, StoreInterface& store);

    // --- The section's save. The settings window empties `_set_savers` for each section
    // it builds and packs the save button and `_set_msg`; until it exists pages set
    // `_set_msg`. A saver answers "" when its part saved well or had nothing to save, else
    // the error.
    using SettingsSaver = std::function<std::string()>;
    std::vector<SettingsSaver> _set_savers;
    WidgetRef _set_msg;  // the section's status line (a ui::Label); null: none shown
    // The save button's action: runs every saver in the order they were added; a Tk error
    // of a saver ends the run at once and shows nothing, any other error is that saver's
    // error text. Shows "✗ " and the first error in red, else "✓ Yadda saxlanıldı" in
    // green, cleared 4 s later unless the line shows something else by then.
    void _set_save();
    // A saver whose work goes on in the background (a connection test before it writes)
    // answers SAVE_LATER: unless another saver failed, the line then shows "Yoxlanılır…"
    // and the saver tells its outcome later through `_set_note`.
    static const char* const SAVE_LATER;
    // Writes `text` in `color` on the save line, when the line is still there.
    void _set_note(const std::string& text, const std::string& color);

  private:
    ui::Widget& owner_;
    Look& look_;
    Dialogs& dialogs_;
};

// `widget` when it is still `root` or a widget inside it under the Tk path `path`, else
// null. A pointer alone cannot tell: a later widget may be made at the same address.
ui::Widget* live_within(ui::Widget* root, const ui::Widget* widget, const std::string& path);

}  // namespace varokan::app
