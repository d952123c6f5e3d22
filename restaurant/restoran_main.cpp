// Entry of the restaurant edition.
#include "app/program_entry.h"
#include "restaurant/restaurant_edition.h"

int main(int argc, char** argv) {
    return varokan::app::run_program("restoran", varokan::restaurant::restaurant_edition(), argc,
                                     argv);
}
