#pragma once

#include "platform/Forme.h"

// The control panel (filled in with its controls and handlers).
class TfrmQuilvane : public Forme {
    Q_OBJECT
public:
    explicit TfrmQuilvane(QWidget* parent = nullptr);

    // Shows the current fractal's name and fits the map-number spin edit.
    void MettreAJour();
};

// The one control panel, created hidden after Form1.
extern TfrmQuilvane* frmQuilvane;
