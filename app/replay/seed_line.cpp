#include "app/replay/seed_line.h"

#include <string_view>
#include <vector>

#include "app/replay/input_script.h"

bool TakeSeedLine(std::string* script, std::optional<uint32_t>* seed, std::string* error) {
    std::string kept;
    kept.reserve(script->size());
    size_t number = 0;
    for (size_t start = 0; start < script->size();) {
        size_t end = script->find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = script->size();
        const std::string_view line = std::string_view(*script).substr(start, end - start);
        start = end + 1;
        ++number;
        const std::vector<std::string_view> words = ScriptWords(line.substr(0, line.find('#')));
        if (words.empty() || words[0] != "seed") {
            kept.append(line);
            if (!last) kept += '\n';
            continue;
        }
        const std::string where = "line " + std::to_string(number) + ": ";
        uint64_t value = 0;
        if (words.size() != 2 || !ParseCount(words[1], kSeedLimit, &value)) {
            *error = where + "expected \"seed N\" with N from 0 to " + std::to_string(kSeedLimit);
            return false;
        }
        if (seed->has_value()) {
            *error = where + "a second seed line (a script starts from one seed)";
            return false;
        }
        *seed = static_cast<uint32_t>(value);
        if (!last) kept += '\n';
    }
    *script = kept;
    return true;
}
