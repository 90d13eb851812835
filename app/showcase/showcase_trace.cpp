/*
 * Flattens what the showcase, the drawing engine and the system hold at the moment of the call
 * into one JSON object and returns its text. It changes none of that state; the frame number and
 * error count come from the caller.
 */
#include "app/showcase/showcase_trace.h"

#include "app/replay/json_writer.h"
#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

std::string ShowcaseTraceLine(unsigned long long frame, int errors) {
    JsonWriter j;
    j.BeginObject();
    j.Field("frame", static_cast<int64_t>(frame));
    j.Field("scene", showcase.scene);
    j.Field("variant", showcase.variant);
    j.Field("runs", showcase.runs);
    j.Field("engineScene", elSystem::scene);
    j.Field("fadeLevel", elDraw::draw.fadeLevel);
    j.Field("fadeDirection", elDraw::draw.fadeDirection);
    j.Field("scrollActive", elDraw::draw.scrollActive);
    j.Field("inputDiverted", elSystem::systemState.inputDiverted);
    j.Field("padStates", showcase.padStates);
    j.Field("readout", showcase.readout);
    const os::Rect& c = elDraw::draw.clipRect;
    // Goes out as one array in the order left, top, right, bottom.
    const int32_t clip[4] = {c.left, c.top, c.right, c.bottom};
    j.Field("clip", clip);
    j.Field("wipeState", elDraw::draw.wipeState);
    j.Field("errors", errors);
    j.EndObject();
    return j.Text();
}
