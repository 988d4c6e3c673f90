#pragma once

#include <memory>

#include "engine/render/GpuStorage.h"

// What a resource that lives on the GPU keeps for its backend: the version of its CPU data (raised at each
// write) and the backend's copy, made and refreshed by the backend when it binds the resource.
class GpuResource {
public:
    unsigned long long version() const { return version_; }
    GpuStorage* gpu() const { return gpu_.get(); }
    void setGpu(std::unique_ptr<GpuStorage> storage) const { gpu_ = std::move(storage); }

protected:
    void changed() { ++version_; }
    void dropGpu() { gpu_.reset(); }

private:
    unsigned long long version_ = 1;
    mutable std::unique_ptr<GpuStorage> gpu_;
};
