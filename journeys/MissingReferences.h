#pragma once

#include <string>

// The names of the scene references a component lacks, gathered for one error line ("a, b, c").
class MissingReferences {
public:
    void need(bool set, const char* name) {
        if (!set) list_ += (list_.empty() ? "" : ", ") + std::string(name);
    }
    bool empty() const { return list_.empty(); }
    const std::string& list() const { return list_; }

private:
    std::string list_;
};
