#pragma once

#include <sched.h>

// Keeps the calling thread on one core, the same for every benchmark that
// takes one, while it lives. The cores of a shared machine do not run at
// the same speed at the same moment: a kernel and its baseline measured on
// different cores compare the cores more than the code.
class UnCoeur {
public:
    UnCoeur() {
        if (sched_getaffinity(0, sizeof(avant_), &avant_) != 0) return;
        cpu_set_t un;
        CPU_ZERO(&un);
        CPU_SET(coeur(), &un);
        epingle_ = sched_setaffinity(0, sizeof(un), &un) == 0;
    }
    ~UnCoeur() {
        if (epingle_) sched_setaffinity(0, sizeof(avant_), &avant_);
    }
    UnCoeur(const UnCoeur&) = delete;
    UnCoeur& operator=(const UnCoeur&) = delete;

private:
    // The first core the program was allowed on.
    static int coeur() {
        static const int c = [] {
            cpu_set_t s;
            if (sched_getaffinity(0, sizeof(s), &s) != 0) return 0;
            for (int i = 0; i < CPU_SETSIZE; ++i)
                if (CPU_ISSET(i, &s)) return i;
            return 0;
        }();
        return c;
    }

    cpu_set_t avant_{};
    bool epingle_ = false;
};
