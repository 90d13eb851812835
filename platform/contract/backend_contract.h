// What a backend must supply, service by service: the functions the engine (platform/*.h) and
// the shared services (platform/shared/) call and no shared code defines. Each line is marked
//   EVERY   every backend writes its own;
//   NATIVE  the native backends take it from platform/desktop/, the page writes its own.
// No function is the desktop's or the page's alone: the page's extras (web/web.h) and the
// headless backend's (headless/headless.h) are their programs' controls, not the contract.
//
// The reference a new backend is written from is the headless one (platform/headless/): it
// supplies the whole contract without any device, in the fewest lines.
//
// Each backend builds a check program (contract_check.cpp) that takes the address of every
// function here and links against that backend alone: a backend that misses one fails the build
// with an undefined reference to it.
#pragma once

#include "platform/shared/backend.h"
#include "platform/shared/gdi_coverage.h"
#include "platform/shared/synth_library.h"
#include "platform/shared/text_render.h"
#include "platform/system.h"
#include "platform/window.h"

// clang-format off
#define MILTERRA_BACKEND_CONTRACT(FN, CLASS)                                                    \
    /* The window and its messages */                                                          \
    FN(EVERY, os::CreateWindow)      /* opens the one window, client area of this size */      \
    FN(EVERY, os::WindowExists)      /* whether it is open */                                   \
    FN(EVERY, os::DestroyWindow)     /* closes it, after WM_DESTROY */                          \
    FN(EVERY, os::ShowWindow)        /* SW_HIDE hides, any other shows and activates */         \
    FN(EVERY, os::UpdateWindow)      /* paints it now */                                        \
    FN(EVERY, os::SetTopmost)        /* above other windows or not */                           \
    FN(EVERY, os::CloseWindow)       /* minimises it */                                         \
    FN(EVERY, os::GetSystemMetrics)  /* the screen's size and the like */                       \
    FN(EVERY, os::GetClientRect)     /* the client area in screen coordinates */                \
    FN(EVERY, os::PeekMessage)       /* takes the next message, posting input first; no wait */ \
    FN(EVERY, os::WaitMessage)       /* waits until a message is there */                       \
    /* The cursor and the input method */                                                      \
    FN(EVERY, os::ShowCursor)        /* counts shows and hides, as the display counter */       \
    FN(EVERY, os::GetCursorPos)      /* the pointer in screen coordinates */                    \
    FN(EVERY, os::SetCursorPos)      /* moves the pointer */                                    \
    FN(EVERY, os::ClipCursor)        /* keeps the pointer in a rectangle; nullptr frees it */   \
    FN(EVERY, os::SetCursor)         /* the arrow, or no cursor */                              \
    FN(EVERY, os::EnableIME)         /* lets text input compose or not */                       \
    /* The clocks */                                                                           \
    FN(EVERY, os::TimeGetTime)       /* milliseconds, wrapping */                               \
    FN(EVERY, os::Sleep)             /* gives up this long; 0 yields */                         \
    FN(EVERY, os::WaitForClock)      /* returns once the clock is `span` past `since` */        \
    FN(EVERY, os::SleepThenWaitForClock) /* sleeps, then waits as WaitForClock */               \
    FN(EVERY, os::TimeBeginPeriod)   /* finer sleeps from now on */                             \
    FN(EVERY, os::TimeEndPeriod)     /* and back */                                             \
    FN(EVERY, os::CalendarTime)      /* seconds of the calendar (seeds random numbers) */       \
    FN(EVERY, os::GetLocalTime)      /* the local date and time */                              \
    /* One copy a user */                                                                      \
    FN(EVERY, os::CreateMutex)       /* the named lock; says whether another copy holds it */   \
    FN(EVERY, os::ReleaseMutex)      /* lets it go */                                           \
    FN(EVERY, os::FindWindow)        /* the other copy's window, by class and title */          \
    FN(EVERY, os::SetForegroundWindow) /* asks that copy to raise its window */                 \
    /* Message boxes and beeps */                                                              \
    FN(EVERY, os::MessageBox)        /* shows (or records) the box; the button chosen */        \
    FN(EVERY, os::MessageBeep)       /* sounds (or counts) the beep */                          \
    /* The display */                                                                          \
    FN(EVERY, os::backend::Present)  /* shows a part of the back buffer in the window */        \
    FN(EVERY, os::backend::WaitVerticalBlank) /* returns at the next refresh */                 \
    FN(EVERY, os::backend::EnterFullscreenMode) /* the whole screen in this mode, or false */   \
    FN(EVERY, os::backend::LeaveFullscreenMode) /* the desktop again */                         \
    FN(EVERY, os::backend::HoldOffScreenSaver) /* keeps the screen awake or lets it sleep */    \
    /* The sound output */                                                                     \
    FN(EVERY, os::backend::OpenSoundOutput)    /* the device in this format, not yet taking */ \
    FN(EVERY, os::backend::CloseSoundOutput)   /* closes it */                                 \
    FN(EVERY, os::backend::RunSoundOutput)     /* it takes samples from now on */              \
    FN(EVERY, os::backend::CatchUpSoundOutput) /* renders what it would have taken by now */   \
    /* Joysticks */                                                                            \
    FN(EVERY, os::backend::ReadJoystick)       /* the raw state of joystick 0 or 1 */          \
    FN(EVERY, os::backend::RescanJoysticks)    /* looks again for what is plugged in */        \
    /* Text: fonts drawn onto locked surfaces, without anti-aliasing */                        \
    FN(NATIVE, os::text::CreateFont)     /* the font of a description, or nullptr */           \
    FN(NATIVE, os::text::DeleteFont)     /* frees it */                                        \
    FN(NATIVE, os::text::DrawText)       /* a line into the target, inside it only */          \
    FN(NATIVE, os::text::MeasureText)    /* the line's unrotated cell box */                   \
    FN(NATIVE, os::text::EnumerateFonts) /* each installed face and its character set */       \
    /* Shapes' coverage (the drawing context's primitives) */                                  \
    CLASS(NATIVE, os::Coverage)   /* made for a shape's box, its mask visited (Mask), freed */  \
    FN(NATIVE, os::Coverage::FillRectangle) /* covers a rectangle */                           \
    FN(NATIVE, os::Coverage::FillPolygon)   /* covers a polygon, even-odd, from its rows */    \
    FN(NATIVE, os::Coverage::StrokeLines)   /* a wide pen along lines */                       \
    FN(NATIVE, os::Coverage::StrokeCurves)  /* a wide pen along Bezier curves */               \
    FN(NATIVE, os::Coverage::FlattenCurves) /* the curves as line points */                    \
    /* The MIDI synthesizer's library */                                                       \
    FN(NATIVE, os::synth::Load)          /* its functions, or nullptr: then no MIDI sounds */
// clang-format on
