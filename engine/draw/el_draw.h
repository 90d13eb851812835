// elDraw: the display, the sprite object table and BMP loading, drawing and presenting, text.
#pragma once
#include <cstdint>

#include "platform/display.h"
#include "platform/gdi.h"

namespace elDraw {

// Display state.
extern os::DisplayDevice* directDraw;
extern os::Surface* primarySurface;
extern os::Surface* backBuffer;
extern os::Clipper* clipper;
extern int32_t screenWidth, screenHeight;
extern os::Rect clipRect;
extern os::Rect presentSource, presentDest;
extern int32_t fullScreenDepth, fallbackDepth1, fallbackDepth2;
extern int32_t hardwareDevice;
extern int32_t stretchFlag;

struct PixelFormatDescription {
    int16_t shift[3];
    uint32_t max[3];
    int16_t shift5[3];
    uint32_t mask[3];
    uint32_t halfMask;
    uint32_t halfMask2;  // the half mask in both 16-bit halves, for two pixels at a time
    uint32_t colorMask;
};
extern PixelFormatDescription pixelFormat;
// Fills `out` from the three colour masks; false when a mask is zero (a palettised display).
bool DescribePixelFormat(uint32_t red, uint32_t green, uint32_t blue, PixelFormatDescription* out);

extern int32_t sineTable[450];
// The 16-bit colour tables, built when the desktop has 16 bits per pixel.
extern uint8_t pixelToComponents[65536][3];
extern uint16_t crossFadeTable[3][32][32][32];
extern uint16_t fadeAddTable[3][32][32][32];
extern uint16_t subtractTable[3][32][32];
extern uint16_t averageOfThree[94];
extern uint8_t randomTable[10000];
void BuildSineTable();
void BuildColorTables();  // the five component tables, then the random table
void BuildComponentTables();
void BuildRandomTable();
// Non-zero when the tables above are built for the current display (colorTablesBuilt counts the
// builds). The set-up builds them on a 16-bit desktop; on other displays the effects build what
// they need on first use.
extern int32_t colorTablesBuilt, randomTableBuilt;

// Transition and wipe state read by the main loop.
extern int32_t fadeLevel, fadeDirection, scrollActive;
extern int32_t wipeState;
extern os::Rect savedClipRect;

// Screen transitions and the scroll page, stepped by Refresh before it presents.
extern int32_t transitionType, transitionSteps;
extern int32_t fadeStrip;
extern int32_t scrollLimit;
extern float pageOffset, driftX, driftY;
extern int32_t pageObject, tileObject;
void LoadFade(const char* name);
void FadeIn();
void FadeOut();
void LoadScroll(const char* page, const char* tile, int limit);
void ToggleScroll();
// One step of the running transition (fadeLevel non-zero), then advances it.
void TransitionStep();
// Draws the scroll page over the frame and moves it (scrollActive set).
void ScrollPageStep();

// Picture pack files.
extern char packFile[260];
void SetPackFile(const char* name);
int LoadPack(const char* name, int placement);
int SwapPack(const char* name, int object, int placement);
int Convert(const char* pack, const char* folder, int fresh);

// The sprite object table.
constexpr int kObjectCount = 512;
constexpr int kFirstLoadedObject = 4;
struct SpriteObject {
    os::Surface* surface;
    char name[32];
    int32_t fromPack;
    int32_t reloadPlacement;
    uint32_t key;  // COLORREF, or 0xFFFFFFFF for the top-left pixel
    uint16_t width;
    uint16_t height;
};
extern SpriteObject objects[kObjectCount];
extern uint32_t keyColor;
extern int32_t keyTopLeft;
extern char programFolder[4096];
// The folder of the program's executable, with its closing backslash (filled on first use).
const char* ProgramFolder();

int Screen(int width, int height, int type);
void SetClip(int left, int top, int right, int bottom);
void SetDepth(int depth, int fallback1, int fallback2);
void Release();

int LoadObject(const char* name, int placement);
int CreateObject(int width, int height, int placement);
int SwapObject(const char* name, int object, int placement);
void SetColorKey(uint32_t color);
void SetColorKeyPixel();
void Restore();
void ReleaseObject(int object);
void CopyColorKey(int to, int from);
void SetObjectColorKey(int object, uint32_t color);
void SetObjectColorKeyPixel(int object);
// The key rule: the surface's own pixel value for `color` (0xFFFFFFFF: its top-left pixel)
// becomes its source colour key.
void ApplyKeyRule(os::Surface* surface, uint32_t color);
// The colour key mode (key colour or top-left pixel) applied to an entry's surface and key.
void ApplyKeyMode(SpriteObject& entry);
// A surface of that size for a loader's placement (2: DirectDraw places it; else system
// memory); nullptr when it cannot be made.
os::Surface* NewSurface(int width, int height, int placement);

void Clear();
void DrawObject(int x, int y, int object, int left, int top, int right, int bottom);
void DrawObjectOpaque(int x, int y, int object, int left, int top, int right, int bottom);
void DrawObjectTo(int to, int x, int y, int object, int left, int top, int right, int bottom);
void DrawObjectOpaqueTo(int to, int x, int y, int object, int left, int top, int right, int bottom);
void CopyScreen(int object, int left, int top, int right, int bottom);
void Refresh();
void SetVBlankWait(int on);
extern int32_t vblankWait;

// Text.
struct FontListEntry {
    char face[32];
    int32_t kind;  // 1 Shift-JIS, 3 symbol, 2 other, -1 empty
    uint8_t charSet;
};
extern os::LogFont* fontDescription;
extern FontListEntry fontList[200];
extern int32_t fontCount;
extern int32_t spriteTextDrawFlag;
extern uint32_t textColor, backgroundColor;
// The text device context: the back buffer's from SetFont, the Font buffer sprite's from
// SetSpriteFont, to the matching release; the surface that holds it and the fonts selected.
extern os::DeviceContext* textDC;
extern os::Surface* textSurface;
extern os::GdiFont* currentFont;
extern os::GdiFont* previousFont;

void Print(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
void SetFont(int face, int height, int angle, int weight, int italic, int underline);
void SetTextColor(uint32_t text, uint32_t background, int transparent);
void PutText(int x, int y, const char* text);
void ReleaseFont();
void InitFont();
void SetFontByName(const char* face, int height, int angle, int weight, char italic,
                   char underline);
// The character set of the first font-list entry of that face, else 128 (Shift-JIS).
uint8_t ListedCharSet(const char* face);
void PrintText(int x, int y, const char* text);
void PrintFps();
void FreeFontDescription();

// Text blocks: set into the Font sprite, drawn at once or revealed one character at a time.
constexpr int kFontSprite = 2;
constexpr int kFontBufferSprite = 3;
constexpr int kCharacterBoxes = 3200;  // entry 0 for the whole block, then one per character
// Text style bits; the low byte adds to the sprite font height to give the first line height.
constexpr uint16_t kTextShadow = 0x100;
constexpr uint16_t kTextWide = 0x200;
constexpr uint16_t kTextTall = 0x400;
extern int32_t spriteFontHeight;
extern os::Rect characterBoxes[kCharacterBoxes];
extern int32_t boxCount;
extern int32_t revealedCount;
extern float revealTimer;

void SetSpriteFont(int face, int size);
void SetSpriteFontByName(const char* face, int size);
void ReleaseSpriteFont();
void PrintBlock(int x, int y, int right, int bottom, const char* text, uint16_t style);
void PrepareBlock(int x, int y, int right, int bottom, const char* text, uint16_t style);
void PrintSmooth(int x, int y, int right, int bottom, const char* text, uint16_t style);
void PrepareSmooth(int x, int y, int right, int bottom, const char* text, uint16_t style);
int SmoothLine(int x, int y, int w2, int h2);
int TypeText(float interval);
void DrawTextBox(int left, int top, int right, int bottom, const char* text, int align);
int MeasureTextBox(int left, int top, int right, int bottom, const char* text);

// Software colour effect blits: the rectangle (left, top, right, bottom) of the object drawn at
// (x, y) of the back buffer, clipped as DrawObject, combined pixel by pixel with what is there;
// black source pixels leave it unchanged. 1 when drawn (or clipped away), 0 when a surface
// cannot be locked. Levels are 0 … 31, weights 0 … 1 (held to those ranges).
int DrawHalf(int x, int y, int object, int left, int top, int right, int bottom);
int DrawAlpha(int x, int y, float a, int object, int left, int top, int right, int bottom);
int DrawAlphaRGB(int x, int y, float ar, float ag, float ab, int object, int left, int top,
                 int right, int bottom);
int DrawFade(int x, int y, int level, int object, int left, int top, int right, int bottom);
int DrawFadeRGB(int x, int y, int lr, int lg, int lb, int object, int left, int top, int right,
                int bottom);
int DrawAdd(int x, int y, int object, int left, int top, int right, int bottom);
int DrawAddLevel(int x, int y, float a, int object, int left, int top, int right, int bottom);
int DrawSub(int x, int y, int object, int left, int top, int right, int bottom);
int DrawBright(int x, int y, float a, int object, int left, int top, int right, int bottom);
int DrawBrightRGB(int x, int y, float ar, float ag, float ab, int object, int left, int top,
                  int right, int bottom);
int DrawDark(int x, int y, int level, int object, int left, int top, int right, int bottom);
int DrawDarkRGB(int x, int y, int lr, int lg, int lb, int object, int left, int top, int right,
                int bottom);
int DrawGray(int x, int y, int object, int left, int top, int right, int bottom);
int DrawAlphaGradient(int x, int y, float ar, float ag, float ab, int vertical, uint16_t start,
                      int step, int object, int left, int top, int right, int bottom);
int DrawFadeGradient(int x, int y, int lr, int lg, int lb, int vertical, uint16_t start, int step,
                     int object, int left, int top, int right, int bottom);
int DrawSoftEdge(int x, int y, int object, int left, int top, int right, int bottom);
int DrawChannels(int x, int y, int red, int green, int blue, int object, int left, int top,
                 int right, int bottom);
int DrawBlur(int x, int y, int size, int object, int left, int top, int right, int bottom);
// Non-zero: the software effects take their plain table-driven loops instead of the faster
// paths of the same result (for the tests and benchmarks that compare the two).
extern int32_t effectReference;

// Screen filters: a rectangle (x, y, w, h) of the back buffer changed in place, cut to the back
// buffer; 1, or 0 when a surface cannot be locked. Flags red, green, blue: non-zero components
// are affected.
int RiseBlur(int x, int y, unsigned w, unsigned h);
int RiseBlurDecay(int red, int green, int blue, int x, int y, unsigned w, unsigned h);
int Smooth(int x, int y, unsigned w, unsigned h);
int SmoothDecay(int red, int green, int blue, int x, int y, unsigned w, unsigned h);
int Zoom2(int x, int y, unsigned w, unsigned h, int sparse);
int Zoom4(int x, int y, unsigned w, unsigned h, int sparse);
int MosaicCircle(int x, int y, int radius, int size);
int Noise(int shift, int x, int y, unsigned w, unsigned h);
int NoiseRGB(int red, int green, int blue, int shift, int x, int y, unsigned w, unsigned h);
// A filter's walk through the random table, kept between calls: the next entry it reads and
// (the rising blurs) the run counter. All start at 0 and are never reset.
struct FilterWalk {
    int32_t position;
    int32_t run;
};
extern FilterWalk riseBlurWalk, riseBlurDecayWalk, noiseWalk, noiseRgbWalk;

// Fills through the blitter (not clipped; a rectangle leaving the surface fills nothing), the
// half-transparent colour rectangle (cut to the clip rectangle; 1, or 0 when the back buffer
// cannot be locked), and the drawing context's primitives on the back buffer. Colours of fills
// are pixel values of the display format; those of the primitives are COLORREF values.
void ClearObject(int object);
void FillRect(int left, int top, int right, int bottom);
void FrameRect(int left, int top, int right, int bottom);
void ClearWhite();
void FillRectWhite(int left, int top, int right, int bottom);
void FillRectColor(int left, int top, int right, int bottom, uint32_t color);
int BlendRect(int left, int top, int right, int bottom, uint32_t color);
void InvertRect(int left, int top, int right, int bottom);
void GetPixel(int x, int y, int* r, int* g, int* b);
void SetPixel(int x, int y, uint32_t color);
void Line(int x1, int y1, int x2, int y2, uint32_t color, int width);
void Rectangle(int left, int top, int right, int bottom, uint32_t fill, uint32_t line, int width);
// style 0 hollow, 1 hatched on the background colour, 2 hatched on a transparent background.
void Polygon(const os::Point* points, int count, uint32_t color, uint32_t background, int width,
             int style);
void Bezier(const os::Point* points, int count, uint32_t color, int width);
// Writes the top-left w x h of the back buffer (cut to it) to program folder + name as a 24-bit
// BMP; 1, also when the file cannot be made, or 0 when the back buffer cannot be locked.
int SaveScreen(const char* name, int w, int h);

}  // namespace elDraw
