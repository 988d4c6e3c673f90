#pragma once

#include <string>

// How a shader's surfaces are put into the picture, from the "//! " lines of its file:
//   //! blend alpha | additive | off     (default off)
//   //! zwrite on | off                  (default on; off when blending)
//   //! ztest on | off                   (default on)
//   //! cull back | front | off          (default back)
//   //! queue opaque | transparent       (default: transparent when blending)
//   //! geometry on | off                (default off; on: a geometry stage too, GEOMETRY defined)
struct ShaderState {
    enum class Blend { Off, Alpha, Additive };
    enum class Cull { Back, Front, Off };
    Blend blend = Blend::Off;
    bool zwrite = true;
    bool ztest = true;
    Cull cull = Cull::Back;
    bool transparent = false;
    bool geometry = false;

    // The settings of a shader file's "//! " lines; each line it does not know adds "FILE:LINE: unknown
    // setting '...'" to error (one line each).
    static ShaderState parse(const std::string& source, const std::string& file, std::string& error);
};
