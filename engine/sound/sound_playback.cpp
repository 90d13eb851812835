// Playing, stopping and pausing a sound object's copies, their frequency, pan and volume, and
// the echo: the sound replayed on its other copies at intervals, each repeat quieter, optionally
// wandering between left and right. Copies that are missing (an object of no copies, or buffers
// not yet remade after a refused format change) are passed over; the object's bookkeeping goes on.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/sound/el_sound.h"
#include "engine/sound/sound_table.h"
#include "engine/system/el_system.h"

namespace elSound {

using namespace detail;

namespace {

// Calls `change` for the copies that a frequency, pan or volume selector names: one copy, the
// next copy in turn (-2), or every copy (any other negative value).
template <typename Change>
void ForSelected(SoundObject& e, int copy, Change change) {
    if (copy >= 0) {
        if (copy < e.copies) change(e.copy[copy]);
    } else if (copy == -2) {
        if (e.nextCopy >= 0 && e.nextCopy < e.copies) change(e.copy[e.nextCopy]);
    } else {
        for (int i = 0; i < e.copies && i < kCopyCount; ++i) change(e.copy[i]);
    }
}

int32_t Clamp(int64_t v, int64_t low, int64_t high) {
    return static_cast<int32_t>(std::clamp(v, low, high));
}

void ApplyFrequency(SoundCopy& c, int64_t hz) {
    c.frequency = Clamp(hz, 100, 100000);
    if (c.buffer) os::SetFrequency(c.buffer, static_cast<uint32_t>(c.frequency));
}

void ApplyPan(SoundCopy& c, int64_t pan) {
    c.pan = Clamp(pan, -10000, 10000);
    if (c.buffer) os::SetPan(c.buffer, c.pan);
}

void ApplyVolume(SoundCopy& c, int64_t volume) {
    c.volume = Clamp(volume, -10000, 0);
    if (c.buffer) os::SetVolume(c.buffer, c.volume);
}

void Start(int sound, int copy, bool loop) {
    if (!InUse(sound)) return;
    SoundObject& e = soundState.sounds[sound];
    if (e.copies <= 0) return;
    int c = copy;
    if (copy < 0) {
        c = e.nextCopy >= 0 && e.nextCopy < e.copies ? e.nextCopy : 0;
        if (copy == -2 && e.echoCounter >= 0) {
            ResetFrequency(sound, -1);
            CenterPan(sound, -1);
            ResetVolume(sound, -1);
            e.echoCounter = 1;
            e.echoTimer = 0;
            e.echoLooping = loop ? 1 : 0;
            e.echoPan = static_cast<float>(e.copy[c].pan);
            e.echoPanDirection = (std::rand() % 2) * 2 - 1;
        }
    } else if (copy >= e.copies) {
        return;
    }
    if (os::SoundBuffer* b = e.copy[c].buffer) {
        os::Stop(b);
        os::SetCurrentPosition(b, 0);
        if (e.stream) {
            ResetStream(sound);
            os::Play(b, os::DSBPLAY_LOOPING);
        } else {
            os::Play(b, loop ? os::DSBPLAY_LOOPING : 0);
        }
    }
    if (copy < 0) e.nextCopy = (c + 1) % e.copies;
    e.looping = loop ? 1 : 0;
}

void EchoStep(int sound, int delay, int repeats, int step, const int* panSpeed) {
    if (!InUse(sound)) return;
    SoundObject& e = soundState.sounds[sound];
    if (e.echoCounter <= 0 || repeats <= 0) return;
    e.echoTimer += elSystem::frameTime * 1000.0f;
    if (e.echoTimer < static_cast<float>(delay)) return;
    e.echoTimer = 0;
    if (panSpeed) {
        e.echoPan += static_cast<float>(e.echoPanDirection) * elSystem::frameTime * 100.0f *
                     static_cast<float>(*panSpeed);
        if (e.echoPan < -30.0f) {
            e.echoPan = -30.0f;
            e.echoPanDirection = -e.echoPanDirection;
        } else if (e.echoPan > 30.0f) {
            e.echoPan = 30.0f;
            e.echoPanDirection = -e.echoPanDirection;
        }
        SetPan(sound, static_cast<int>(e.echoPan), -2);
    }
    SetVolume(
        sound,
        static_cast<int>(std::clamp<int64_t>(-int64_t{e.echoCounter} * step, INT32_MIN, INT32_MAX)),
        -2);
    Start(sound, -3, e.echoLooping != 0);
    if (++e.echoCounter > repeats) e.echoCounter = 0;
}

}  // namespace

void Play(int sound, int copy) {
    Start(sound, copy, false);
}

void PlayLoop(int sound, int copy) {
    Start(sound, copy, true);
}

void Stop(int sound, int copy) {
    if (!InUse(sound)) return;
    SoundObject& e = soundState.sounds[sound];
    if (copy < 0 && e.echoCounter != -1) e.echoCounter = 0;
    auto stop = [](SoundCopy& c) {
        if (!c.buffer) return;
        os::Stop(c.buffer);
        os::SetCurrentPosition(c.buffer, 0);
    };
    if (copy >= 0) {
        if (copy < e.copies) stop(e.copy[copy]);
    } else {
        for (int i = 0; i < e.copies && i < kCopyCount; ++i) stop(e.copy[i]);
    }
}

void Pause(int sound, int copy) {
    if (!InUse(sound)) return;
    SoundObject& e = soundState.sounds[sound];
    auto toggle = [&e](SoundCopy& c) {
        if (!c.buffer) return;
        uint32_t status = 0;
        os::GetStatus(c.buffer, &status);
        if (status & os::DSBSTATUS_PLAYING) {
            uint32_t play = 0;
            os::GetCurrentPosition(c.buffer, &play, nullptr);
            c.savedPosition = static_cast<int32_t>(play);
            os::Stop(c.buffer);
        } else {
            os::SetCurrentPosition(c.buffer, static_cast<uint32_t>(c.savedPosition));
            // A stream's buffer always loops (its refills end it); another loops as it played.
            const bool loop = e.looping || e.stream;
            os::Play(c.buffer, loop ? os::DSBPLAY_LOOPING : 0);
        }
    };
    if (copy >= 0) {
        if (copy < e.copies) toggle(e.copy[copy]);
    } else {
        for (int i = 0; i < e.copies && i < kCopyCount; ++i) toggle(e.copy[i]);
    }
}

void AddFrequency(int sound, int amount, int copy) {
    if (!InUse(sound)) return;
    ForSelected(soundState.sounds[sound], copy, [&](SoundCopy& c) {
        ApplyFrequency(c, int64_t{c.frequency} + amount * int64_t{100});
    });
}

void SetFrequency(int sound, int amount, int copy) {
    if (!InUse(sound)) return;
    const int64_t base = soundState.sounds[sound].baseFrequency;
    ForSelected(soundState.sounds[sound], copy,
                [&](SoundCopy& c) { ApplyFrequency(c, base + amount * int64_t{100}); });
}

void ResetFrequency(int sound, int copy) {
    if (!InUse(sound)) return;
    const int32_t base = soundState.sounds[sound].baseFrequency;
    ForSelected(soundState.sounds[sound], copy, [&](SoundCopy& c) {
        c.frequency = base;
        if (c.buffer) os::SetFrequency(c.buffer, static_cast<uint32_t>(base));
    });
}

void AddPan(int sound, int amount, int copy) {
    if (!InUse(sound)) return;
    ForSelected(soundState.sounds[sound], copy,
                [&](SoundCopy& c) { ApplyPan(c, int64_t{c.pan} + amount * int64_t{100}); });
}

void SetPan(int sound, int amount, int copy) {
    if (!InUse(sound)) return;
    ForSelected(soundState.sounds[sound], copy,
                [&](SoundCopy& c) { ApplyPan(c, amount * int64_t{100}); });
}

void CenterPan(int sound, int copy) {
    SetPan(sound, 0, copy);
}

void PanLeft(int sound, int copy) {
    SetPan(sound, -100, copy);
}

void PanRight(int sound, int copy) {
    SetPan(sound, 100, copy);
}

void AddVolume(int sound, int amount, int copy) {
    if (!InUse(sound)) return;
    ForSelected(soundState.sounds[sound], copy,
                [&](SoundCopy& c) { ApplyVolume(c, int64_t{c.volume} + amount * int64_t{100}); });
}

void SetVolume(int sound, int amount, int copy) {
    if (!InUse(sound)) return;
    ForSelected(soundState.sounds[sound], copy,
                [&](SoundCopy& c) { ApplyVolume(c, amount * int64_t{100}); });
}

void ResetVolume(int sound, int copy) {
    SetVolume(sound, 0, copy);
}

void Echo(int sound, int delay, int repeats, int step) {
    EchoStep(sound, delay, repeats, step, nullptr);
}

void EchoPan(int sound, int delay, int repeats, int step, int panSpeed) {
    EchoStep(sound, delay, repeats, step, &panSpeed);
}

int GetPosition(int sound) {
    if (!InUse(sound) || soundState.sounds[sound].copies <= 0 ||
        !soundState.sounds[sound].copy[0].buffer)
        return 0;
    uint32_t play = 0;
    os::GetCurrentPosition(soundState.sounds[sound].copy[0].buffer, &play, nullptr);
    return static_cast<int>(play);
}

}  // namespace elSound
