#pragma once

class MenuPrincipal;
class TfrmQuilvane;

// Each group of menu commands connects its actions to the panel, in its own
// file: files, pictures, editing, the view.
void connecterCommandesFichier(TfrmQuilvane& panneau, MenuPrincipal& menu);
void connecterCommandesImage(TfrmQuilvane& panneau, MenuPrincipal& menu);
void connecterCommandesEdition(TfrmQuilvane& panneau, MenuPrincipal& menu);
void connecterCommandesAffichage(TfrmQuilvane& panneau, MenuPrincipal& menu);
