#pragma once

#include "engine/render/gl/GlState.h"
#include "engine/render/gl/MeshCache.h"
#include "engine/render/gl/ProgramBinder.h"
#include "engine/render/gl/ProgramCache.h"
#include "engine/render/gl/RenderTargetCache.h"
#include "engine/render/gl/StreamBuffer.h"
#include "engine/render/gl/TextureCache.h"

class World;

// What every pass of the GL renderer draws with: the GPU copies of programs, textures, meshes and render
// targets, the binder that puts a program and a material to use, the buffer of vertices made each draw,
// and the GL state as set (and counted) through one place. A new kind of GPU resource gets a cache of its own
// here.
struct GlResources {
    explicit GlResources(World& w)
        : world(w),
          programs(w, state),
          targets(state),
          textures(w, targets, state),
          meshes(state),
          binder(textures, state) {}

    World& world;
    GlState state;
    ProgramCache programs;
    RenderTargetCache targets;
    TextureCache textures;
    MeshCache meshes;
    ProgramBinder binder;
    StreamBuffer stream;
};
