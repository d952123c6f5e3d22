// Entry of the retail edition: the retail window alone.
#include "app/edition.h"
#include "app/program_entry.h"

int main(int argc, char** argv) {
    return varokan::app::run_program("market", varokan::app::retail_edition(), argc, argv);
}
