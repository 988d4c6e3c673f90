#pragma once

#include <string>

#include "engine/core/Object.h"

// A loaded file under content/ (or a built-in such as "primitive:cube"), shared by every Ref to it.
class Asset : public Object {
public:
    // The content path it was loaded from; empty for assets made at run time.
    std::string path;
};
