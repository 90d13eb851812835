// Links against one backend alone and takes the address of every function of its contract
// (backend_contract.h): a function the backend misses is an undefined reference here, so the
// build of that backend fails. Running it does nothing.
#include "platform/contract/backend_contract.h"

namespace {

// A store the compiler must keep, so the reference stays.
template <class Function>
void Keep(Function function) {
    [[maybe_unused]] volatile Function kept = function;
}

// A class whose members the backend defines: made, visited and freed, never run.
template <class Class>
void MakeAndFree(const os::Surface* surface) {
    Class made(surface, 0, 0, 0, 0, 0);
    made.EachCovered([](int, int) {});
}

}  // namespace

int main() {
#define MILTERRA_KEEP_FUNCTION(mark, function) Keep(&function);
#define MILTERRA_KEEP_CLASS(mark, type) Keep(&MakeAndFree<type>);
    MILTERRA_BACKEND_CONTRACT(MILTERRA_KEEP_FUNCTION, MILTERRA_KEEP_CLASS)
#undef MILTERRA_KEEP_FUNCTION
#undef MILTERRA_KEEP_CLASS
    return 0;
}
