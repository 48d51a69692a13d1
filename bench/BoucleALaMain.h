#pragma once

#include <cstdint>
#include <vector>

#include "SurfaceBench.h"
#include "model/Hasard.h"
#include "model/Transfo.h"

// The bare chaos game that the frame step and the renderer are judged
// against: 1000 points a call on a LARGEUR x HAUTEUR surface, everything in
// locals, written for this one job.
struct BoucleALaMain {
    std::vector<Transfo> transfos;
    int num = 0;
    double x = 0, y = 0;
    double xmin = 0, ymin = 0, largeur = 1, hauteur = 1;

    void tourner(std::uint32_t* const* lignes) {
        const Transfo* const t = transfos.data();
        const int nb = static_cast<int>(transfos.size());
        int n = num;
        double px = x, py = y;
        for (int k = 0; k < 1000; ++k) {
            const double sx = (px - xmin) / largeur * LARGEUR + 0.0;
            const double sy = HAUTEUR - (py - ymin) / hauteur * HAUTEUR;
            if (sx >= 0 && sx < LARGEUR && sy >= 0 && sy < HAUTEUR)
                lignes[static_cast<int>(sy)][static_cast<int>(sx)] = 0xFFFFFFFFu;
            const double r = static_cast<double>(Hasard::tirer() % 100000) / 100000.0;
            double s = 0.0;
            for (int i = 0; i < nb; ++i) {
                const double hi = s + t[i].p;
                if (s < r && r < hi) {
                    n = i;
                    break;
                }
                s = hi;
            }
            const Transfo& m = t[n];
            const double nx = (m.a * px + m.b * py) + m.e;
            py = (m.c * px + m.d * py) + m.f;
            px = nx;
        }
        num = n;
        x = px;
        y = py;
    }
};

