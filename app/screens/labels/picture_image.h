// A drawn label or sheet shown in the window: its pixels handed to a themed image at the
// display size, without a PNG between.
//
// Window thread only (the image makes Tk photos when shown).
#pragma once

#include "devices/label_picture.h"
#include "ui/images.h"

namespace varokan::app {

// The picture shown at width × height logical pixels, the same in light and dark.
ui::ThemedImage picture_image(const devices::Picture& picture, int width, int height);

}  // namespace varokan::app
