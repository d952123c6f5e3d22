// The restaurant's LAN client store: the network terminal's store, net/terminal/.
//
// Threads: as net/terminal/restoran_remote.h says.
#pragma once

#include "net/terminal/restoran_remote.h"
