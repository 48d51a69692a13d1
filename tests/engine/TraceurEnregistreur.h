#pragma once

// Test seams for the engine: an engine that records every polygon it is
// asked to draw, a progress sink that records and can cancel, and helpers
// to build small IFS.

#include <cstdint>
#include <vector>

#include "engine/Progression.h"
#include "engine/PuitsPolygones.h"
#include "engine/TraceurIFS.h"

class TraceurEnregistreur : public TraceurIFS, private PuitsPolygones {
public:
    struct Polygone {
        std::vector<PointPlan> points;
        std::uint32_t couleur = 0;
        bool fermer = false;
    };
    std::vector<Polygone> polygones;
    bool dessiner = false;  // also draw with the real primitive

    TraceurEnregistreur() { puits = this; }

private:
    bool polygone(const PointPlan* points, int nbPoints, std::uint32_t couleur, bool fermer) override {
        polygones.push_back({std::vector<PointPlan>(points, points + nbPoints), couleur, fermer});
        return dessiner;
    }
};

// Adds an IFS (seven values a..p per map) with the default window
// (-10, 10, -2, 13), whose base parallelogram has size 60, and makes it
// current.
inline void choisirIfs(TraceurIFS& t, const std::vector<double>& table) {
    t.fractales.ajouterFractale(table.data(), static_cast<int>(table.size() / 7), "essai");
    t.choisirFractale(t.fractales.nbFractales - 1);
}

// Records the calls; answers "cancel" from the avancer call number
// annulerAuAppel on (1-based; 0 never cancels).
class ProgressionEssai : public Progression {
public:
    int commencers = 0, avancers = 0, terminers = 0;
    int annulerAuAppel = 0;
    double dernierFait = 0, dernierTotal = -1;
    int profondeurMax = 0;
    bool faitCroissant = true;

    void commencer() override { ++commencers; }
    bool avancer(double fait, double total, int profondeur) override {
        ++avancers;
        if (fait < dernierFait) faitCroissant = false;
        dernierFait = fait;
        dernierTotal = total;
        if (profondeur > profondeurMax) profondeurMax = profondeur;
        return annulerAuAppel == 0 || avancers < annulerAuAppel;
    }
    void terminer() override { ++terminers; }
};

// The map p -> s * p + (e, f), weight 0.1.
inline std::vector<double> similitude(double s, double e, double f) {
    return {s, 0.0, 0.0, s, e, f, 0.1};
}

inline std::vector<double> concatener(std::initializer_list<std::vector<double>> cartes) {
    std::vector<double> t;
    for (const auto& c : cartes) t.insert(t.end(), c.begin(), c.end());
    return t;
}
