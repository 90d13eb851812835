// elDraw: the display, the sprite object table and BMP loading, drawing and presenting, text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "platform/display.h"
#include "platform/gdi.h"

namespace elDraw {

// The display's pixel format.
struct PixelFormatDescription {
    int16_t shift[3];
    uint32_t max[3];
    int16_t shift5[3];
    uint32_t mask[3];
    uint32_t halfMask;
    uint32_t halfMask2;  // the half mask in both 16-bit halves, for two pixels at a time
    uint32_t colorMask;
};
// Fills `out` from the three colour masks; false when a mask is zero (a palettised display).
bool DescribePixelFormat(uint32_t red, uint32_t green, uint32_t blue, PixelFormatDescription* out);

// The lookup tables (DrawTables below). The set-up builds the colour tables on a 16-bit desktop;
// on other displays the effects build what they need on first use.
void BuildSineTable();
void BuildColorTables();  // the five component tables, then the random table
void BuildComponentTables();
void BuildRandomTable();
// Screen transitions and the scroll page, stepped by Refresh before it presents.
void LoadFade(const char* name);
void FadeIn();
void FadeOut();
void LoadScroll(const char* page, const char* tile, int limit);
void ToggleScroll();
// One step of the running transition (fadeLevel non-zero), then advances it.
void TransitionStep();
// Draws the scroll page over the frame and moves it (scrollActive set).
void ScrollPageStep();

// What the main loop and the window procedure ask of the drawing.
// A screen transition (FadeIn, FadeOut) or the scroll page runs: the keys read as released.
bool TransitionRunning();
bool ScrollPageRunning();
// The fade-out runs: the main loop steps it in place of the program's frame.
bool FadingOut();
// Ends a running wipe or a closed picture: the clip rectangle saved by StartWipe comes back.
void EndWipe();
int FullScreenDepth();
// The screen's rectangle with its top-left corner at (x, y).
os::Rect ScreenAt(int x, int y);
// Where Refresh presents the frame in a window (its client area moved there).
void SetPresentDest(const os::Rect& dest);
// Shows the desktop's surface, for a message box, once a display device is made.
void FlipToDesktop();

// Picture pack files.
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
// The folder of the program's executable, with its closing backslash (filled on first use).
const char* ProgramFolder();

int Screen(int width, int height, int type);
// The display's pixel value of the colour red, green, blue (each 0 … 255; values outside are held
// at the nearer end), as the operations that take a pixel value take it (FillRectColor,
// BlendRect; the colour keys and text colours take 0x00BBGGRR colour values instead): on the
// 16-bit display each component keeps its top 5, 6 and 5 bits, as pictures loaded from BMP files
// do, so the value equals the pixels of a loaded picture of that colour; on the 32-bit display
// 0x00RRGGBB. Before Screen it answers for the display that Screen will make in a window (the
// desktop's format). An addition, so that programs need not spell raw display values.
uint32_t Color(int red, int green, int blue);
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

// Text.
struct FontListEntry {
    char face[32];
    int32_t kind;  // 1 Shift-JIS, 3 symbol, 2 other, -1 empty
    uint8_t charSet;
};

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
// cannot be locked. Levels are 0 … 31 (held to that range). Weights are used as given: the
// weighted mix trunc(a × src + (1 − a) × dst) extrapolates for a weight outside 0 … 1 (1.5 raises
// the contrast against the back buffer) and the brightness trunc(src × a) grows for a above 1;
// each component is then cut to 0 … its field's largest value, so it never spills into its
// neighbour. DrawAddLevel holds its k = trunc(31 − 31a) to 0 … 31. A gradient's weights grow by
// 1/32 to at most 1 (one above 1 becomes 1 at its first growth).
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
// (the rising blurs) the run counter. All start at 0; only ResetState sets them
// to 0 again.
struct FilterWalk {
    int32_t position;
    int32_t run;
};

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

// Line effects: a rectangle of the object drawn one row at a time through DrawObject, the rows
// moved by a wave, a random jitter, gaps or repetition; a tiled scrolling background; a drum
// rolled through DrawObjectOpaque. Each keeps its phase here and advances it by frameTime on
// every call, so that it animates when called once per frame.
struct LineEffectState {
    float wavePhase;       // degrees
    int32_t waveSign;      // +1 or -1, flipped per row by DrawWave's alternate mode
    float tiledX, tiledY;  // pixels
    float waveScrollPhase, waveScrollOffset;
    float waveBandPhase, waveBandOffset;
    float rollPhase;
};
void DrawWave(int x, int y, int amplitude, int divisor, float speed, int object, int left, int top,
              int right, int bottom, int alternate);
void DrawTiled(float speedX, float speedY, int object, int left, int top, int right, int bottom);
void DrawWaveScroll(int x, int y, int amplitude, int divisor, float speed, float scrollSpeed,
                    int object, int left, int top, int right, int bottom);
void DrawWaveBand(int y1, int y2, int amplitude, int divisor, float speed, float scrollSpeed,
                  int object, int left, int top, int right, int bottom);
void DrawRowRepeat(int x, int y, int step, int object, int left, int top, int right, int bottom);
void DrawScanlines(int x, int y, int step, int object, int left, int top, int right, int bottom);
void DrawJitter(int x, int y, int amplitude, int object, int left, int top, int right, int bottom);
void DrawRoll(int x, int y, int forward, float speed, int object, int left, int top, int right,
              int bottom);

// The rectangle scaled to width x height at (x, y): by the blitter when the display stretches
// (stretchFlag), else through GDI onto the Buffer sprite and from there with DrawObject.
void DrawStretch(int x, int y, int object, int left, int top, int right, int bottom, int width,
                 int height);
void DrawStretchOpaque(int x, int y, int object, int left, int top, int right, int bottom,
                       int width, int height);
// A software blit of the rectangle's non-black pixels, clipped as DrawObject: type 0 as it is,
// 1 mirrored left to right, 2 upside down, 3 both. 0 when a surface cannot be locked.
int DrawMirror(int x, int y, int type, int object, int left, int top, int right, int bottom);

// Rotation by whole degrees (0 … 359) about the centres of the destination rectangle (dl, dt,
// dr, db) and the source rectangle (sl, st, sr, sb), on the sine table's fixed point; optionally
// zoomed, tiled endlessly, and tinted with the zoom changing from row to row. Black source
// pixels are not drawn. 1, or 0 when a surface cannot be locked.
int Rotate(int dl, int dt, int dr, int db, int angle, int object, int sl, int st, int sr, int sb);
int RotateTile(int dl, int dt, int dr, int db, int angle, int object, int sl, int st, int sr,
               int sb);
int RotateZoom(int dl, int dt, int dr, int db, int angle, float zoom, int object, int sl, int st,
               int sr, int sb);
int RotateZoomTile(int dl, int dt, int dr, int db, int angle, float zoom, int object, int sl,
                   int st, int sr, int sb);
int RotateZoomTint(int dl, int dt, int dr, int db, int angle, float zx, float dzx, float zy,
                   float dzy, float kr, float kg, float kb, int object, int sl, int st, int sr,
                   int sb);
// The rectangle as a rippled height field seen at a slant. 1, or 0 when a lock fails.
int DrawRipple(int x, int y, int height, int frequency, int step, float scale, float slant,
               int object, int left, int top, int right, int bottom);

// Clip-rectangle wipes: the clip rectangle opened from or closed to an edge, a centre line, the
// centre point or a slit, one step per frame. Their state is in DrawState.
int StartWipe(int direction, int pattern, float speed, int slitWidth);
int StepWipe();
void CloseClip();

// A streak: the sprite with the part beyond its split column or row replaced by that column or
// row, continued toward a screen edge.
int DrawSmear(int x, int y, int direction, uint16_t split, int object, int left, int top, int right,
              int bottom);
// Back-buffer pixels moved up by as many rows as the sprite's red exceeds 31 - 31 level.
int DrawDisplace(int x, int y, float level, int object, int left, int top, int right, int bottom);
// The polar map: for each pixel of a W x H area, a texture column from its angle about a centre
// and a texture row from its depth. DrawPolarMap draws a texture through it with scroll offsets.
constexpr int kPolarMapEntries = 307200;
void MakePolarMap(int textureWidth, int textureHeight, int width, int height, int cx, int cy,
                  int divisor, int motion, int distanceKind, int depthKind);
int DrawPolarMap(int x, int y, int du, int dv, int object);

// Glow rays from every non-black pixel of the sprite in the directions set (0x40 up, 0x20
// up-left, 0x80 up-right, 0x02 down, 0x01 down-left, 0x04 down-right, 0x08 left, 0x10 right),
// fading by one 5-bit step per pixel; with drawSprite non-zero the sprite is drawn as well.
int DrawGlow(int x, int y, int redShift, int greenShift, int blueShift, uint16_t directions,
             int drawSprite, int object, int left, int top, uint16_t right, uint16_t bottom);

// Every variable of elDraw, with its start value; ResetState gives them all again.
struct DrawState {
    // The display.
    os::DisplayDevice* directDraw = nullptr;
    os::Surface* primarySurface = nullptr;
    os::Surface* backBuffer = nullptr;
    os::Clipper* clipper = nullptr;
    int32_t screenWidth = 0, screenHeight = 0;
    os::Rect clipRect{};
    os::Rect presentSource{}, presentDest{};
    int32_t fullScreenDepth = 16, fallbackDepth1 = 0, fallbackDepth2 = 0;
    int32_t hardwareDevice = 0;
    int32_t stretchFlag = 0;
    PixelFormatDescription pixelFormat{};
    int32_t vblankWait = 1;

