// Label pictures drawn from a TSPL job: the very text that goes to the label printer,
// read command by command (SIZE, CLS, TEXT, BARCODE, BAR, REVERSE, PRINT; every other line
// is skipped), so that the preview shows what the printer is told. Positions are printer
// dots at 203 dpi; a picture has `scale` pixels per dot.
//
// Threads: any thread; a call keeps nothing.
#pragma once

#include <string_view>
#include <vector>

#include "devices/label_picture.h"

namespace varokan::devices {

// Printer dots per millimetre at 203 dpi.
inline constexpr double DOTS_PER_MM = 203 / 25.4;

// One picture per PRINT that closes a CLS, in job order, each (label width in dots ×
// scale) × (height × scale) pixels with a grey frame 2 pixels wide. The size comes from the
// last SIZE line with two millimetre values (the fraction of a dot dropped). Text
// characters sit on the printer font's pitch; an EAN-13 barcode is drawn as its real
// symbol, any other as the look-alike of its printed width. Lines that do not fit their
// command's form draw nothing. Throws std::invalid_argument for a SIZE number that is no
// number ("1.2.3 mm"); a picture that cannot be made throws std::runtime_error.
std::vector<Picture> render_tspl(std::string_view job, int scale = 2);

}  // namespace varokan::devices
