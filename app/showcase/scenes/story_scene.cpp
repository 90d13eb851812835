// Text blocks: a story page whose paragraph types itself out in a framed window, with a shadowed
// and a wide title, smooth text beside plain text at a large size, and centred and right-aligned
// captions. A dotted line marks the paragraph's right limit, past which punctuation hangs; a
// cursor waits in the box of the next character, and at the end of a page shown whole. Enter
// shows the whole paragraph at once; pressed again, it types it afresh. The variants type the
// paragraph as a plain block or as smooth text.
#include <algorithm>
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

constexpr float kInterval = 0.05f;  // seconds per character
// Forty-two full-width characters to a line, of 16 pixels in a plain block and of 15 in smooth
// text (whose characters end before the limit, not at it): in both, the "、" that would start
// the second and the third line hang past the right limit instead.
constexpr int kLeft = 56, kTop = 412, kBottom = 562;
constexpr int kRights[2] = {kLeft + 42 * 16, kLeft + 42 * 15 + 1};
const char* const kParagraph =
    "遠い北の国に、ミルテラという小さな王国がありました。王女ミルは三匹のダメンズを連れて、"
    "毎朝、お城の裏の丘へ散歩に出かけます。ある晩のこと、丘の向こうに大きな流れ星が落ちて、"
    "長いあいだ眠っていた竜が目を覚ましました。「わたしが行かなくちゃ。」ミルはそうつぶやくと、"
    "ランプを手に取って、ひとりで暗い森へ歩き出したのです。";

struct State {
    int backdrop = 0;
    int page = 0;  // the backdrop with everything but the paragraph, composed once per entry
    bool whole = false;
    int frames = 0;  // since the paragraph was last set, for the cursor's blink
} state;

constexpr uint32_t kGold = 0x70D0F0, kEmber = 0x20307C, kMoon = 0xF8E8D0, kNight = 0x401810;

void Titles() {
    elDraw::SetFont(0, 40, 0, 1, 0, 0);
    elDraw::SetTextColor(kGold, kEmber, 1);
    elDraw::PrintBlock(56, 64, 760, 200, "ミルテラ物語", elDraw::kTextShadow);
    elDraw::ReleaseFont();
    elDraw::SetFont(1, 22, 0, 0, 0, 0);
    elDraw::SetTextColor(0xF0C8A8, kEmber, 1);
    elDraw::PrintBlock(60, 122, 760, 200, "第一章　星降る丘", elDraw::kTextWide);
    elDraw::ReleaseFont();
}

// The same two characters at one size, set plainly and smoothly, each captioned in its middle.
void PlainAndSmooth() {
    elDraw::SetFont(1, 48, 0, 0, 0, 0);
    elDraw::SetTextColor(kMoon, kNight, 1);
    elDraw::PrintBlock(470, 176, 800, 300, "流星", 0);
    elDraw::ReleaseFont();
    elDraw::SetSpriteFont(1, 48);
    elDraw::SetTextColor(kMoon, kNight, 1);
    elDraw::PrintSmooth(630, 176, 800, 300, "流星", 0);
    elDraw::ReleaseSpriteFont();
    elDraw::SetFont(1, 12, 0, 0, 0, 0);
    elDraw::SetTextColor(0xE0D0C0, 0, 1);
    elDraw::DrawTextBox(440, 232, 580, 250, "ふつうの文字", 1);
    elDraw::DrawTextBox(600, 232, 740, 250, "なめらかな文字", 1);
    elDraw::ReleaseFont();
}

void Captions() {
    elDraw::SetFont(1, 14, 0, 0, 0, 0);
    elDraw::SetTextColor(0xB0C0E0, 0, 1);
    elDraw::DrawTextBox(40, 372, 760, 390, "―　ミルの旅の記録より", 2);
    elDraw::DrawTextBox(40, 296, 760, 314, "〜　第一夜　〜", 1);
    elDraw::ReleaseFont();
}

// The display's pixel value for 0xRRGGBB (the fills take pixel values, on 16 or 32 bits).
uint32_t Pixel(uint32_t rgb) {
    const elDraw::PixelFormatDescription& f = elDraw::draw.pixelFormat;
    uint32_t v = 0;
    for (int c = 0; c < 3; ++c) v |= (((rgb >> (16 - 8 * c)) & 255) * f.max[c] / 255) << f.shift[c];
    return v;
}

// The right limit as a dotted line down the text window.
void RightLimit(int variant) {
    const int x = kRights[variant];
    for (int y = kTop - 6; y < kBottom + 2; y += 5)
        elDraw::FillRectColor(x, y, x + 1, y + 2, Pixel(0x8090B8));
}

