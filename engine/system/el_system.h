// elSystem: the process, the window procedure and input state, frame timing, error reports and
// the orderly shutdown.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/joystick.h"
#include "platform/window.h"

using KeyState = int32_t;  // 0 up, 1 pressed this frame, 3 held, 2 released this frame

// A program on the engine: its window title (Shift-JIS, also the name of its single-instance
// lock) and its entry points: the set-up called once by WinMain, the frame function of scene 1,
// and (may be nullptr) the frame function of every other scene number, told the number. Every
// idle pass calls the one for the current scene.
struct GameHooks {
    const char* title;
    void (*init)();
    void (*frame)();
    void (*sceneFrame)(int scene) = nullptr;
};

int WinMain(const GameHooks& program, void* instance, void* previousInstance, char* commandLine,
            int showCommand);
intptr_t WndProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

namespace elSystem {

// Starts `program` from a C or C++ main: joins argv[1] … argv[argc - 1] into the engine's command
// line (arguments with a space quoted, UTF-8 turned into Shift-JIS; what CommandLine then
// answers), shows the window normally and runs WinMain. Returns WinMain's exit code: 0 after
// Esc or the close request, and also 0 at once when another copy of the program (the same
// title) already runs, which is asked to raise its window. An addition to WinMain, for programs
// that have argc and argv rather than a Windows command line.
int Start(int argc, char** argv, const GameHooks& program);

// Joysticks 0 and 1.
struct JoystickBlock {
    float speedX, speedY;
    float acceleration;
    float holdCounter[4];
    float holdRate;
    int32_t buttonState[4];
};

// Every variable of elSystem, with the start value elSystem::Init gives it (the clock-dependent
// ones, blinkSwitchTime, frameTimeClock and waitStart, it sets from the clock). Programs reach
// them as elSystem::systemState.name; scene and frameTime keep their own names below.
struct SystemState {
    // The program WinMain runs (tests that drive idle passes themselves set it directly).
    GameHooks program{"", nullptr, nullptr};

    // Start-up settings, which WinMain then sets for the program.
    int32_t fullScreen = 1;
    int32_t windowFlags = 0;  // 1 normal z-order, 2 run while inactive, 4 hidden
    int32_t cursorConfinement = 0;
    int32_t defaultScreenWidth = 800, defaultScreenHeight = 600;

    // Frame state.
    void* instanceHandle = nullptr;
    int32_t appActive = 0;
    int32_t cursorShown = 1;
    int32_t clientX = 0, clientY = 0;
    int32_t scene = 0;
    int32_t previousScene = 0;
    int32_t sceneChanged = 0;
    int32_t nextScene = 0;
    int32_t blinkFlag = 1;
    uint32_t blinkSwitchTime = 0;
    int32_t closeState = 0;  // 0 running, 1 close requested by the window, 2 shut down

    // Keyboard and mouse.
    int32_t lastKey = 0, keyLatch = 0, pageKey = 0;
    int32_t sysKeyMode = 0;  // 0 swallow system keys, 2 swallow only Alt, else pass them on
    int32_t mouseX = 0, mouseY = 0, mouseLeft = 0, mouseRight = 0;
    int32_t mouseLeftPress = 0, mouseRightPress = 0, mouseLeftDouble = 0, mouseRightDouble = 0;
    int32_t mouseButton = 0, mouseLastButton = 0;
    int32_t cursorConfined = 0;
    int32_t inputDiverted = 0, divertedKey = 0, divertedLeftButton = 0;

    // Frame timing and pacing (the pacing as the frame timer sets it before WinMain runs).
    float frameTime = 0.0f;
    uint32_t frameTimeClock = 0;
    uint32_t frameRate = 60;
    uint32_t frameBudget = 16;
    uint32_t waitStart = 0;
    bool timerWait = true;
    uint32_t timerSlots[12] = {};  // 1 … 10 for the callers, 11 for Delay

    // Errors and shutdown.
    int32_t errorFlag = 0;
    int32_t shutdownGuard = 0;
    uintptr_t instanceMutex = 0;
    int32_t cursorKept = 0;

    // System services: the base folder, the command line, the choice and the counted key.
    char baseFolder[256] = {};
    char commandLine[4096] = {};
    int32_t choiceState = 0, choiceCode = 0;
    int32_t countedKey = 0, releaseCount = 0;

