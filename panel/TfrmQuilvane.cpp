#include "panel/TfrmQuilvane.h"
// STUB: to be written.
TfrmQuilvane* frmQuilvane = nullptr;
TfrmQuilvane::TfrmQuilvane(QWidget* parent) : Forme(parent) { setWindowTitle("Quilvane"); }
void TfrmQuilvane::MettreAJour() {}
