// Start-up, the single-instance check and the message loop with its idle passes.
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/draw/el_draw.h"
#include "engine/system/el_system.h"
#include "platform/system.h"

namespace elSystem {

SystemState systemState;

namespace {
constexpr const char* kClassName = "DEFAULT";
}  // namespace

void Init() {
    const uint32_t now = os::TimeGetTime();
    systemState = SystemState{};
    systemState.blinkSwitchTime = now + 1000;
    systemState.frameTimeClock = now;
    systemState.waitStart = now;
    UseTimerWait(systemState.timerWait);
}

int CheckInstance(const char* title) {
    const std::string name = std::string(title) + ":ElMutex";
    bool alreadyExists = false;
    systemState.instanceMutex = os::CreateMutex(name.c_str(), &alreadyExists);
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
        if (systemState.appActive == 0 && !(systemState.windowFlags & 2)) {
            os::WaitMessage();
            continue;
        }
        IdlePass();
    }
}

void IdlePass() {
    UpdateFrameTime();
    if (systemState.previousScene == 0 && scene != 0) {
        systemState.sceneChanged = 1;
        systemState.previousScene = scene;
    }
    if (elDraw::FadingOut()) {
        elDraw::Refresh();
        // Paced like a frame: unpaced, the ten steps would be over before the eye sees them.
        WaitFrame();
        if (!elDraw::FadingOut()) scene = systemState.nextScene;
    } else if (scene == 1) {
        if (systemState.program.frame) systemState.program.frame();
        WaitFrame();
    } else if (scene != 0 && systemState.program.sceneFrame) {
        systemState.program.sceneFrame(scene);
        WaitFrame();
    }
    if (scene != systemState.previousScene) {
        systemState.sceneChanged = 1;
        elDraw::EndWipe();
    } else {
        systemState.sceneChanged = 0;
    }
    systemState.previousScene = scene;

    const uint32_t now = os::TimeGetTime();
    if (now >= systemState.blinkSwitchTime) {
        systemState.blinkFlag = !systemState.blinkFlag;
        systemState.blinkSwitchTime = now + (systemState.blinkFlag ? 1000 : 200);
    }

    systemState.mouseLeftPress = systemState.mouseRightPress = systemState.mouseLeftDouble =
        systemState.mouseRightDouble = 0;

    if (systemState.fullScreen == 0 && systemState.cursorKept == 0) {
        int x = 0, y = 0;
        os::GetCursorPos(&x, &y);
        const bool over =
            systemState.clientX <= x && x < systemState.clientX + systemState.defaultScreenWidth &&
            systemState.clientY <= y && y < systemState.clientY + systemState.defaultScreenHeight;
        if (over && systemState.cursorShown == 1) {
            os::ShowCursor(false);
            systemState.cursorShown = 0;
        } else if (!over && systemState.cursorShown == 0) {
            os::ShowCursor(true);
            systemState.cursorShown = 1;
        }
    }
}

}  // namespace elSystem

int elSystem::Start(int argc, char** argv, const GameHooks& program) {
    std::string line = os::CommandLineOf(argc, argv);
    return WinMain(program, nullptr, nullptr, line.data(), os::SW_SHOWNORMAL);
}

using namespace elSystem;

int WinMain(const GameHooks& hooks, void* instance, void*, char* line, int showCommand) {
    Init();
    systemState.program = hooks;
    const char* title = systemState.program.title;
    CopyCut(systemState.commandLine, sizeof systemState.commandLine, line ? line : "");
    if (!CheckInstance(title)) return 0;

    os::WindowClass cls;
    cls.style = os::CS_VREDRAW | os::CS_HREDRAW | os::CS_DBLCLKS;
    cls.proc = WndProc;
    cls.name = kClassName;
    os::RegisterClass(cls);

    systemState.windowFlags = 3;
    systemState.fullScreen = 0;
    systemState.defaultScreenWidth = 800;
    systemState.defaultScreenHeight = 600;
    systemState.cursorConfinement = 0;

    bool created;
    if (systemState.fullScreen == 0) {
        const int border = os::GetSystemMetrics(os::SM_CXBORDER);
        const int edge = os::GetSystemMetrics(os::SM_CXEDGE);
        const int frame = os::GetSystemMetrics(os::SM_CXDLGFRAME);
        const int caption = os::GetSystemMetrics(os::SM_CYCAPTION);
        const int yEdge = os::GetSystemMetrics(os::SM_CYEDGE);
        const int yBorder = os::GetSystemMetrics(os::SM_CYBORDER);
        const int yFrame = os::GetSystemMetrics(os::SM_CYDLGFRAME);
        const int width = border + systemState.defaultScreenWidth + edge + frame;
        const int height = caption + systemState.defaultScreenHeight + yEdge + yBorder + yFrame;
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

    os::ShowWindow((systemState.windowFlags & 4) ? os::SW_HIDE : showCommand);
    os::UpdateWindow();
    // Bit 1 keeps the normal z-order; without it the window stays on top.
    if (systemState.fullScreen == 0) os::SetTopmost(!(systemState.windowFlags & 1));

    systemState.instanceHandle = instance;
    std::srand(os::CalendarTime());
    EnableIME(0);
    if (systemState.program.init) systemState.program.init();
    ResetFrameTime();
    return RunMessageLoop();
}
