#include "panel/Commandes.h"

void connecterCommandesAffichage(TfrmQuilvane&, MenuPrincipal&) {}
