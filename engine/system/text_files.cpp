// Text files a program reads whole at start-up (the game's world files): regular files only, up
// to a fixed size, with a plain account of what went wrong for the terminal.
#include <cstring>
#include <string>
#include <vector>

#include "engine/system/el_system.h"
#include "platform/files.h"

namespace elSystem {

int ReadTextFile(const char* name, std::string* text, std::string* problem) {
    text->clear();
    problem->clear();
    std::vector<uint8_t> bytes;
    int error = 0;
    const std::string folder = os::CurrentFolder();
    switch (os::ReadRegularFile(os::ResolvePath(name), kTextFileLimit, &bytes, &error)) {
        case os::FileReadStatus::Read:
            if (bytes.empty()) {
                *problem = "is empty (in " + folder + ")";
                return 0;
            }
            text->assign(bytes.begin(), bytes.end());
            return 1;
        case os::FileReadStatus::Missing:
            *problem = "not found in " + folder;
            return 0;
        case os::FileReadStatus::NotRegular:
            *problem = "is not a regular file (in " + folder + "); not read";
            return 0;
        case os::FileReadStatus::TooLarge:
            *problem = "is larger than " + std::to_string(kTextFileLimit) + " bytes (in " + folder +
                       "); not read";
            return 0;
        case os::FileReadStatus::Unreadable:
            *problem = std::string("cannot be read (in ") + folder + "): " + std::strerror(error);
            return 0;
    }
    return 0;
}

}  // namespace elSystem
