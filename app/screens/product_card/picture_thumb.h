// The picture a product is stored with: any picture file the user picks (JPEG, PNG, WebP,
// BMP or the first frame of a GIF, recognised by its content) stood upright by its EXIF
// orientation, cut to its centred square and made a 240 × 240 RGB JPEG (quality 82,
// progressive, optimised tables) that always fits the store's limit for pictures.
//
// No window and no store: safe on any thread, so the card prepares pictures in the
// background. Failures throw ThumbError with an Azerbaijani text that says what is wrong.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace varokan::app {

inline constexpr int THUMB_SIDE = 240;
inline constexpr int THUMB_QUALITY = 82;
// The largest source accepted, checked on the header before anything is decoded: a photo
// of more pixels would take hundreds of megabytes to decode on a shop's computer.
inline constexpr long long THUMB_MAX_SOURCE_PIXELS = 50'000'000;
inline constexpr long long THUMB_MAX_SOURCE_SIDE = 20'000;
inline constexpr std::uintmax_t THUMB_MAX_FILE_BYTES = 200ull * 1024 * 1024;

class ThumbError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The prepared JPEG of the picture file at `path`.
std::string _make_thumb(const std::string& path);
// The same from the file's bytes.
std::string make_thumb_from_bytes(std::string_view bytes);

}  // namespace varokan::app
