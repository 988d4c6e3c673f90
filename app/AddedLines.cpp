#include "app/AddedLines.h"

#include <algorithm>

std::optional<AddedLines> AddedLines::between(const std::string& before, const std::string& now) {
    if (before.empty() || before.back() != '\n' || now.size() <= before.size()) return std::nullopt;
    AddedLines a;
    a.linesBefore = static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    const size_t extra = now.size() - before.size();
    if (now.ends_with(before) && now[extra - 1] == '\n') {
        a.added = now.substr(0, extra);
        a.onTop = true;
        return a;
    }
    if (now.starts_with(before)) {
        a.added = now.substr(before.size());
        return a;
    }
    return std::nullopt;
}
