#pragma once

#include "engine/render/gl/MeshCache.h"
#include "engine/render/gl/ProgramBinder.h"
#include "engine/render/gl/ProgramCache.h"
#include "engine/render/gl/RenderTargetCache.h"
#include "engine/render/gl/StreamBuffer.h"
#include "engine/render/gl/TextureCache.h"

class World;

// What every pass of the GL renderer draws with: the GPU copies of programs, textures, meshes and render
// targets, the binder that puts a program and a material to use, the buffer of vertices made each draw,
// and the frame's count of draw calls. A new kind of GPU resource gets a cache of its own here.
struct GlResources {
    explicit GlResources(World& w) : world(w), programs(w), textures(w, targets), binder(textures) {}

    World& world;
    ProgramCache programs;
    RenderTargetCache targets;
    TextureCache textures;
    MeshCache meshes;
    ProgramBinder binder;
    StreamBuffer stream;
    int drawCalls = 0;
};
