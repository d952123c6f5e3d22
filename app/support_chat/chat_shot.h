// The screenshot a support message may carry: the screen inside the main window's rectangle,
// at most 1600 pixels wide, as a JPEG of quality 72 with optimised tables.
//
// No state: any thread.
#pragma once

#include <string>
#include <utility>

#include "platform/screen_grab.h"

namespace varokan::app {

inline constexpr int CHAT_SHOT_MAX_WIDTH = 1600;
inline constexpr int CHAT_SHOT_QUALITY = 72;

// The size a captured picture is sent at: wider than 1600 becomes 1600 wide and
// ⌊height × 1600 ÷ width⌋ high; anything else keeps its size.
std::pair<int, int> chat_shot_size(int width, int height);
// The JPEG of `picture` at that size. Throws std::runtime_error with a short Azerbaijani
// name of what failed.
std::string chat_shot_jpeg(const platform::RgbImage& picture);
// "📷 Ekran şəkli əlavə olundu (N KB)" for a JPEG of `bytes` bytes.
std::string chat_shot_label(size_t bytes);

}  // namespace varokan::app
