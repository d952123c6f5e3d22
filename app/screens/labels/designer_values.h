// What the label designer works with, without a window: its settings rows and their
// choices, the size menu made from the stored size, the sample label, the keys a store
// pass writes, and the preview's shown size.
//
// Threads: any thread; constants and pure functions.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devices/label_style.h"
#include "store/record.h"

namespace varokan::app {

// One settings row of the designer: its grid row, settings key, caption and choices.
struct DesignerRow {
    int grid_row;
    const char* key;
    const char* title;
    devices::LabelChoices opts;
    bool clothing_only;  // shown in the clothing edition only
};

// The rows in the order they are built.
const std::vector<DesignerRow>& designer_rows();

// The size and style keys the designer stores, in the order of the label defaults; the
// printer, language, kind and gap are never among them.
const Texts& designer_saved_keys();
// The style keys "Standart" puts back, in the order of the label defaults.
const Texts& designer_style_keys();

// The size menu: (key "30x20", caption "30×20 mm") for each common size, with the stored
// size of `cur` (label_w × label_h as stored) put first when it is none of them.
std::vector<std::pair<std::string, std::string>> designer_sizes(const Record& cur);
// The size key of `cur`: label_w, "x", label_h.
std::string designer_size_key(const Record& cur);

// The caption of the first choice whose value is `value`; the first caption when none is.
std::string designer_caption(devices::LabelChoices opts, const std::string& value);
// The value of the first choice whose caption is `caption`; none when no choice has it.
std::optional<std::string> designer_value(devices::LabelChoices opts, const std::string& caption);

// The sample drawn and test-printed: a copy of `sample` (the designer's own sample when it
// is null or empty) whose `store` is its own when not empty, else `shop`, else "Mağaza".
Record designer_sample(const Record& sample, const std::string& shop);

// The keys of `cur` the designer stores whose text differs from `stored`, in key order.
Texts changed_keys(const Record& cur, const Record& stored);

// The preview's shown size: at most 460 wide with its proportions kept, never enlarged,
// both sides truncated.
std::pair<int, int> designer_shown_size(int width, int height);

}  // namespace varokan::app
