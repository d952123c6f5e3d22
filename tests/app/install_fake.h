// Puts a fake of one of the window's parts in place: the fake is made, handed to the
// window through its setter (the window owns it from then on) and returned for the test
// to script and read.
#pragma once

#include <memory>
#include <utility>

namespace varokan::testing {

template <class Fake, class Window, class Setter>
Fake& install_fake(Window& window, Setter setter) {
    auto fake = std::make_unique<Fake>();
    Fake& kept = *fake;
    (window.*setter)(std::move(fake));
    return kept;
}

}  // namespace varokan::testing
