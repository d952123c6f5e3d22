// The recovery centre's own colours: it shows before the shop's theme is known.
#pragma once

namespace varokan::app::recovery_look {

inline constexpr const char* BG = "#0f172a";
inline constexpr const char* CARD = "#1e293b";
inline constexpr const char* TXT = "#f8fafc";
inline constexpr const char* MUT = "#94a3b8";
inline constexpr const char* REASON = "#fca5a5";
inline constexpr const char* ERROR_RED = "#f87171";
inline constexpr const char* RESTORE_GREEN = "#16a34a";
inline constexpr const char* SITE_BLUE = "#2563eb";

}  // namespace varokan::app::recovery_look
