#pragma once

#include <cstddef>

// A GPU backend's copy of a resource (a structured buffer's records, a 3D texture's texels), kept on the
// resource so that it goes with it. The backend compares the version it uploaded with the resource's.
class GpuStorage {
public:
    virtual ~GpuStorage() = default;
    // The version of the resource's CPU data this copy holds.
    unsigned long long uploaded = 0;
    // Copies the GPU's bytes into out (bytes long); false when the backend cannot read them back.
    virtual bool read(void* /*out*/, std::size_t /*bytes*/) const { return false; }
};