    // Joysticks: the resting X and Y per joystick, the blocks, and the one record every read
    // fills.
    int32_t joystickCentre[2][2] = {};
    JoystickBlock joysticks[2] = {};
    os::JoyInfo joystickQuery;
};
extern SystemState systemState;

// The words every program on the engine uses.
inline int32_t& scene = systemState.scene;
inline float& frameTime = systemState.frameTime;

constexpr int kTextBufferSize = 260;

// Every variable of elSystem to its start value (systemState), the frame pacing included.
void Init();
int CheckInstance(const char* title);
void EnableIME(int flag);

void KeyDown(int key);
void GetKey(int virtualKey, KeyState* state);
int ResetInput();
void DivertInput();
void EndDivert();
void ConfineCursor(const os::Rect& rect);
void ReleaseCursor();
void ConfineCursorToDisplay();
int IsCursorConfined();

bool SetFrameRate(uint32_t rate);
void UseTimerWait(bool on);
bool WaitFrame();
void ResetFrameTime();
void UpdateFrameTime();
int SetWait(int n, uint32_t ms);
int InitWait(int n);
int IsWaitOver(int n);
void Delay(uint32_t ms);

int Error(const char* operation, const char* message, int code);
int End();
void Message(const char* format, ...) __attribute__((format(printf, 1, 2)));
int Ask(const char* format, ...) __attribute__((format(printf, 1, 2)));
int Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
int IsError();
int CheckError();

// Copies `text` into `buffer` of `capacity` bytes, cut at a whole Shift-JIS character so that
// the terminating NUL always fits.
void CopyCut(char* buffer, int capacity, const char* text);
// The first byte of a double-byte Shift-JIS character.
bool IsLeadByte(unsigned char c);

// System services (their state is in SystemState).
void WriteNumber(const char* name, int value);
int ReadNumber(const char* name);
void SetBaseFolder(const char* name);
// Where the integer files lie: the program folder, or under the base folder when one is set.
void DataFolder(char* out, int capacity);
void GetDate(int* year, int* month, int* day, char* weekday);  // weekday: 3 bytes with its NUL
void GetTime(int* hour, int* minute, int* second);
int Choice(int code, ...);  // codes ended by 0
void CountKey(int key);
int KeyCount();
int SetMousePos(int x, int y);
const char* CommandLine();
int IsWindowed();
uint32_t DiskFree(char drive);
uint32_t FreeMemory();
int WindowsVersion();
// The version number for a platform (0 Win32s, 1 the 95 family, 2 NT) and its version.
int VersionNumber(int platform, int major, int minor);
int CheckColorDepth(const char* name);

// Joysticks 0 and 1.
void InitJoystick();
void CalibrateJoystick();
void ResetJoystick();
void SetJoystickRates(int joy, float acceleration, float holdRate);
void GetJoystickCentre(int joy, int* x, int* y);
void GetJoyPosition(int joy, int* x, int* y);
int GetJoyButton(int joy, int button);
void GetJoyButtons(int joy, int* b1, int* b2, int* b3, int* b4);
int GetJoyButtonState(int joy, int button);
void GetJoyButtonStates(int joy, int* s1, int* s2, int* s3, int* s4);
int GetJoyButtonHold(int joy, int button);
void GetJoyButtonHolds(int joy, int* h1, int* h2, int* h3, int* h4);
void GetJoyDirection(int joy, int* dx, int* dy);
int GetJoyPad(int joy);
void GetJoyAnalog(int joy, int* x, int* y);

// Text files read whole, such as a game's data files: only a regular file of at most
// kTextFileLimit bytes is read (a pipe or a device is never read from, so it can neither block
// nor fill memory). `name` is an engine path relative to the working folder. Returns 1 with the
// file's bytes in `text`; otherwise 0 with `problem` saying, in a few words and with the folder
// the file was looked for in, why nothing was read (missing, empty, not a regular file, too
// large, unreadable).
constexpr size_t kTextFileLimit = size_t{4} << 20;
int ReadTextFile(const char* name, std::string* text, std::string* problem);

// A position in pixels from a float position: truncation toward zero, held within
// ±kPixelLimit. Every position that can land on a surface (at most 16384 pixels wide) converts
// exactly as a cast does; farther ones stay far enough from int's ends that the small offsets
// callers add cannot overflow, and NaN gives 0, so no conversion or sum is undefined.
constexpr int32_t kPixelLimit = int32_t{1} << 30;
constexpr int32_t ToPixel(double v) {
    if (v != v) return 0;
    if (v <= -kPixelLimit) return -kPixelLimit;
    if (v >= kPixelLimit) return kPixelLimit;
    return static_cast<int32_t>(v);
}

// The message loop of WinMain; returns when WM_QUIT is taken.
int RunMessageLoop();
void IdlePass();

}  // namespace elSystem
