// What the logo checks tell the user.
#pragma once

namespace varokan::testing {

inline const char* const kOpenFailed = "Şəkil faylı açılmadı (PNG, JPG və ya BMP seçin)";
inline const char* const kLogoTooBig = "Loqo çox böyükdür — daha sadə / kiçik şəkil seçin";

}  // namespace varokan::testing
