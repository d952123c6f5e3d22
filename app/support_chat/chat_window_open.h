// The support chat window of the main window: what it reaches of the window, and finding the
// one that is open.
//
// Window thread only.
#pragma once

#include "app/support_chat/chat_window.h"

namespace varokan::app {

class MainWindow;

// The chat window's context on `window`: the window's chat service, store, user and screen.
ChatWindowContext chat_window_context(MainWindow& window);
// The chat window open over `window`, or null.
SupportChatWindow* open_chat_window(MainWindow& window);

}  // namespace varokan::app
