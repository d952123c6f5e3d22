// Entry of the restaurant edition: the restaurant window class.
#include "app/program_entry.h"
#include "restaurant/zidezizadev.h"

int main(int argc, char** argv) {
    return varokan::app::run_program(
        "restoran", [] { return std::make_unique<varokan::restaurant::ZidezizaDev>(); }, argc,
        argv);
}
