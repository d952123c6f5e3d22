// The restaurant's LAN client store: the network terminal's store, net/terminal/.
#pragma once

#include "net/terminal/restoran_remote.h"
