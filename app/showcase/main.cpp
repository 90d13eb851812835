// The engine's showcase in its window. Its arguments are the engine's command line, except
// --list-scenes, which prints each scene's name and variant count, one a line, and ends.
#include <cstdio>
#include <cstring>

#include "app/showcase/showcase.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list-scenes") == 0) {
        for (int i = 0; i < showcaseSceneCount; ++i) {
            const ShowcaseScene& s = *showcaseScenes[i];
            std::printf("%s %d\n", s.name, s.variants > 0 ? s.variants : 1);
        }
        return 0;
    }
    return elSystem::Start(argc, argv, showcaseProgram);
}
