// Deleting or archiving a product from the restaurant catalogue's editor: the question, the
// store's decision (a product with sales or documents is archived, an ingredient of recipes
// is refused with their names), and the screen brought up to date.
//
// Window thread only.
#pragma once

#include <functional>
#include <string>

namespace varokan {
class StoreInterface;
}
namespace varokan::app {
class Dialogs;
}

namespace varokan::restaurant {

class RestoranInterface;

// What the removal needs of the catalogue screen.
struct RspDeleteContext {
    StoreInterface& store;     // its current product list
    RestoranInterface& rs;     // the removal itself (the server's on a network terminal)
    app::Dialogs& dialogs;     // the main window's message boxes
    std::string& selected;     // the id of the product the editor holds; emptied on removal
};

// Removes the product `pid` after asking. A product no longer listed ends it silently; "no"
// changes nothing; a refusal of the store (also the lack of the right) is shown as a warning
// and changes nothing. After a deletion or an archiving the selection is emptied, `after`
// brings the screen up to date (the kind rail rebuilt, the list refilled, the editor
// emptied), and an archiving is then told by name. Any other failure of the store goes to
// the caller untouched.
void _rsp_delete(const RspDeleteContext& ctx, const std::string& pid,
                 const std::function<void()>& after);

}  // namespace varokan::restaurant
