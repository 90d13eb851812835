// The healing item's record and its field list; the table holds kItemCount of them.
#pragma once
#include <cstdint>

#include "game/common/fields.h"

struct Item {
    uint32_t active;
    double x, y;   // world position of the top-left corner
    int32_t kind;  // 0 small heal (+3), 1 large heal (+5)
};

template <class Visit>
void fields(Item& it, Visit&& v) {
    v("active", it.active);
    v("x", it.x);
    v("y", it.y);
    v("kind", it.kind);
}

constexpr int kItemCount = 100;
