// QR codes as pictures for the screen: dark modules on white, with the quiet zone of four
// modules that readers need, scaled by nearest neighbour so that module edges stay sharp.
#pragma once

#include <string>

#include "ui/images.h"

namespace varokan::ui {

// The QR code of `text` (its UTF-8 bytes, error correction level M) as a `side` × `side`
// picture. Empty when the text does not fit a QR code or `side` is below one pixel a module.
Pixels qr_pixels(const std::string& text, int side);

}  // namespace varokan::ui
