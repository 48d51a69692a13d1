#include "panel/Commandes.h"

void connecterCommandesEdition(TfrmQuilvane&, MenuPrincipal&) {}
