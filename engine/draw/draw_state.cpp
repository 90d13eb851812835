// elDraw's variables and their reset to the start values; the effects' working storage.
#include <cstdint>
#include <memory>

#include "engine/draw/el_draw.h"

namespace elDraw {

DrawState draw;
DrawTables tables;

void* WorkingStorage::Bytes(size_t size) {
    constexpr size_t kAlign = 64;
    if (size > size_) {
        block_.reset(new std::byte[size + kAlign]());
        size_ = size;
    }
    const auto at = reinterpret_cast<uintptr_t>(block_.get());
    return block_.get() + ((kAlign - at % kAlign) % kAlign);
}

void ResetState() {
    std::construct_at(&draw);  // in place: the record is too large for a temporary on the stack
    tables.colorTablesBuilt = tables.randomTableBuilt = 0;
}

}  // namespace elDraw
