#include "engine/TraceurIFS.h"
// STUB: to be written.
void TraceurIFS::editerTransfo(int) {}
void TraceurIFS::ajusterTransfo() {}
void TraceurIFS::tracerPoignees(Ecran&) {}
