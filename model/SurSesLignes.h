#pragma once

#include <cstddef>
#include <new>
#include <vector>

// An allocator whose blocks start and end on cache-line boundaries, so
// that no other allocation shares a line with them. For what one thread of
// a parallel tracing writes at every polygon: glibc hands a small block
// freed by one thread to the next request of another, so two threads'
// plain vectors can end up side by side on one line, which then travels
// between the cores at every write (measured: two threads no faster than one).
inline constexpr std::size_t LIGNE_DE_CACHE = 64;

template <class T>
struct SurSesLignes {
    using value_type = T;

    SurSesLignes() = default;
    template <class U>
    SurSesLignes(const SurSesLignes<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T) - LIGNE_DE_CACHE) throw std::bad_array_new_length();
        return static_cast<T*>(::operator new(arrondi(n), std::align_val_t{LIGNE_DE_CACHE}));
    }
    void deallocate(T* p, std::size_t) noexcept { ::operator delete(p, std::align_val_t{LIGNE_DE_CACHE}); }

    template <class U>
    bool operator==(const SurSesLignes<U>&) const noexcept {
        return true;
    }

private:
    static std::size_t arrondi(std::size_t n) {
        return (n * sizeof(T) + LIGNE_DE_CACHE - 1) / LIGNE_DE_CACHE * LIGNE_DE_CACHE;
    }
};

template <class T>
using VecteurSurSesLignes = std::vector<T, SurSesLignes<T>>;
