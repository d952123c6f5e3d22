#include "app/screens/labels/picture_image.h"

#include "devices/page_view.h"

namespace varokan::app {

ui::ThemedImage picture_image(const devices::Picture& picture, int width, int height) {
    ui::Pixels pixels;
    pixels.width = picture.width();
    pixels.height = picture.height();
    pixels.rgba = devices::picture_rgba(picture);
    return ui::ThemedImage::from_pixels(pixels, width, height);
}

}  // namespace varokan::app
