// JPEG bytes of RGB pixel rows, with optimised entropy tables (smaller files at the same
// quality), through libjpeg itself (libgd's encoder cannot optimise the tables).
//
// No state: any thread.
#pragma once

#include <string>

namespace varokan::app {

// The JPEG of `width` × `height` RGB rows (3 bytes a pixel, top to bottom, no padding) at
// `quality` (1–100), progressive when asked; empty when the encoder fails.
std::string rgb_jpeg(const unsigned char* rgb, int width, int height, int quality, bool progressive = false);

}  // namespace varokan::app
