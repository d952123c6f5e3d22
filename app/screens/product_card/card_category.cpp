// The card's category field: while the user types, the shop's categories that match are
// offered under the entry, and a pick writes the category in. Any other text may stand
// there as well; the save takes what the entry holds.
#include "app/app_context.h"
#include "app/kits/suggest_list.h"
#include "app/kits/window_kits.h"
#include "app/screens/product_card/card_actions.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

void CardCategory::attach() {
    StoreInterface* store = ctx_.shop_store();
    cats_ = store ? store->product_categories() : Texts{};
    SuggestKit& kit = ctx_.kits().suggest();
    kit._attach_suggest(
        f_.cat_e, [this](const std::string& q) { return cat_suggest(q); },
        [this](const Record& item) { cat_pick(item); }, true);
    // Enter takes the highlighted suggestion first; with none it goes on to the card's
    // move to the next field.
    ui::Entry* e = f_.cat_e;
    for (const char* seq : {"<Return>", "<KP_Enter>"})
        e->bind(
            seq,
            [&kit, e](const ui::Event&) {
                return kit._suggest_enter(e) ? ui::Flow::Break : ui::Flow::Go;
            },
            true);
}

std::vector<Record> CardCategory::cat_suggest(const std::string& q) const {
    std::vector<Record> begins, inside;
    for (const std::string& name : cats_) {
        const std::string low = pylower(name);
        const std::size_t at = q.empty() ? 0 : low.find(q);
        if (at == std::string::npos) continue;
        (at == 0 ? begins : inside).push_back(Record{{"label", name}, {"cat", name}});
    }
    begins.insert(begins.end(), inside.begin(), inside.end());
    return begins;
}

void CardCategory::cat_pick(const Record& item) {
    f_.cat_e->erase("0", "end");
    f_.cat_e->insert("0", text_of(member(item, "cat")));
    f_.cat_e->icursor("end");
}

}  // namespace varokan::app
