// Builds a sound pack at build time with the engine's own converter: every WAVE file of a folder
// beside this program into one pack file there.
//
//   milterra-soundpack PACK FOLDER     (both relative to the program's folder, with backslashes)
#include <cstdio>

#include "engine/draw/el_draw.h"
#include "engine/sound/el_sound.h"
#include "platform/files.h"
#include "platform/headless/headless.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: milterra-soundpack PACK FOLDER\n");
        return 2;
    }
    if (!elSound::Init()) {
        std::fprintf(stderr, "milterra-soundpack: the sound service is not available\n");
        return 1;
    }
    elSound::Convert(argv[1], argv[2], 1);
    elSound::Release();
    os::FileStamp stamp;
    const std::string pack =
        os::ResolvePath((std::string(elDraw::ProgramFolder()) + argv[1]).c_str());
    if (!os::StatFile(pack, &stamp) || stamp.size == 0) {
        std::fprintf(stderr, "milterra-soundpack: no sounds were written to %s\n", pack.c_str());
        return 1;
    }
    return 0;
}
