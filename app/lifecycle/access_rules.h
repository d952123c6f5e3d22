// Which screens the signed-in user may open, and the other questions screens ask about the
// user: administrator, service login, extra rights, the open shift, till-only mode, the
// demo shop and warehouse mode (app/lifecycle/access_rules.cpp). The window holds one and
// its context's questions hand on to it.
//
// Every answer is worked out afresh from the window's user record, its store and the
// edition's role table; only the warehouse flag is kept, for 30 seconds, in the window's
// state. The rules ask the window's own `_allowed_views`, which an edition or a test may
// replace, wherever a question depends on the list.
//
// Window thread only.
#pragma once

#include <string>
#include <vector>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

class MainWindow;

// The newest open shift of the user `user` (a signed-in user's record) in `store`; null when
// there is none, nobody is signed in or there is no store.
Record open_shift_of(StoreInterface* store, const Record& user);

class AccessRules {
  public:
    explicit AccessRules(const MainWindow& window) : w_(window) {}

    std::string _role() const;  // the signed-in user's base role, "" for nobody
    // An administrator: the base role Admin, or the maker's service login.
    bool _is_admin() const;
    bool _is_service() const;  // the maker's service login is signed in
    // An administrator, or a user granted the extra right `name`; false when the rights
    // cannot be read.
    bool _perm(const std::string& name) const;
    // The role's views with the custom role list, the service toggles, gift cards and the
    // warehouse move applied, in menu order; none for nobody.
    std::vector<std::string> _allowed_views() const;
    // The check of every screen request, however it was asked for (menu, key, search,
    // another screen): the window's navigation refuses a view for which this is false.
    // Nobody signed in may open nothing; "blank" is open to every signed-in user, "home"
    // too in the tiles shell and elsewhere as "dashboard"; any other id must be among the
    // window's allowed views.
    bool _may_open(const std::string& view) const;
    // A till-only user (every view the window allows is pos, shifts or history); never
    // the service login.
    bool _kiosk() const;
    Record _my_shift() const;  // the user's newest open shift; null when none or nobody
    // Whether the demo shop's store is open, as the store itself tells.
    bool _is_demo() const;
    // Warehouse mode (meta warehouse_on "1"), asked of the store at most every 30 seconds;
    // false when the store cannot answer.
    bool _wh_on() const;

  private:
    const MainWindow& w_;
};

}  // namespace varokan::app
