// Resources bound into the program by name and type. The program carries none; tests bind their
// own to reach the loaders' resource path.
#include <strings.h>

#include <string>
#include <vector>

#include "platform/sound.h"
#include "platform/testing.h"

namespace os {
namespace {

struct Resource {
    std::string name, type;
    std::vector<uint8_t> bytes;
};

std::vector<Resource>& Table() {
    static std::vector<Resource> table;
    return table;
}

}  // namespace

bool FindResource(const char* name, const char* type, const uint8_t** data, size_t* size) {
    if (!name || !type) return false;
    for (const Resource& r : Table())
        if (::strcasecmp(r.name.c_str(), name) == 0 && ::strcasecmp(r.type.c_str(), type) == 0) {
            *data = r.bytes.data();
            *size = r.bytes.size();
            return true;
        }
    return false;
}

namespace testing {
void AddResource(const char* name, const char* type, std::vector<uint8_t> bytes) {
    Table().push_back(Resource{name, type, std::move(bytes)});
}
void ClearResources() {
    Table().clear();
}
}  // namespace testing

}  // namespace os
