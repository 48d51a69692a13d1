#include "panel/Commandes.h"

void connecterCommandesImage(TfrmQuilvane&, MenuPrincipal&) {}
