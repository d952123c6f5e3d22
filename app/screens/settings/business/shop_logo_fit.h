// The shop logo of the business page: any picture the user picks (PNG, JPEG, GIF, WebP or
// BMP, told by its content) shrunk to fit inside 400 × 400 pixels with its proportions and
// its transparency kept (a smaller picture keeps its size), as a PNG at full compression.
// A picture whose header declares more pixels than may be decoded is refused before it is
// decoded. (The login screen and the menus show it; the receipts print their own logo.)
//
// No window and no store: any thread. Failures throw LogoFitError with an Azerbaijani text.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace varokan::app {

inline constexpr int SHOP_LOGO_SIDE = 400;
// The largest file read for a logo.
inline constexpr std::uintmax_t SHOP_LOGO_MAX_FILE_BYTES = 64ull * 1024 * 1024;

class LogoFitError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct FittedLogo {
    std::string png;
    int width = 0;
    int height = 0;
};

// The fitted PNG of the picture bytes.
FittedLogo fit_shop_logo(std::string_view bytes);
// The same from the picture file at `path`.
FittedLogo fit_shop_logo_file(const std::string& path);

}  // namespace varokan::app
