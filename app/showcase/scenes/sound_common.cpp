#include "app/showcase/scenes/sound_common.h"

#include <cstdarg>
#include <cstdio>

#include "engine/draw/el_draw.h"
#include "engine/sound/el_sound.h"

namespace showcaseSound {
namespace {

constexpr int kMeterHeight = 16;
struct Shared {
    Sounds sounds{-1, -1, -1, -1};
    bool loaded = false;
    int meter = 0, groove = 0, knob = 0;
} shared;

void LoadPictures() {
    if (shared.meter) return;
    shared.meter = elDraw::LoadObject("showcase\\meter.bmp", 1);
    shared.groove = elDraw::LoadObject("showcase\\groove.bmp", 1);
    shared.knob = elDraw::LoadObject("showcase\\knob.bmp", 1);
    elDraw::SetObjectColorKey(shared.knob, 0x000000);
}

int Clamp(int v, int low, int high) {
    return v < low ? low : v > high ? high : v;
}

}  // namespace

void Reset() {
    shared = Shared{};
}

const Sounds& Effects() {
    LoadPictures();
    if (!shared.loaded) {
        shared.loaded = true;
        shared.sounds.chime = elSound::LoadObject("showcase\\sounds\\chime.wav", 6);
        shared.sounds.step = elSound::LoadObject("showcase\\sounds\\step.wav", 3);
        shared.sounds.hit = elSound::LoadObject("showcase\\sounds\\hit.wav", 3);
        shared.sounds.hum = elSound::LoadObject("showcase\\sounds\\hum.wav", 1);
    }
    return shared.sounds;
}

void Quiet() {
    for (int s = 0; s < elSound::kSoundCount; ++s)
        if (elSound::soundState.sounds[s].inUse) elSound::Stop(s, -1);
    elSound::StopMidi();
}

void Label(int x, int y, uint32_t color, const char* format, ...) {
    char text[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    elDraw::SetFont(1, 16, 0, 0, 0, 0);
    elDraw::SetTextColor(color, 0, 1);
    elDraw::PutText(x, y, text);
    elDraw::ReleaseFont();
}

void DrawMeter(int x, int y, int width, float fraction) {
    LoadPictures();
    const int filled = Clamp(static_cast<int>(fraction * static_cast<float>(width)), 0, width);
    elDraw::DrawObjectOpaque(x, y, shared.groove, 0, 0, width, kMeterHeight);
    if (filled > 2)
        elDraw::DrawObjectOpaque(x + 1, y + 1, shared.meter, 0, 1, filled - 2, kMeterHeight - 1);
}

void DrawPointer(int x, int y, int width, float fraction) {
    LoadPictures();
    elDraw::DrawObjectOpaque(x, y, shared.groove, 0, 0, width, kMeterHeight);
    const int at = Clamp(static_cast<int>(fraction * static_cast<float>(width)), 0, width);
    elDraw::DrawObject(x + at - 6, y - 4, shared.knob, 0, 0, 12, 24);
}

float CursorFraction(int sound, int copy) {
    if (sound < 0 || copy < 0 || copy >= elSound::kCopyCount) return -1;
    os::SoundBuffer* b = elSound::soundState.sounds[sound].copy[copy].buffer;
    uint32_t play = 0, bytes = 0;
    if (!b || os::GetCurrentPosition(b, &play, nullptr) != os::DS_OK ||
        os::GetBufferBytes(b, &bytes) != os::DS_OK || bytes == 0)
        return -1;
    return static_cast<float>(play) / static_cast<float>(bytes);
}

bool CopyPlaying(int sound, int copy) {
    if (sound < 0 || copy < 0 || copy >= elSound::kCopyCount) return false;
    os::SoundBuffer* b = elSound::soundState.sounds[sound].copy[copy].buffer;
    uint32_t status = 0;
    return b && os::GetStatus(b, &status) == os::DS_OK && (status & os::DSBSTATUS_PLAYING);
}

void DrawCopy(int y, int sound, int copy) {
    if (sound < 0) return;
    const elSound::SoundCopy& c = elSound::soundState.sounds[sound].copy[copy];
    const bool playing = CopyPlaying(sound, copy);
    const uint32_t color = playing ? 0x80FF80 : 0xA0A0A0;
    Label(40, y, color, "copy %d  %s", copy, playing ? "playing" : "stopped");
    Label(40, y + 20, color, "vol %d  pan %d  %d Hz", c.volume, c.pan, c.frequency);
    const float cursor = CursorFraction(sound, copy);
    Label(330, y, 0xE0E0E0, "cursor");
    DrawPointer(400, y + 2, 360, cursor < 0 ? 0 : cursor);
    Label(330, y + 24, 0xE0E0E0, "volume");
    DrawMeter(400, y + 26, 160, VolumeFraction(c.volume));
    Label(580, y + 24, 0xE0E0E0, "pan");
    DrawPointer(620, y + 26, 140, PanFraction(c.pan));
}

}  // namespace showcaseSound
