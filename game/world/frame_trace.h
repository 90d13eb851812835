// What the frame trace shows of the game, in its order: the room grid and the room change, the
// boss flag, the engine's error count, the princess with her run key, the damenzu, the live
// records of each table with their index, and the dragon once it has come. The fields and their
// names come from each record's field list; a writer only turns them into text.
//
// `Out` writes one object: Key(name), BeginObject(), EndObject(), BeginArray(), EndArray(), and
// Field(name, value) for numbers and arrays of numbers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/common/fields.h"
#include "game/state/game_state.h"

namespace frame_trace {

template <class Out>
auto Shown(Out& out) {
    return [&out](FieldName name, auto& value) {
        if (name.traced) out.Field(name.text, value);
    };
}

template <class Out, class Record>
void Object(Out& out, Record& record) {
    out.BeginObject();
    fields(record, Shown(out));
    out.EndObject();
}

// The records of a table that pass `keep`, each with its index `i`.
template <class Out, class Record, size_t N, class Keep>
void Table(Out& out, const char* name, Record (&table)[N], Keep keep) {
    out.Key(name);
    out.BeginArray();
    for (size_t i = 0; i < N; ++i) {
        if (!keep(table[i])) continue;
        out.BeginObject();
        out.Field("i", static_cast<int64_t>(i));
        fields(table[i], Shown(out));
        out.EndObject();
    }
    out.EndArray();
}

}  // namespace frame_trace

// The game's fields of one trace line, written into the open object of `out`.
template <class Out>
void traceGameFrame(Out& out, int errors) {
    using namespace frame_trace;
    auto shown = Shown(out);
    fields(game.roomState, shown);
    shown("bossActive", game.bossActive);
    out.Field("errors", errors);
    out.Key("player");
    out.BeginObject();
    fields(game.player, shown);
    shown("runKey", game.runKey);
    out.EndObject();
    shown("damenzuState", game.damenzuState);
    shown("damenzuSlot", game.damenzuSlot);
    out.Key("damenzu");
    out.BeginArray();
    for (Damenzu& d : game.damenzu) Object(out, d);
    out.EndArray();
    auto live = [](const auto& r) { return r.state != Inactive; };
    Table(out, "brawlers", game.brawlers, live);
    Table(out, "prowlers", game.prowlers, live);
    Table(out, "archers", game.archers, live);
    Table(out, "sentries", game.sentries, live);
    Table(out, "items", game.items, [](const Item& it) { return it.active != 0; });
    Table(out, "shots", game.shots, [](const Shot& s) { return s.active != 0; });
    if (game.bossActive) {
        out.Key("dragon");
        Object(out, game.dragon);
    }
}