// A cursor that blinks: a bar in the box of the next character while the paragraph types (the
// reveal has drawn the boxes before entry `revealed`), a square after its last character once
// it is shown whole.
void Cursor(int revealed, bool shownWhole) {
    const int boxes = elDraw::draw.boxCount;
    if ((state.frames / 16) % 2 || boxes < 2) return;
    const uint32_t gold = Pixel(0xF0D070);
    const os::Rect& last = elDraw::draw.characterBoxes[boxes - 1];
    if (shownWhole) {
        const int middle = (last.top + last.bottom) / 2;
        elDraw::FillRectColor(last.right + 4, middle - 3, last.right + 10, middle + 3, gold);
        return;
    }
    const os::Rect& next =
        revealed < boxes ? elDraw::draw.characterBoxes[std::max(revealed, 1)] : last;
    const int x = revealed < boxes ? next.left : next.right;
    elDraw::FillRectColor(x, next.top + 1, x + 2, next.bottom - 1, gold);
}

// The block's base line height is the sprite font height: twice the sprite font's size.
void PrepareParagraph(int variant) {
    if (variant == 0) {
        elDraw::SetSpriteFont(1, 11);  // lines 22 pixels apart
        elDraw::ReleaseSpriteFont();
        elDraw::SetFont(1, -16, 0, 0, 0, 0);  // a 16-pixel em: full-width characters 16 wide
        elDraw::SetTextColor(0xFFFFFF, 0, 1);
        elDraw::PrepareBlock(kLeft, kTop, kRights[0], kBottom, kParagraph, 0);
        elDraw::ReleaseFont();
    } else {
        // The smooth edges blend with what the back buffer holds: the page and the limit.
        RightLimit(variant);
        elDraw::SetSpriteFont(1, 16);
        elDraw::SetTextColor(0xFFFFFF, 0, 1);
        elDraw::PrepareSmooth(kLeft, kTop, kRights[1], kBottom, kParagraph, 12);
        elDraw::ReleaseSpriteFont();
    }
    state.whole = false;
    state.frames = 0;
}

void Enter(int variant) {
    if (!state.backdrop) state.backdrop = elDraw::LoadObject("showcase\\story_backdrop.bmp", 1);
    if (!state.page) state.page = elDraw::CreateObject(800, 600, 1);
    elDraw::DrawObjectOpaque(0, 0, state.backdrop, 0, 0, 800, 600);
    Titles();
    PlainAndSmooth();
    Captions();
    elDraw::CopyScreen(state.page, 0, 0, 800, 600);
    // Last, so that the Font sprite keeps the paragraph for the reveal.
    PrepareParagraph(variant);
}

// Traced: the reveal's result, the revealed count and the box count.
void Frame(int variant) {
    elDraw::DrawObjectOpaque(0, 0, state.page, 0, 0, 800, 600);
    RightLimit(variant);
    const int revealed = elDraw::draw.revealedCount;
    showcase.readout[0] = elDraw::TypeText(state.whole ? 0.0f : kInterval);
    Cursor(revealed, showcase.readout[0] == 1);
    ++state.frames;
    showcase.readout[1] = elDraw::draw.revealedCount;
    showcase.readout[2] = elDraw::draw.boxCount;
}

void Run(int variant) {
    if (!state.whole && elDraw::draw.revealedCount <= elDraw::draw.boxCount) {
        state.whole = true;
        return;
    }
    // The smooth variant blends with what the back buffer holds: the page, as in Enter.
    elDraw::DrawObjectOpaque(0, 0, state.page, 0, 0, 800, 600);
    PrepareParagraph(variant);
}

void Status(int variant, char* line) {
    const int characters = elDraw::draw.boxCount - 1;
    const int shown = std::clamp(elDraw::draw.revealedCount - 1, 0, characters);
    if (elDraw::draw.revealedCount > elDraw::draw.boxCount)
        std::snprintf(line, 120, "%s block shown whole; Enter types it again",
                      variant == 0 ? "plain" : "smooth");
    else
        std::snprintf(line, 120, "%s block typing: %d of %d characters; Enter shows it whole",
                      variant == 0 ? "plain" : "smooth", shown, characters);
}

}  // namespace

extern const ShowcaseScene storyScene{
    "story",
    "文字ブロック、なめらかな文字、タイプ表示",
    "Text blocks, smooth text, typing and text boxes",
    2,
    Enter,
    Frame,
    Run,
    Status,
    [] { state = {}; },
};
