// The texts the dashboard's cards share for what could not be read: a figure not read is
// never shown as a zero or as "all is well".
#pragma once

namespace varokan::app {

// In place of a figure that could not be read.
inline constexpr const char* UNREAD_FIGURE = "—";
// A card's short line under such a figure.
inline constexpr const char* UNREAD_LINE = "oxunmadı";
// A card whose data could not be read says so in its body.
inline constexpr const char* UNREAD_CARD = "⚠  Məlumatları oxumaq olmadı";

}  // namespace varokan::app
