#include "restaurant/restaurant_edition.h"

#include "restaurant/store/restoran_store.h"

namespace varokan::restaurant {

app::Edition restaurant_edition() {
    // The edition's database is opened as the restaurant store wherever a store of this
    // computer is opened for the mode "restoran".
    register_restoran_store();
    return app::retail_edition();
}

}  // namespace varokan::restaurant
