// The shop logo as the receipt window shows it: in grey levels on the card, light on a
// dark card.
#pragma once

#include <string>

#include "ui/images.h"

namespace varokan::app {

// The height of a picture of `width` × `height` shown `shown` wide: the nearest whole
// number (a half to the even neighbour), at least 1; 0 for a picture without width.
int logo_height(int width, int height, int shown);
// The picture in 8-bit grey, a transparent background counted as white, inverted (each
// level v as 255 − v) for the dark appearance; fully opaque. Empty for an empty picture.
ui::Pixels logo_grey(const ui::Pixels& picture, bool dark);
// The logo of `png` (any picture the image layer decodes) `shown` wide; an empty image
// when the bytes are empty or do not decode.
ui::ThemedImage receipt_logo_image(const std::string& png, int shown, bool dark);

}  // namespace varokan::app
