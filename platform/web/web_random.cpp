// The C library's random numbers as the desktop's C library makes them, so that a seed gives the
// page the same game as the desktop: an additive feedback generator over 34 words (each new word
// the sum of the words 3 and 31 back), seeded through the minimal standard generator (16807 times
// the last, modulo 2^31 - 1), its first 310 words discarded; each result is a word shifted right
// by one. A seed of 0 counts as 1.
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kWords = 34;

struct Generator {
    uint32_t ring[kWords] = {};  // word i in slot i % 34
    int next = 0;                // the slot of the next word to make
    bool seeded = false;
};
Generator gRandom;

void Seed(unsigned seed) {
    Generator& g = gRandom;
    if (seed == 0) seed = 1;
    int32_t r[kWords];
    r[0] = static_cast<int32_t>(seed);
    for (int i = 1; i < 31; ++i) {
        // 16807 * r mod (2^31 - 1) without overflow (Schrage's method), kept positive.
        const int32_t hi = r[i - 1] / 127773, lo = r[i - 1] % 127773;
        int32_t word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        r[i] = word;
    }
    for (int i = 31; i < kWords; ++i) r[i] = r[i - 31];
    for (int i = 0; i < kWords; ++i) g.ring[i] = static_cast<uint32_t>(r[i]);
    g.next = 0;  // slot of word 34, which overwrites word 0
    g.seeded = true;
    for (int i = 34; i < 344; ++i) {
        g.ring[g.next] =
            g.ring[(g.next + kWords - 31) % kWords] + g.ring[(g.next + kWords - 3) % kWords];
        g.next = (g.next + 1) % kWords;
    }
}

}  // namespace

extern "C" {

void srand(unsigned seed) {
    Seed(seed);
}

int rand() {
    Generator& g = gRandom;
    if (!g.seeded) Seed(1);
    const uint32_t word =
        g.ring[(g.next + kWords - 31) % kWords] + g.ring[(g.next + kWords - 3) % kWords];
    g.ring[g.next] = word;
    g.next = (g.next + 1) % kWords;
    return static_cast<int>(word >> 1);
}

}  // extern "C"
