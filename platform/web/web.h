// Control of the page backend by the page's own program (web/web_main.cpp): the calendar time the
// random numbers are seeded from, a hook that runs when the queue is empty (scripted input of the
// coming frame) and one after every present, and the count of presented frames.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace web {

// From now on the calendar clock answers this many seconds (a replayed session's seed).
void SetCalendarTime(uint32_t seconds);
void SetIdleHook(std::function<void()> hook);
void SetPresentHook(std::function<void()> hook);
uint64_t PresentCount();
// The key messages a key of the page's keyboard would post.
void PressKey(int vk);
void ReleaseKey(int vk);
// Message boxes shown with this caption (UTF-8) so far.
uint64_t MessageBoxCount(const std::string& captionUtf8);
// Milliseconds spent converting and putting the last frame on the canvas, and the whole last
// frame: from the idle pass that ran it to the end of its present.
double LastPresentMilliseconds();
double LastFrameMilliseconds();

}  // namespace web
