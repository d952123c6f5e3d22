// The new transfer dialog's and the central price dialog's rules that depend on no widget:
// the destinations, the reading of the typed quantities, the question before sending and
// the goods search.
//
// Threads: any thread; pure functions.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan::app {

// One destination of the dialog: the text shown in the choice and the branch it stands for.
struct BranchTarget {
    std::string label;
    std::string bid;
    std::string name;
};

// The other branches of the configuration's `names`, in their order, this branch left out.
// Each branch is its own entry, keyed by its id: a name that two branches share is shown
// with the id after it, so that goods always reach the branch that was chosen.
std::vector<BranchTarget> transfer_targets(const Record& cfg);
// "Bütün filiallar (3)"; only offered from two other branches up.
std::string all_branches_label(std::size_t n);

// The request lines of (product id, typed quantity) pairs: commas read as points, lines of
// 0 or less left out. None when a text does not read as a finite number.
std::optional<Record> transfer_request_lines(const std::vector<std::pair<std::string, std::string>>& lines);

// The question before sending `n_lines` goods to `targets`.
std::string transfer_question(std::size_t n_lines, const std::vector<BranchTarget>& targets);


// The first `limit` goods of `products` (in their order, archived ones left out) whose name
// matches `text` or whose main barcode holds it; none for a blank text.
std::vector<Record> search_goods(const Records& products, const std::string& text, std::size_t limit = 30);

}  // namespace varokan::app
