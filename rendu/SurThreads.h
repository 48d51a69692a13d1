#pragma once

#include <system_error>
#include <thread>
#include <vector>

// Runs f(i) for every i < n, on up to n threads, the caller's taking i = 0.
// Parts whose thread the system refuses run on the caller's thread: the
// work is done all the same, only slower.
template <class F>
void surThreads(int n, F f) {
    std::vector<std::thread> threads;
    int i = 1;
    try {
        for (; i < n; ++i) threads.emplace_back(f, i);
    } catch (const std::system_error&) {
    }
    for (int k = i; k < n; ++k) f(k);
    f(0);
    for (std::thread& t : threads) t.join();
}
