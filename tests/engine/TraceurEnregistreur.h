#pragma once

// Test seams for the contour tracings: an engine that records every polygon
// it is asked to draw, a surface to draw on, a progress sink that records
// and can cancel, and helpers to build small IFS.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Progression.h"
#include "engine/TraceurIFS.h"
#include "model/Rapport.h"

class TraceurEnregistreur : public TraceurIFS {
public:
    struct Polygone {
        std::vector<PointPlan> points;
        std::uint32_t couleur = 0;
        bool fermer = false;
    };
    std::vector<Polygone> polygones;
    bool dessiner = false;  // also draw with the real primitive

    void tracerPolygone(Ecran& ecran, const PointPlan* points, int nbPoints, std::uint32_t couleur,
                        bool fermer) override {
        polygones.push_back({std::vector<PointPlan>(points, points + nbPoints), couleur, fermer});
        if (dessiner) TraceurIFS::tracerPolygone(ecran, points, nbPoints, couleur, fermer);
    }

    // Adds an IFS (seven values a..p per map) with the default window
    // (-10, 10, -2, 13), whose base parallelogram has size 60, and makes it
    // current.
    void choisirIfs(const std::vector<double>& table) {
        fractales.ajouterFractale(table.data(), static_cast<int>(table.size() / 7), "essai");
        choisirFractale(fractales.nbFractales - 1);
    }
};

// A black surface of its own pixels.
struct SurfaceEssai {
    std::vector<std::uint32_t> pixels;
    Ecran ecran;
    SurfaceEssai(int largeur, int hauteur)
        : pixels(static_cast<std::size_t>(largeur) * static_cast<std::size_t>(hauteur), 0u) {
        ecran.largeur = largeur;
        ecran.hauteur = hauteur;
        for (int y = 0; y < hauteur; ++y)
            ecran.lignes.push_back(pixels.data() + static_cast<std::size_t>(y) * largeur);
    }
};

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

// Counts the messages shown while it lives.
class CompteurMessages {
public:
    std::vector<std::string> textes;
    CompteurMessages() {
        ancien_ = definirRapporteur([this](const std::string& texte, const std::string&, BoutonsMessage) {
            textes.push_back(texte);
            return ReponseMessage::Ok;
        });
    }
    ~CompteurMessages() { definirRapporteur(ancien_); }
    CompteurMessages(const CompteurMessages&) = delete;
    CompteurMessages& operator=(const CompteurMessages&) = delete;

private:
    Rapporteur ancien_;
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
