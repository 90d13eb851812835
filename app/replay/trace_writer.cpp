#include "app/replay/trace_writer.h"

#include "app/replay/json_writer.h"
#include "game/world/frame_trace.h"

std::string TraceLine(unsigned long long frame, int errors) {
    JsonWriter j;
    j.BeginObject();
    j.Field("frame", static_cast<int64_t>(frame));
    traceGameFrame(j, errors);
    j.EndObject();
    return j.Text();
}
