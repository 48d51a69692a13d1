#pragma once

// What a long drawing tells the user, and how the user stops it. The
// engine calls avancer every few hundred polygons; the program shows a
// progress window once a run has lasted about half a second.
class Progression {
public:
    virtual ~Progression() = default;

    // A run starts.
    virtual void commencer() = 0;

    // fait polygons drawn out of total (0 when the total is unknown), the
    // descent now at depth profondeur. Returns false when the user cancelled.
    virtual bool avancer(double fait, double total, int profondeur) = 0;

    // The run ended, finished or cancelled.
    virtual void terminer() = 0;
};
