#pragma once

#include <functional>

// Runs membre(i, membres) for i = 0 .. membres - 1 at once: member 0 on the
// caller's thread, the others on std::threads that exist only inside the
// call. membres is n, or fewer when the system refuses a thread: every
// member learns the real count before it starts, so a job split by member
// (bands of rows) or by tasks taken in turn is done all the same, only
// slower. Returns when every member has; the first exception a member threw
// is then thrown again here. A member that must stop the others on an error
// tells them itself.
void enEquipe(int n, const std::function<void(int membre, int membres)>& membre);

// The part i of n of the range debut .. fin - 1 (bands of rows).
inline int partDe(int debut, int fin, int i, int n) {
    return debut + static_cast<int>(static_cast<long long>(fin - debut) * i / n);
}
