// The look of the window: the palette colours every screen and kit paints with and the
// plain Tk fonts that match the themed ones. Kits and widgets take a parent widget and a
// Look, never the whole window, so that they can be built and tested on their own.
//
// The colours answer for the appearance in force (light or dark), an edition's palette
// and a colour theme of the moment; a kit reads them each time it builds, never keeps
// them. Everything here runs on the window thread.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::app {

class Look {
  public:
    virtual ~Look() = default;

    virtual bool _is_dark() const = 0;
    virtual std::string _bg() const = 0;
    virtual std::string _card() const = 0;
    virtual std::string _sidebar_bg() const = 0;
    virtual std::string _text() const = 0;
    virtual std::string _muted() const = 0;
    virtual std::string _border() const = 0;
    virtual std::string _accent() const = 0;
    // `color` mixed into the card colour: t 0 gives the card, 1 the colour; lower-case
    // "#rrggbb". Throws std::invalid_argument for a colour without six hex digits.
    virtual std::string _tint(const std::string& color, double t) const = 0;
    // One "#rrggbb" for a plain Tk canvas: a [light, dark] pair gives the member of the
    // present appearance; anything that is not a "#" colour gives "#1f2937".
    virtual std::string _bg_hex(const Record& color) const = 0;
    // A plain Tk font description that looks like the themed font of `size`.
    virtual Record _tkfont(double size, bool bold = false) = 0;
};

}  // namespace varokan::app
