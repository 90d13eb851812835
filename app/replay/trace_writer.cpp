#include "app/replay/trace_writer.h"

#include "app/replay/json_writer.h"
#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"
#include "game/enemies/dragon.h"
#include "game/enemies/stationary.h"
#include "game/enemies/walkers.h"
#include "game/player/damenzu.h"
#include "game/player/items.h"
#include "game/player/player.h"
#include "game/world/game_screen.h"
#include "game/world/rooms.h"
#include "game/world/shots.h"

namespace {

void Write(JsonWriter& j, const Player& p) {
    j.BeginObject();
    j.Field("hp", p.hp);
    j.Field("x", p.x);
    j.Field("y", p.y);
    j.Field("moveAngle", p.moveAngle);
    j.Field("keyCode", p.keyCode);
    j.Field("swinging", p.swinging);
    j.Field("inputLocked", p.inputLocked);
    j.Field("animFrame", p.animFrame);
    j.Field("direction", p.direction);
    j.Field("animTimer", p.animTimer);
    j.Field("animStep", p.animStep);
    j.Field("cell", p.cell);
    j.Field("control", p.control);
    j.Field("recoilAngle", p.recoilAngle);
    j.Field("invulnerable", p.invulnerable);
    j.Field("invulTimer", p.invulTimer);
    j.Field("blink", p.blink);
    j.Field("deathTimer", p.deathTimer);
    j.Field("keyUp", p.keyUp);
    j.Field("keyDown", p.keyDown);
    j.Field("keyRight", p.keyRight);
    j.Field("keyLeft", p.keyLeft);
    j.Field("keyV", p.keyV);
    j.Field("keyC", p.keyC);
    j.Field("runKey", runKey);
    j.EndObject();
}

void Write(JsonWriter& j, const Damenzu& d) {
    j.BeginObject();
    j.Field("x", d.x);
    j.Field("y", d.y);
    j.Field("vx", d.vx);
    j.Field("vy", d.vy);
    j.Field("heading", d.heading);
    j.Field("cellColumn", d.cellColumn);
    j.Field("cellRow", d.cellRow);
    j.Field("animTimer", d.animTimer);
    j.Field("animFrame", d.animFrame);
    j.Field("facing", d.facing);
    j.Field("flightFrame", d.flightFrame);
    j.Field("hurtStep", d.hurtStep);
    j.Field("landedTimer", d.landedTimer);
    j.Field("effectOffsetX", d.effectOffsetX);
    j.Field("effectOffsetY", d.effectOffsetY);
    j.Field("awayTimer", d.awayTimer);
    j.Field("slotOffsetX", d.slotOffsetX);
    j.Field("slotOffsetY", d.slotOffsetY);
    j.Field("flightDirection", d.flightDirection);
    j.Field("launchDirection", d.launchDirection);
    j.Field("swingResult", d.swingResult);
    j.Field("flightDistance", d.flightDistance);
    j.Field("hitOffsetX", d.hitOffsetX);
    j.Field("hitOffsetY", d.hitOffsetY);
    j.Field("touchingEnemy", d.touchingEnemy);
    j.Field("homingSpeedX", d.homingSpeedX);
    j.Field("homingSpeedY", d.homingSpeedY);
    j.Field("sweetHit", d.sweetHit);
    j.Field("hurtAngle", d.hurtAngle);
    j.Field("hurt", d.hurt);
    j.Field("hurtTimer", d.hurtTimer);
    j.Field("blink", d.blink);
    j.Field("departTimer", d.departTimer);
    j.Field("departAngle", d.departAngle);
    j.EndObject();
}

template <typename Record>
void ShockFields(JsonWriter& j, const Record& r) {
    j.Field("shocked", r.shocked);
    j.Field("shockTimer", r.shockTimer);
    j.Field("shockDuration", r.shockDuration);
    j.Field("shockDiameter", r.shockDiameter);
    j.Field("shockX", r.shockX);
    j.Field("shockY", r.shockY);
}

// The stationary kinds keep their shake between the field's on/off flag and its timers.
template <typename Record>
void ShakeAndShock(JsonWriter& j, const Record& r) {
    j.Field("shocked", r.shocked);
    j.Field("shakeStep", r.shakeStep);
    j.Field("shakeTimer", r.shakeTimer);
    j.Field("shockTimer", r.shockTimer);
    j.Field("shockDuration", r.shockDuration);
    j.Field("shockDiameter", r.shockDiameter);
    j.Field("shockX", r.shockX);
    j.Field("shockY", r.shockY);
}

void Write(JsonWriter& j, const Walker& w) {
    j.Field("x", w.x);
    j.Field("y", w.y);
    j.Field("state", w.state);
    j.Field("moveCode", w.moveCode);
    j.Field("animFrame", w.animFrame);
    j.Field("faceRow", w.faceRow);
    j.Field("action", w.action);
    j.Field("cycleStarted", w.cycleStarted);
    j.Field("animTimer", w.animTimer);
    j.Field("deathTimer", w.deathTimer);
    j.Field("wanderTimer", w.wanderTimer);
    j.Field("vx", w.vx);
    j.Field("vy", w.vy);
    j.Field("heading", w.heading);
    j.Field("damenzuHeading", w.damenzuHeading);
    j.Field("dx", w.dx);
    j.Field("dy", w.dy);
    j.Field("distance", w.distance);
    j.Field("near", w.near);
    j.Field("wanderRoll", w.wanderRoll);
    j.Field("wanderDirection", w.wanderDirection);
    ShockFields(j, w);
}

void Write(JsonWriter& j, const Archer& a) {
    j.Field("x", a.x);
    j.Field("y", a.y);
    j.Field("state", a.state);
    j.Field("heading", a.heading);
    j.Field("alert", a.alert);
    j.Field("animFrame", a.animFrame);
    j.Field("faceRow", a.faceRow);
    j.Field("dx", a.dx);
    j.Field("dy", a.dy);
    j.Field("distance", a.distance);
    j.Field("animTimer", a.animTimer);
    j.Field("shotTimer", a.shotTimer);
    j.Field("shotKind", a.shotKind);
    ShakeAndShock(j, a);
}

void Write(JsonWriter& j, const Sentry& s) {
    j.Field("x", s.x);
    j.Field("y", s.y);
    j.Field("state", s.state);
    j.Field("animFrame", s.animFrame);
    j.Field("faceRow", s.faceRow);
    j.Field("animTimer", s.animTimer);
    j.Field("dx", s.dx);
    j.Field("dy", s.dy);
    j.Field("distance", s.distance);
    ShakeAndShock(j, s);
}

void Write(JsonWriter& j, const Item& it) {
    j.Field("active", it.active);
    j.Field("x", it.x);
    j.Field("y", it.y);
    j.Field("kind", it.kind);
}

void Write(JsonWriter& j, const Shot& s) {
    j.Field("active", s.active);
    j.Field("angle", s.angle);
    j.Field("vx", s.vx);
    j.Field("vy", s.vy);
    j.Field("x", s.x);
    j.Field("y", s.y);
    j.Field("kind", s.kind);
    j.Field("size", s.size);
}

void Write(JsonWriter& j, const Dragon& d) {
    j.BeginObject();
    j.Field("hp", d.hp);
    j.Field("phase", d.phase);
    j.Field("step", d.step);
    j.Field("wingSequence", d.wingSequence);
    j.Field("fireCount", d.fireCount);
    j.Field("sweepSide", d.sweepSide);
    j.Field("sweepSpeed", d.sweepSpeed);
    j.Field("targetX", d.targetX);
    j.Field("targetY", d.targetY);
    j.Field("headX", d.headX);
    j.Field("headY", d.headY);
    j.Field("bodyX", d.bodyX);
    j.Field("bodyY", d.bodyY);
    j.Field("bodyVx", d.bodyVx);
    j.Field("bodyVy", d.bodyVy);
    j.Field("headVx", d.headVx);
    j.Field("headVy", d.headVy);
    j.Field("aim", d.aim);
    j.Field("wingStep", d.wingStep);
    j.Field("headColumn", d.headColumn);
    j.Field("headRow", d.headRow);
    j.Field("wingTimer", d.wingTimer);
    j.Field("phaseTimer", d.phaseTimer);
    j.Field("hurtTime", d.hurtTime);
    j.Field("guarded", d.guarded);
    j.Field("blinkTimer", d.blinkTimer);
    j.Field("hurt", d.hurt);
    j.Field("blink", d.blink);
    j.EndObject();
}

// Records of a table that pass `keep`, each with its index `i`.
template <typename Record, size_t N, typename Keep>
void Table(JsonWriter& j, const char* name, const Record (&table)[N], Keep keep) {
    j.Key(name);
    j.BeginArray();
    for (size_t i = 0; i < N; ++i) {
        if (!keep(table[i])) continue;
        j.BeginObject();
        j.Field("i", static_cast<int64_t>(i));
        Write(j, table[i]);
        j.EndObject();
    }
    j.EndArray();
}

}  // namespace

