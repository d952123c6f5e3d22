// The window's look `WindowLook`: the palette colours every screen and kit paints with,
// the cart panel's and product grid's colour themes, tints, canvas colours and the plain
// Tk fonts that match the themed ones. Free functions below hold what needs no state:
// the theme tables, the font description, `_cset` and the names of days and months.
//
// The look reads what it needs of the program through `LookSource` (the palette override
// of the moment, the meta settings, the window's scaling), never the window itself; the
// appearance (light or dark) and the colour design in force are the widget set's and the
// COLOR_ values (app/look/colors.h).
//
// Everything here runs on the window thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/look/look.h"
#include "store/record.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

// What the look reads of the program around it.
class LookSource {
  public:
    virtual ~LookSource() = default;
    // The palette override of the moment (card, bg, border, text, muted, acc): the cart
    // panel and the product grid build in a theme of their own. None or an empty map: no
    // override.
    virtual const std::optional<Record>& palette_override() const = 0;
    // A meta setting of the shop; `default_` while it cannot be read.
    virtual Record _get_meta(const std::string& key, const Record& default_ = nullptr) = 0;
    // The window's Tk scaling (pixels per point).
    virtual double font_scaling() const = 0;
};

class WindowLook : public Look {
  public:
    explicit WindowLook(LookSource& source) : source_(source) {}

    // Palette: every screen takes its surface and text colours from these, never from the
    // light or dark COLOR_ values itself, so that a colour design and the light/dark switch
    // all reach it. While the palette override holds a non-empty map they answer from it;
    // the sidebar never does.
    bool _is_dark() const override;
    std::string _bg() const override;
    std::string _card() const override;
    std::string _sidebar_bg() const override;
    std::string _text() const override;
    std::string _muted() const override;
    std::string _border() const override;
    std::string _accent() const override;
    std::string _tint(const std::string& color, double t) const override;
    std::string _bg_hex(const Record& color) const override;

    // The palette of the cart panel / product grid for the present appearance, from the
    // theme key kept below (read from the meta keys cart_theme / grid_theme on first use);
    // none when the key has no theme.
    std::optional<Record> _cart_palette();
    std::optional<Record> _grid_palette();
    std::optional<std::string> cart_theme_key;
    std::optional<std::string> grid_theme_key;

    // [family, -pixels] or [family, -pixels, "bold"], pixels = size x the window's
    // scaling, halves to even, at least 8. Made once per (size, bold) for the look's life.
    Record _tkfont(double size, bool bold = false) override;
    std::map<std::pair<double, bool>, Record> _tkfont_cache;

  private:
    LookSource& source_;
};

// The cart panel's and product grid's colour themes: key -> title, in the order the look
// settings list them ("" is the present design, no theme of its own).
const Record& CART_THEMES();
// key -> [dark six, light six], each card, bg, border, text, muted, acc; no row for "".
const Record& CART_PAL();
// The palette map (card, bg, border, text, muted, acc) of a theme key for the dark or the
// light appearance; null for a key without a row.
Record cart_pal_map(const std::string& key, bool dark);

// The plain Tk font description for a family and scaling; none for either (it could not
// be read) gives the default Windows family as this machine draws it and the scaling 1.0.
Record tkfont_description(double size, bool bold, const std::optional<std::string>& family,
                          std::optional<double> scaling);

// Configures `w` with only those options whose value differs from what the widget holds
// now (read with cget), in one configure call; nothing when none differs or when `w` is
// null. Configuring a themed widget redraws it, which flickers on Windows.
void _cset(ui::Widget* w, const Record& options);

// Weekday names (0 = Monday) and month names in lower case (0 = January).
const std::vector<std::string>& AZ_DAYS();
const std::vector<std::string>& AZ_MONTHS();

}  // namespace varokan::app