    // The sprite object table and the picture pack file.
    SpriteObject objects[kObjectCount] = {};
    uint32_t keyColor = 0x000000;
    int32_t keyTopLeft = 0;
    char programFolder[4096] = {};  // ProgramFolder's answer, filled on first use
    char packFile[260] = {};

    // Text: the font list, colours, the text device context and the fonts selected.
    os::LogFont* fontDescription = nullptr;
    FontListEntry fontList[200] = {};
    int32_t fontCount = 0;
    int32_t spriteTextDrawFlag = 0;
    uint32_t textColor = 0, backgroundColor = 0;
    // The back buffer's from SetFont, the Font buffer sprite's from SetSpriteFont, to the
    // matching release; the surface that holds it and the fonts selected.
    os::DeviceContext* textDC = nullptr;
    os::Surface* textSurface = nullptr;
    os::GdiFont* currentFont = nullptr;
    os::GdiFont* previousFont = nullptr;
    // Text blocks.
    int32_t spriteFontHeight = 0;
    os::Rect characterBoxes[kCharacterBoxes] = {};
    int32_t boxCount = 0;
    int32_t revealedCount = 0;
    float revealTimer = 0.0f;
    // PrintFps: the end of its two-second window, the frames counted in it, the rates shown.
    uint32_t fpsWindowEnd = 0;
    int32_t fpsFrames = 0;
    float fps = 0.0f, fpsMaximum = 0.0f, fpsMinimum = 999.9f;

