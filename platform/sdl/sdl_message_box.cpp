// Modal message boxes drawn by the program itself in a window of its own, on whatever display
// the game's window is on: no dialog program is needed, and Japanese text is set with the same
// glyph renderer as the game's text. The box waits in its own event loop; input meant for the
// game's window is dropped meanwhile (the owner of a modal box takes no input), other events are
// handed back to the game's queue when the box closes.
//
// Layout: an icon at the left, the text lines beside it, and the buttons centred in a row at the
// bottom, whose middle lies kButtonRowMiddle pixels above the box's lower edge. Enter (or Space)
// chooses the focused button, which starts on the first; Tab and the arrow keys move the focus;
// Esc closes an OK box and answers No in a Yes/No box, as do Y and N their buttons and the
// window's close button the box (No for a Yes/No box).
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/sdl_state.h"
#include "platform/shared/encoding.h"
#include "platform/shared/text_render.h"
#include "platform/system.h"
#include "platform/win_constants.h"

namespace os {
namespace {

constexpr int kMargin = 16;
constexpr int kIcon = 32;
constexpr int kTextGap = 12;
constexpr int kLineGap = 4;
constexpr int kMaxTextWidth = 560;
constexpr int kButtonWidth = 88, kButtonHeight = 26, kButtonGap = 10;
constexpr int kButtonRowMiddle = 12 + kButtonHeight / 2;
constexpr int kTextHeight = 16;
constexpr size_t kDeferredEvents = 256;

struct Button {
    const char* labelSjis;  // "はい" and "いいえ" in Shift-JIS, built at run time from UTF-8
    int answer;
    SDL_Rect rect;
};

struct Box {
    SDL_Window* window = nullptr;
    SDL_Surface* canvas = nullptr;  // ARGB8888, copied onto the window surface
    text::Font* font = nullptr;
    std::vector<std::string> lines;  // Shift-JIS
    std::vector<std::string> labels;
    std::vector<Button> buttons;
    int focus = 0;
    int pressed = -1;  // the button the mouse went down on
    bool question = false;
    int lineHeight = kTextHeight;
};

bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

int TextWidth(text::Font* font, std::string_view sjis) {
    int w = 0, h = 0;
    text::MeasureText(font, sjis, &w, &h);
    return w;
}

// The text's lines ("\r\n" or "\n" between them), each cut at whole characters into pieces no
// wider than the box allows.
std::vector<std::string> Lines(text::Font* font, const std::string& sjis) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= sjis.size()) {
        size_t end = sjis.find('\n', start);
        if (end == std::string::npos) end = sjis.size();
        std::string line = sjis.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        while (TextWidth(font, line) > kMaxTextWidth) {
            size_t cut = 0, next = 0;
            while (next < line.size()) {
                const size_t step =
                    IsLeadByte(static_cast<unsigned char>(line[next])) && next + 1 < line.size()
                        ? 2
                        : 1;
                if (TextWidth(font, std::string_view(line).substr(0, next + step)) > kMaxTextWidth)
                    break;
                next += step;
                cut = next;
            }
            if (cut == 0) cut = IsLeadByte(static_cast<unsigned char>(line[0])) ? 2 : 1;
            lines.push_back(line.substr(0, cut));
            line.erase(0, cut);
        }
        lines.push_back(line);
    }
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return lines;
}

uint32_t Rgb(const SDL_Surface* s, uint32_t rgb) {
    return SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void Fill(SDL_Surface* s, int x, int y, int w, int h, uint32_t rgb) {
    const SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, Rgb(s, rgb));
}

void Frame(SDL_Surface* s, const SDL_Rect& r, int thickness, uint32_t rgb) {
    Fill(s, r.x, r.y, r.w, thickness, rgb);
    Fill(s, r.x, r.y + r.h - thickness, r.w, thickness, rgb);
    Fill(s, r.x, r.y, thickness, r.h, rgb);
    Fill(s, r.x + r.w - thickness, r.y, thickness, r.h, rgb);
}

void Text(const Box& box, int x, int y, std::string_view sjis, uint32_t rgb) {
    SDL_Surface* s = box.canvas;
    const text::TextTarget target{static_cast<uint8_t*>(s->pixels), s->pitch, s->w, s->h, 4};
    text::DrawText(target, box.font, x, y, sjis, text::TextStyle{Rgb(s, rgb), 0, false});
}

