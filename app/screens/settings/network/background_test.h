// A connection test of the network settings run on a worker thread, its outcome handed back
// to the window thread, so that the window keeps answering while a server is waited for.
//
// Window thread (the test itself runs on the worker and touches no widget and no store).
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

using ConnectionTest = std::function<std::pair<bool, std::string>()>;
using TestDone = std::function<void(bool ok, const std::string& text)>;

// Starts `test` and calls `done` with its outcome from a timer of `anchor`: when `anchor` is
// gone by then, `done` is not called. A test that throws is a failure with its message.
void test_in_background(ui::Widget& anchor, ConnectionTest test, TestDone done);

}  // namespace varokan::app