    // Transitions and the scroll page (read by the main loop, stepped by Refresh).
    int32_t fadeLevel = 0, fadeDirection = 0, scrollActive = 0;
    int32_t transitionType = 0, transitionSteps = 0;
    int32_t fadeStrip = 0;
    int32_t scrollLimit = 0;
    float pageOffset = 0.0f, driftX = 0.0f, driftY = 0.0f;
    int32_t pageObject = 0, tileObject = 0;
    // Clip-rectangle wipes.
    int32_t wipeState = 0;
    os::Rect savedClipRect{};
    int32_t wipeDirection = 0, wipePattern = 0, wipeSlitWidth = 0;
    float wipeSpeed = 0.0f;

    // The effects' phases and walks, kept between calls.
    int32_t effectReference = 0;
    FilterWalk riseBlurWalk{}, riseBlurDecayWalk{}, noiseWalk{}, noiseRgbWalk{};
    LineEffectState lineEffects{0.0f, 1, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    int32_t glowRandomPosition = 0;
    // The sizes the polar map (in DrawTables) was made for.
    int32_t polarTextureWidth = 0, polarTextureHeight = 0, polarMapWidth = 0, polarMapHeight = 0;
};
extern DrawState draw;

// The rising blur's choices laid out from the random table: 1 average, 0 copy, entry p's choices
// starting at first[p].
struct RiseBlurChoices {
    uint8_t average[20000];
    uint16_t entry[20000];  // the table entry each choice belongs to
    uint16_t first[10000];
    int length;
    uint8_t table[10000];  // the random table they were laid out from
};

// Every 5-6-5 texel tinted by one set of factors k (made: the table holds them).
struct TintedTexels {
    bool made;
    float k[3];
    uint16_t of[65536];
};

// Working storage of the effects' loops, which holds nothing from one call to the next: a call
// takes it whole for the arrays it needs (Take, as one array of count T, on a 64-byte boundary).
// Allocated by the first call that needs it and grown to the largest need, kept for the process.
class WorkingStorage {
  public:
    template <class T>
    T* Take(size_t count) {
        return ::new (Bytes(count * sizeof(T))) T[count];
    }

  private:
    void* Bytes(size_t size);
    std::unique_ptr<std::byte[]> block_;
    size_t size_ = 0;
};

// The tables the drawing builds and the buffers it keeps: the sine table, the 16-bit colour tables
// (built when the desktop has 16 bits per pixel), the random table, the polar map, the caches and
// the effects' working storage. Left as they are by ResetState, which only marks the colour and
// random tables unbuilt, so that the next display or effect builds them again; they start zero, so
// that they take no room in the programs' files.
struct DrawTables {
    int32_t sineTable[450];
    uint8_t pixelToComponents[65536][3];
    uint16_t crossFadeTable[3][32][32][32];
    uint16_t fadeAddTable[3][32][32][32];
    uint16_t subtractTable[3][32][32];
    uint16_t averageOfThree[94];
    uint8_t randomTable[10000];
    // Non-zero when the tables above are built for the current display: the number of the build,
    // a new one each time (the builds counted for the process), so users can tell a rebuild.
    int32_t colorTablesBuilt, randomTableBuilt;
    int32_t componentBuilds, randomBuilds;
    // Whether the 5-6-5 arithmetic of the fast paths matches the tables of build fastLayoutBuild.
    bool fastLayout;
    int32_t fastLayoutBuild;
    // u, v: made by MakePolarMap for the sizes in DrawState.
    int16_t polarMap[kPolarMapEntries][2];
    // Laid out again when the random table or the tint's factors change.
    RiseBlurChoices riseBlurChoices;
    TintedTexels tintedTexels;
    WorkingStorage working;
};
extern DrawTables tables;

// Gives every variable of DrawState its start value again and marks the colour and random tables
// unbuilt; the surfaces and fonts it held must have been released before.
void ResetState();

}  // namespace elDraw