// A warning triangle with "!", or a round question mark.
void DrawIcon(const Box& box, int x, int y) {
    SDL_Surface* s = box.canvas;
    const char* mark = box.question ? "?" : "!";
    if (box.question) {
        for (int row = 0; row < kIcon; ++row) {
            const double dy = row - (kIcon - 1) / 2.0;
            const int half = static_cast<int>(std::sqrt(std::max(0.0, 256.0 - dy * dy)));
            Fill(s, x + kIcon / 2 - half, y + row, 2 * half, 1, 0x2F6FCF);
        }
    } else {
        for (int row = 0; row < kIcon - 2; ++row) {
            const int half = 1 + row / 2;
            Fill(s, x + kIcon / 2 - half, y + 2 + row, 2 * half, 1, 0xF2C200);
        }
    }
    const int w = TextWidth(box.font, mark);
    Text(box, x + (kIcon - w) / 2, y + 10, mark, box.question ? 0xFFFFFF : 0x000000);
}

void Draw(const Box& box) {
    SDL_Surface* s = box.canvas;
    Fill(s, 0, 0, s->w, s->h, 0xF0F0F0);
    DrawIcon(box, kMargin, kMargin);
    const int textX = kMargin + kIcon + kTextGap;
    for (size_t i = 0; i < box.lines.size(); ++i)
        Text(box, textX, kMargin + static_cast<int>(i) * box.lineHeight, box.lines[i], 0x000000);
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        const Button& b = box.buttons[i];
        Fill(s, b.rect.x, b.rect.y, b.rect.w, b.rect.h, 0xE1E1E1);
        const bool focused = static_cast<int>(i) == box.focus;
        Frame(s, b.rect, focused ? 2 : 1, focused ? 0x0078D7 : 0xADADAD);
        int w = 0, h = 0;
        text::MeasureText(box.font, b.labelSjis, &w, &h);
        Text(box, b.rect.x + (b.rect.w - w) / 2, b.rect.y + (b.rect.h - h) / 2, b.labelSjis,
             0x000000);
    }
    SDL_Surface* screen = SDL_GetWindowSurface(box.window);
    if (!screen) return;
    SDL_BlitSurface(s, nullptr, screen, nullptr);
    SDL_UpdateWindowSurface(box.window);
}

void Close(Box& box) {
    if (box.font) text::DeleteFont(box.font);
    if (box.canvas) SDL_FreeSurface(box.canvas);
    if (box.window) SDL_DestroyWindow(box.window);
    box = Box{};
}

// Builds and shows the box; false when no window could be made for it.
bool Open(Box& box, const std::string& textSjis, const std::string& captionUtf8, bool yesNo) {
    text::FontDesc desc;
    desc.height = kTextHeight;
    desc.weight = 400;
    box.font = text::CreateFont(desc);
    if (!box.font) return false;
    box.lines = Lines(box.font, textSjis);
    int textW = 0, textH = 0;
    text::MeasureText(box.font, "Ag", &textW, &textH);
    box.lineHeight = std::max(textH, kTextHeight) + kLineGap;
    if (yesNo) {
        box.labels = {Utf8ToSjis("はい"), Utf8ToSjis("いいえ")};
        box.buttons = {{box.labels[0].c_str(), IDYES, {}}, {box.labels[1].c_str(), IDNO, {}}};
    } else {
        box.buttons = {{"OK", IDOK, {}}};
    }
    int widest = 0;
    for (const std::string& line : box.lines) widest = std::max(widest, TextWidth(box.font, line));
    const int rowWidth =
        static_cast<int>(box.buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    const int width =
        std::max(kMargin + kIcon + kTextGap + widest + kMargin, rowWidth + 2 * kMargin);
    const int textBlock = std::max(kIcon, static_cast<int>(box.lines.size()) * box.lineHeight);
    const int height = kMargin + textBlock + kMargin + kButtonRowMiddle + kButtonHeight / 2;
    int x = 0;
    for (Button& b : box.buttons) {
        b.rect = SDL_Rect{(width - rowWidth) / 2 + x, height - kButtonRowMiddle - kButtonHeight / 2,
                          kButtonWidth, kButtonHeight};
        x += kButtonWidth + kButtonGap;
    }
    box.canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!box.canvas) return false;

    // Centred over the game's window when there is one, else on the screen.
    int px = SDL_WINDOWPOS_CENTERED, py = SDL_WINDOWPOS_CENTERED;
    if (sdl::gState.window) {
        int gx = 0, gy = 0, gw = 0, gh = 0;
        SDL_GetWindowPosition(sdl::gState.window, &gx, &gy);
        SDL_GetWindowSize(sdl::gState.window, &gw, &gh);
        px = gx + (gw - width) / 2;
        py = gy + (gh - height) / 2;
    }
    // Made hidden and drawn once before it shows: making its window surface may replace the
    // window, which must not happen to a window already on the screen.
    box.window =
        SDL_CreateWindow(captionUtf8.c_str(), px, py, width, height,
                         SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR);
    if (!box.window || !SDL_GetWindowSurface(box.window)) return false;
    Draw(box);
    SDL_ShowWindow(box.window);
    if (sdl::gState.window) SDL_SetWindowModalFor(box.window, sdl::gState.window);
    SDL_RaiseWindow(box.window);
    SDL_SetWindowInputFocus(box.window);
    Draw(box);
    return true;
}