std::string TraceLine(unsigned long long frame, int errors) {
    JsonWriter j;
    j.BeginObject();
    j.Field("frame", static_cast<int64_t>(frame));
    j.Field("roomCol", roomCol);
    j.Field("roomRow", roomRow);
    j.Field("cameraX", cameraX);
    j.Field("cameraY", cameraY);
    j.Field("cameraVX", cameraVX);
    j.Field("cameraVY", cameraVY);
    j.Field("shiftState", shiftState);
    j.Field("shiftX", shiftX);
    j.Field("shiftY", shiftY);
    j.Field("bossActive", bossActive);
    j.Field("errors", errors);
    j.Key("player");
    Write(j, player);
    j.Field("damenzuState", damenzuState);
    j.Field("damenzuSlot", damenzuSlot);
    j.Key("damenzu");
    j.BeginArray();
    for (const Damenzu& d : damenzu) Write(j, d);
    j.EndArray();
    auto live = [](const auto& r) { return r.state != Inactive; };
    Table(j, "brawlers", brawlers, live);
    Table(j, "prowlers", prowlers, live);
    Table(j, "archers", archers, live);
    Table(j, "sentries", sentries, live);
    Table(j, "items", items, [](const Item& it) { return it.active != 0; });
    Table(j, "shots", shots, [](const Shot& s) { return s.active != 0; });
    if (bossActive) {
        j.Key("dragon");
        Write(j, dragon);
    }
    j.EndObject();
    return j.Text();
}

std::string ShowcaseTraceLine(unsigned long long frame, int errors) {
    JsonWriter j;
    j.BeginObject();
    j.Field("frame", static_cast<int64_t>(frame));
    j.Field("scene", showcase.scene);
    j.Field("variant", showcase.variant);
    j.Field("runs", showcase.runs);
    j.Field("engineScene", elSystem::scene);
    j.Field("fadeLevel", elDraw::fadeLevel);
    j.Field("fadeDirection", elDraw::fadeDirection);
    j.Field("scrollActive", elDraw::scrollActive);
    j.Field("inputDiverted", elSystem::inputDiverted);
    j.Field("padStates", showcase.padStates);
    j.Field("readout", showcase.readout);
    j.Field("errors", errors);
    j.EndObject();
    return j.Text();
}
