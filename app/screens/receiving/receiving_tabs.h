// The names of the receiving screen's two tabs, which the screen, its drafts and its
// editing and posting steps switch between.
//
// Threads: any thread; constants only.
#pragma once

namespace varokan::app {

inline constexpr const char* NEW_TAB = "Yeni qəbul";
inline constexpr const char* LIST_TAB = "Qaimələr";

}  // namespace varokan::app