int ButtonAt(const Box& box, int x, int y) {
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        const SDL_Point p{x, y};
        if (SDL_PointInRect(&p, &box.buttons[i].rect)) return static_cast<int>(i);
    }
    return -1;
}

// The answer a key gives, or 0 when the box stays open.
int AnswerForKey(Box& box, SDL_Keycode key, bool yesNo) {
    const int count = static_cast<int>(box.buttons.size());
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return box.buttons[box.focus].answer;
        case SDLK_ESCAPE:
            return yesNo ? IDNO : IDOK;
        case SDLK_y:
            return yesNo ? IDYES : 0;
        case SDLK_n:
            return yesNo ? IDNO : 0;
        case SDLK_TAB:
        case SDLK_RIGHT:
            box.focus = (box.focus + 1) % count;
            Draw(box);
            return 0;
        case SDLK_LEFT:
            box.focus = (box.focus + count - 1) % count;
            Draw(box);
            return 0;
        default:
            return 0;
    }
}

bool IsInput(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return true;
        default:
            return false;
    }
}

// Waits for the user's answer; events for anything but the box are kept for the game (input
// excepted) and put back in order afterwards.
int Run(Box& box, bool yesNo) {
    const Uint32 id = SDL_GetWindowID(box.window);
    const int closed = yesNo ? IDNO : IDOK;
    std::vector<SDL_Event> deferred;
    int answer = 0;
    while (answer == 0) {
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, 100)) {
            sdl::ServeRaiseRequests();
            continue;
        }
        const bool forBox = (e.type == SDL_WINDOWEVENT && e.window.windowID == id) ||
                            (e.type == SDL_KEYDOWN && e.key.windowID == id) ||
                            ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) &&
                             e.button.windowID == id);
        if (!forBox) {
            if (e.type == SDL_QUIT) answer = closed;
            if (!IsInput(e) && deferred.size() < kDeferredEvents) deferred.push_back(e);
            continue;
        }
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) answer = closed;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN)
                Draw(box);
        } else if (e.type == SDL_KEYDOWN) {
            answer = AnswerForKey(box, e.key.keysym.sym, yesNo);
        } else if (e.button.button == SDL_BUTTON_LEFT) {
            const int at = ButtonAt(box, e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                box.pressed = at;
                if (at >= 0) {
                    box.focus = at;
                    Draw(box);
                }
            } else {
                if (at >= 0 && at == box.pressed) answer = box.buttons[at].answer;
                box.pressed = -1;
            }
        }
    }
    for (SDL_Event& e : deferred) SDL_PushEvent(&e);
    return answer;
}

}  // namespace

int MessageBox(const char* textSjis, const char* captionSjis, uint32_t type) {
    const std::string textOfBox = textSjis ? textSjis : "";
    const std::string caption = os::SjisToUtf8(captionSjis ? captionSjis : "");
    const bool yesNo = (type & 0xF) == MB_YESNO;
    // The text also goes to the terminal, where it stays after the box is gone.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), os::SjisToUtf8(textOfBox).c_str());
    if (!sdl::EnsureVideo()) return yesNo ? IDNO : IDOK;
    Box box;
    box.question = (type & 0xF0) == MB_ICONQUESTION;
    if (Open(box, textOfBox, caption, yesNo)) {
        const int answer = Run(box, yesNo);
        Close(box);
        if (sdl::gState.window) SDL_RaiseWindow(sdl::gState.window);
        return answer;
    }
    std::fprintf(stderr, "(the box could not be shown: %s)\n", SDL_GetError());
    Close(box);
    return yesNo ? IDNO : IDOK;
}

}  // namespace os
