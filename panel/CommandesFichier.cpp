#include "panel/Commandes.h"

void connecterCommandesFichier(TfrmQuilvane&, MenuPrincipal&) {}
