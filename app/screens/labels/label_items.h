// What the label dialog makes of its rows, without a window: the label items handed to
// printing, the preview and the designer, the goods set aside for lack of the code the
// label kind needs, the counts typed into the rows, and the dialog's message texts.
//
// Threads: any thread; pure functions.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::app {

// What a window class decides for the labels of a product: the price printed, the old
// price struck through ("45.00", "" for none) and further label fields. The defaults print
// the product's price, no old price and nothing further.
struct LabelHooks {
    std::function<double(const Record& p)> _label_price;
    std::function<std::string(const Record& p)> _label_old_price;
    std::function<Record(const Record& p)> _label_extra;

    double price(const Record& p) const;
    std::string old_price(const Record& p) const;
    Record extra(const Record& p) const;
};

// One row as `collect` reads it: the product record and the count as typed.
struct LabelRowInput {
    Record product;
    std::string count;
};

// The label items in row order, and the products set aside for lack of their code.
struct CollectedLabels {
    Records items;
    Records missing;
};

// The labels of one job as of now. `kind` is the label kind key, `shop` the shop's name,
// `today` "dd.mm.yyyy". A row whose count is not a number or below 1 is in neither list.
// Kind "weight" sets aside goods without a PLU; every other kind goods without a main
// barcode, unless the good is weighed and has a PLU.
CollectedLabels collect_labels(const std::vector<LabelRowInput>& rows, const std::string& kind,
                               const std::string& shop, const std::string& today,
                               const LabelHooks& hooks = {});

// The label item of product `p` printed `count` times.
Record label_item(const Record& p, long long count, const std::string& shop, const std::string& today,
                  const LabelHooks& hooks = {});

// The price tags of the rows for A4 sheets: every row whose count is a number of at least
// 1, goods without any code too (their barcode empty), in row order.
Records tag_items(const std::vector<LabelRowInput>& rows, const std::string& shop, const std::string& today,
                  const LabelHooks& hooks = {});

// A typed count as a whole number: the number `_num` reads (a comma is the decimal point)
// with its fraction cut; none when it is not a number or below 1. Counts beyond 1e9 are
// held at 1e9.
std::optional<long long> typed_label_count(const std::string& typed);

// A request's starting count: the whole part of `qty`, at least 1 (absent: 1).
long long starting_count(const Record& qty);

// The refusal naming the first four goods set aside (no more are named or counted).
std::string missing_message(const Records& missing, bool weight_kind);

// The sum of the items' `qty`.
long long label_total(const Records& items);

// "✓ 5 etiket çapa göndərildi."
std::string sent_message(long long total);

// The PLU as a label shows it: an all-digit PLU without leading zeros ("0042" gives "42",
// "000" gives "0"); any other text as stored.
std::string label_plu(const Record& plu);

}  // namespace varokan::app
