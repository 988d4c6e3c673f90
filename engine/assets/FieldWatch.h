#pragma once

#include "engine/assets/CodecContext.h"
#include "engine/assets/Json.h"

// A copy of one field's value (or a static's), kept to tell when it changes. Field types that compare by
// value are copied and compared raw, so a watch that sees no change makes no text and no allocation;
// other types (records, events) fall back to comparing their JSON form.
class FieldWatch {
public:
    virtual ~FieldWatch() = default;
    // Takes the current value of the field of obj (the registered type's T*; ignored for a static) and
    // says whether it differs from the copy held before. The first call always reports a change.
    virtual bool refresh(const void* obj, WriteContext& ctx) = 0;
    // The held copy in the field's JSON form (empty JSON before the first refresh).
    virtual Json json(WriteContext& ctx) const = 0;
};
