#pragma once

#include <cstddef>
#include <memory>

#include "engine/render/GpuStorage.h"

// The GL object holding a resource's GPU copy: a shader storage buffer or a 3D texture. It is deleted
// with the resource, as long as the GL context it belongs to is still there.
class GlStorage : public GpuStorage {
public:
    enum class Kind { Buffer, Texture3D };

    GlStorage(Kind kind, std::weak_ptr<bool> contextAlive);
    ~GlStorage() override;
    GlStorage(const GlStorage&) = delete;
    GlStorage& operator=(const GlStorage&) = delete;

    unsigned id() const { return id_; }
    // A buffer's bytes, read back from the GPU.
    bool read(void* out, std::size_t bytes) const override;

private:
    Kind kind_;
    unsigned id_ = 0;
    std::weak_ptr<bool> alive_;
};
