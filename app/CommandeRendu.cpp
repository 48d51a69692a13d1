#include "app/CommandeRendu.h"

#include <iostream>

int executerRendu(int, char**) {
    std::cerr << "quilvane render : pas encore disponible\n";
    return 1;
}
