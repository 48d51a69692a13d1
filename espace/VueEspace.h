#pragma once

#include <optional>
#include <vector>

#include "espace/Rotation.h"
#include "model/FractalesCollection.h"
#include "model/Transfo3D.h"

// How a fractal of space is seen: turned about its centre, then projected
// on the plane of x and y (z towards the viewer).

// The point the view turns about: the centre of the ball proved to hold the
// attractor, so that its projection stays in place whatever the rotation;
// the origin when there is none.
Point3D centreDeVue(const std::vector<Transfo3D>& transfos);

// Maps whose attractor is the attractor of transfos turned by r about
// centre: r f r^T conjugated by the move to the centre. The maps
// themselves, bit for bit, when r is the identity; the weights are kept.
std::vector<Transfo3D> transfosTournees(const std::vector<Transfo3D>& transfos, const Rotation& r,
                                        const Point3D& centre);

// A window holding the projection of the attractor of transfos under every
// rotation about centreDeVue (the disc of the proved ball), with a margin of
// 5 % and the 4:3 shape of the built-in windows; nothing when no ball could
// be proved.
std::optional<Fenetre> cadrerEspace(const std::vector<Transfo3D>& transfos);

// A window holding the projection of the attractor of maps already turned:
// a box proved from the ball by applying the maps to it until it stops
// shrinking, with the same margin and shape; nothing when no ball could be
// proved.
std::optional<Fenetre> cadrerProjection(const std::vector<Transfo3D>& tournees);

// cadrerSiBesoin (analyse/Cadrage.h) for a 3D entry i of c with no window
// yet: cadrerEspace's window, or the default one and a message saying why.
// Planar entries and entries with a window are left alone.
void cadrerEspaceSiBesoin(FractalesCollection& c, int i);
