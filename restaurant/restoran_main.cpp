// Entry of the restaurant edition.
#include "app/program_entry.h"

int main(int argc, char** argv) { return varokan::app::run_program("restoran", argc, argv); }
