// A line of text costs no allocation once its font and characters have been met: the game
// prints several every frame, and nothing is allocated during play.
#include <cstdlib>
#include <new>

#include "tests/support/engine_fixture.h"

namespace {
bool counting = false;
int allocations = 0;
}  // namespace

// Counts the program's own allocations while a test asks for it. (The replaced operators pair
// malloc with free themselves.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
void* Allocate(std::size_t size) {
    if (counting) ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

class TextAllocationTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        OpenDisplay();
    }
};

TEST_F(TextAllocationTest, PrintingAgainAllocatesNothing) {
    const std::string japanese = Sjis("PCのHP=%d ドラゴンのHP=%d");
    const std::string dragon = Sjis("あたった！！");
    const auto lines = [&](int n) {
        elDraw::Print(400, 300, japanese.c_str(), n, n * 7);
        elDraw::Print(0, 20, "act=%d", n & 3);
        elDraw::Print(100, 200, "%s", dragon.c_str());
        elDraw::PrintText(10, 10, "GAME_OVER");
    };
    for (int n = 0; n < 50; ++n) lines(n);  // meets the fonts and every character
    allocations = 0;
    counting = true;
    for (int n = 0; n < 50; ++n) lines(n);
    counting = false;
    EXPECT_EQ(allocations, 0);
}

}  // namespace
