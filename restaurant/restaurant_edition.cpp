#include "restaurant/restaurant_edition.h"

namespace varokan::restaurant {

app::Edition restaurant_edition() { return app::retail_edition(); }

}  // namespace varokan::restaurant
