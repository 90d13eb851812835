// Text blocks: a story page whose paragraph types itself out in a framed window, with a shadowed
// and a wide title, smooth text beside plain text at a large size, and centred and right-aligned
// captions. Enter shows the whole paragraph at once; pressed again, it types it afresh. The
// variants type the paragraph as a plain block or as smooth text.
#include <algorithm>
#include <cstdio>

#include "app/showcase/showcase.h"
#include "engine/draw/el_draw.h"

namespace {

constexpr float kInterval = 0.05f;  // seconds per character
// Forty-two full-width characters to a line: the "、" that would start the second and the third
// line hang past the right limit instead.
constexpr int kLeft = 56, kTop = 412, kRight = kLeft + 42 * 16, kBottom = 562;
const char* const kParagraph =
    "遠い北の国に、ミルテラという小さな王国がありました。王女ミルは三匹のダメンズを連れて、"
    "毎朝、お城の裏の丘へ散歩に出かけます。ある晩のこと、丘の向こうに大きな流れ星が落ちて、"
    "長いあいだ眠っていた竜が目を覚ましました。「わたしが行かなくちゃ。」ミルはそうつぶやくと、"
    "ランプを手に取って、ひとりで暗い森へ歩き出したのです。";

int backdrop = 0;
int page = 0;  // the backdrop with everything but the paragraph, composed once per entry
bool whole = false;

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

// The block's base line height is the sprite font height: twice the sprite font's size.
void PrepareParagraph(int variant) {
    if (variant == 0) {
        elDraw::SetSpriteFont(1, 11);  // lines 22 pixels apart
        elDraw::ReleaseSpriteFont();
        elDraw::SetFont(1, -16, 0, 0, 0, 0);  // a 16-pixel em: full-width characters 16 wide
        elDraw::SetTextColor(0xFFFFFF, 0, 1);
        elDraw::PrepareBlock(kLeft, kTop, kRight, kBottom, kParagraph, 0);
        elDraw::ReleaseFont();
    } else {
        elDraw::SetSpriteFont(1, 16);
        elDraw::SetTextColor(0xFFFFFF, 0, 1);
        elDraw::PrepareSmooth(kLeft, kTop, kRight, kBottom, kParagraph, 12);
        elDraw::ReleaseSpriteFont();
    }
    whole = false;
}

void Enter(int variant) {
    if (!backdrop) backdrop = elDraw::LoadObject("showcase\\story_backdrop.bmp", 1);
    if (!page) page = elDraw::CreateObject(800, 600, 1);
    elDraw::DrawObjectOpaque(0, 0, backdrop, 0, 0, 800, 600);
    Titles();
    PlainAndSmooth();
    Captions();
    elDraw::CopyScreen(page, 0, 0, 800, 600);
    // Last, so that the Font sprite keeps the paragraph for the reveal.
    PrepareParagraph(variant);
}

// Traced: the reveal's result, the revealed count and the box count.
void Frame(int) {
    elDraw::DrawObjectOpaque(0, 0, page, 0, 0, 800, 600);
    showcase.readout[0] = elDraw::TypeText(whole ? 0.0f : kInterval);
    showcase.readout[1] = elDraw::revealedCount;
    showcase.readout[2] = elDraw::boxCount;
}

void Run(int variant) {
    if (!whole && elDraw::revealedCount <= elDraw::boxCount) {
        whole = true;
        return;
    }
    // The smooth variant blends with what the back buffer holds: the page, as in Enter.
    elDraw::DrawObjectOpaque(0, 0, page, 0, 0, 800, 600);
    PrepareParagraph(variant);
}

void Status(int variant, char* line) {
    const int characters = elDraw::boxCount - 1;
    const int shown = std::clamp(elDraw::revealedCount - 1, 0, characters);
    if (elDraw::revealedCount > elDraw::boxCount)
        std::snprintf(line, 120, "%s block shown whole; Enter types it again",
                      variant == 0 ? "plain" : "smooth");
    else
        std::snprintf(line, 120, "%s block typing: %d of %d characters; Enter shows it whole",
                      variant == 0 ? "plain" : "smooth", shown, characters);
}

}  // namespace

extern const ShowcaseScene storyScene{"文字ブロック、なめらかな文字、タイプ表示",
                                      "Text blocks, smooth text, typing and text boxes",
                                      2,
                                      Enter,
                                      Frame,
                                      Run,
                                      Status};
