// Start-up, the single-instance check and the message loop with its idle passes.
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "platform/system.h"

namespace elSystem {

GameHooks program{"", nullptr, nullptr};
SystemState systemState;
int32_t defaultScreenWidth = 800, defaultScreenHeight = 600;

namespace {
constexpr const char* kClassName = "DEFAULT";
}  // namespace

void Init() {
    const uint32_t now = os::TimeGetTime();
    systemState = SystemState{};
    blinkSwitchTime = now + 1000;
    frameTimeClock = now;
}

int CheckInstance(const char* title) {
    const std::string name = std::string(title) + ":ElMutex";
    bool alreadyExists = false;
    instanceMutex = os::CreateMutex(name.c_str(), &alreadyExists);
    if (alreadyExists) {
        os::SetForegroundWindow(os::FindWindow(kClassName, title));
        return 0;
    }
    return 1;
}

void EnableIME(int flag) {
    os::EnableIME(flag != 0);
}

int RunMessageLoop() {
    for (;;) {
        os::Message msg;
        if (os::PeekMessage(&msg)) {
            if (msg.id == os::WM_QUIT) return 0;
            os::TranslateMessage(msg);
            os::DispatchMessage(msg);
            continue;
        }
        if (appActive == 0 && !(windowFlags & 2)) {
            os::WaitMessage();
            continue;
        }
        IdlePass();
    }
}

void IdlePass() {
    UpdateFrameTime();
    if (previousScene == 0 && scene != 0) {
        sceneChanged = 1;
        previousScene = scene;
    }
    if (elDraw::FadingOut()) {
        elDraw::Refresh();
        // Paced like a frame: unpaced, the ten steps would be over before the eye sees them.
        WaitFrame();
        if (!elDraw::FadingOut()) scene = nextScene;
    } else if (scene == 1) {
        if (program.frame) program.frame();
        WaitFrame();
    } else if (scene != 0 && program.sceneFrame) {
        program.sceneFrame(scene);
        WaitFrame();
    }
    if (scene != previousScene) {
        sceneChanged = 1;
        elDraw::EndWipe();
    } else {
        sceneChanged = 0;
    }
    previousScene = scene;

    const uint32_t now = os::TimeGetTime();
    if (now >= blinkSwitchTime) {
        blinkFlag = !blinkFlag;
        blinkSwitchTime = now + (blinkFlag ? 1000 : 200);
    }

    mouseLeftPress = mouseRightPress = mouseLeftDouble = mouseRightDouble = 0;

    if (fullScreen == 0 && cursorKept == 0) {
        int x = 0, y = 0;
        os::GetCursorPos(&x, &y);
        const bool over = clientX <= x && x < clientX + defaultScreenWidth && clientY <= y &&
                          y < clientY + defaultScreenHeight;
        if (over && cursorShown == 1) {
            os::ShowCursor(false);
            cursorShown = 0;
        } else if (!over && cursorShown == 0) {
            os::ShowCursor(true);
            cursorShown = 1;
        }
    }
}

}  // namespace elSystem

using namespace elSystem;

int WinMain(const GameHooks& hooks, void* instance, void*, char* line, int showCommand) {
    program = hooks;
    const char* title = program.title;
    Init();
    CopyCut(commandLine, sizeof commandLine, line ? line : "");
    if (!CheckInstance(title)) return 0;

    os::WindowClass cls;
    cls.style = os::CS_VREDRAW | os::CS_HREDRAW | os::CS_DBLCLKS;
    cls.proc = WndProc;
    cls.name = kClassName;
    os::RegisterClass(cls);

    windowFlags = 3;
    fullScreen = 0;
    defaultScreenWidth = 800;
    defaultScreenHeight = 600;
    cursorConfinement = 0;

    bool created;
    if (fullScreen == 0) {
        const int border = os::GetSystemMetrics(os::SM_CXBORDER);
        const int edge = os::GetSystemMetrics(os::SM_CXEDGE);
        const int frame = os::GetSystemMetrics(os::SM_CXDLGFRAME);
        const int caption = os::GetSystemMetrics(os::SM_CYCAPTION);
        const int yEdge = os::GetSystemMetrics(os::SM_CYEDGE);
        const int yBorder = os::GetSystemMetrics(os::SM_CYBORDER);
        const int yFrame = os::GetSystemMetrics(os::SM_CYDLGFRAME);
        const int width = border + defaultScreenWidth + edge + frame;
        const int height = caption + defaultScreenHeight + yEdge + yBorder + yFrame;
        const int x = (os::GetSystemMetrics(os::SM_CXSCREEN) - width) / 2;
        const int y = (os::GetSystemMetrics(os::SM_CYSCREEN) - height) / 2;
        created = os::CreateWindow(0, kClassName, title,
                                   os::WS_CAPTION | os::WS_SYSMENU | os::WS_MINIMIZEBOX, x, y,
                                   width, height);
    } else {
        created = os::CreateWindow(0, kClassName, title, os::WS_POPUP | os::WS_SYSMENU, 0, 0,
                                   os::GetSystemMetrics(os::SM_CXSCREEN),
                                   os::GetSystemMetrics(os::SM_CYSCREEN));
    }
    if (!created) return 0;

    os::ShowWindow((windowFlags & 4) ? os::SW_HIDE : showCommand);
    os::UpdateWindow();
    // Bit 1 keeps the normal z-order; without it the window stays on top.
    if (fullScreen == 0) os::SetTopmost(!(windowFlags & 1));

    instanceHandle = instance;
    std::srand(os::CalendarTime());
    EnableIME(0);
    if (program.init) program.init();
    ResetFrameTime();
    return RunMessageLoop();
}
