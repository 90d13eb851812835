// elDraw's variables, and their reset to the start values.
#include <memory>

#include "engine/draw/el_draw.h"

namespace elDraw {

DrawState draw;
DrawTables tables;

void ResetState() {
    std::construct_at(&draw);  // in place: the record is too large for a temporary on the stack
    tables.colorTablesBuilt = tables.randomTableBuilt = 0;
}

}  // namespace elDraw
