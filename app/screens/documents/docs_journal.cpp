// Stand-in until the documents journal is built: there is no journal table to refill.
#include "app/screens/documents/docs_journal.h"

namespace varokan::app {

void _docs_refresh(AppContext&) {}

}  // namespace varokan::app
