#pragma once

class FractalesCollection;

// Registers the fourteen built-in fractals, in their fixed order.
void enregistrerBibliotheque(FractalesCollection& collection);
