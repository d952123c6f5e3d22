#include "net/login_panel_reads.h"

#include "store/errors.h"
#include "store/store_interface.h"

namespace varokan::net {

namespace {

// The argument named `name`, or the first positional one.
Record first_argument(const Record& args, const Record& kwargs, const char* name) {
    if (kwargs.is_object() && kwargs.contains(name)) return kwargs[name];
    if (args.is_array() && !args.empty()) return args[0];
    return nullptr;
}

}  // namespace

// The shop's own values the panel shows beside the form.
bool is_shown_meta(const Record& key) {
    return key == "shop_logo" || key == "business_name";
}

bool is_login_panel_read(const std::string& name) {
    return name == "list_users" || name == "get_user" || name == "get_meta" ||
           name == "get_settings" || name == "is_configured";
}

Record public_user(const Record& user) {
    if (!user.is_object() || !truth_of(member(user, "active"))) return nullptr;
    const std::string last = text_of(member(user, "last_login"));
    return Record{{"username", member(user, "username")},
                  {"full_name", member(user, "full_name")},
                  {"role", member(user, "role")},
                  {"active", true},
                  {"last_login", last.substr(0, 10)}};
}

Record login_panel_read(StoreInterface& store, const std::string& name, const Record& args,
                        const Record& kwargs) {
    // The window is built before anyone logs in: it needs the shop's own settings (its name,
    // address and receipt layout, which every receipt prints) and whether the shop is set up.
    if (name == "get_settings") return store.get_settings();
    if (name == "is_configured") return store.is_configured();
    if (name == "get_user") return public_user(store.get_user(first_argument(args, kwargs, "username")));
    if (name == "get_meta") {
        const Record key = first_argument(args, kwargs, "key");
        if (!is_shown_meta(key)) throw PermissionError("İcazə yoxdur");
        const Record fallback =
            kwargs.is_object() && kwargs.contains("default") ? kwargs["default"]
            : args.is_array() && args.size() > 1             ? args[1]
                                                              : Record(nullptr);
        return store.get_meta(text_of(key), fallback);
    }
    Record out = Record::array();
    const Record users = store.list_users();
    if (users.is_array())
        for (const Record& u : users)
            if (Record shown = public_user(u); !shown.is_null()) out.push_back(std::move(shown));
    return out;
}

}  // namespace varokan::net
