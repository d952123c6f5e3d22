// Stand-in product card and label dialog for the screens that start them: each opening is
// noted in `opened` ("form:<pid>", "label:<pid>x<qty>") and the card's save callback is kept
// in `on_saved` for the test to call.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/screens/products/product_windows.h"

namespace varokan::testing {

inline void note_product_windows(std::vector<std::string>& opened,
                                 std::function<void(const std::string&)>& on_saved) {
    app::ProductWindows& w = app::product_windows();
    w.product_form = [&opened, &on_saved](const std::string& pid, std::function<void(const std::string&)> saved) {
        opened.push_back("form:" + pid);
        on_saved = std::move(saved);
    };
    w.label_dialog = [&opened](const Records& items) {
        for (const Record& it : items)
            opened.push_back("label:" + text_of(it["product"]["id"]) + "x" + text_of(it["qty"]));
    };
}

}  // namespace varokan::testing
