#include "engine/render/gl/ShaderState.h"

#include <sstream>

#include "engine/render/gl/ShaderSource.h"

ShaderState ShaderState::parse(const std::string& source, const std::string& file, std::string& error) {
    ShaderState st;
    bool zwriteSet = false, queueSet = false;
    std::istringstream in(source);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.rfind("//!", 0) != 0) continue;
        std::istringstream words(line.substr(3));
        std::string key, value;
        words >> key >> value;
        auto bad = [&] {
            error += file + ":" + std::to_string(number) + ": unknown setting '" + line + "'\n";
        };
        std::string included;
        if (ShaderSource::includeName(line.substr(3), included)) continue;  // resolved when compiling
        if (key == "blend") {
            if (value == "alpha")
                st.blend = ShaderState::Blend::Alpha;
            else if (value == "additive")
                st.blend = ShaderState::Blend::Additive;
            else if (value == "off")
                st.blend = ShaderState::Blend::Off;
            else
                bad();
        } else if (key == "zwrite" && (value == "on" || value == "off")) {
            st.zwrite = value == "on";
            zwriteSet = true;
        } else if (key == "ztest" && (value == "on" || value == "off")) {
            st.ztest = value == "on";
        } else if (key == "cull") {
            if (value == "back")
                st.cull = ShaderState::Cull::Back;
            else if (value == "front")
                st.cull = ShaderState::Cull::Front;
            else if (value == "off")
                st.cull = ShaderState::Cull::Off;
            else
                bad();
        } else if (key == "geometry" && (value == "on" || value == "off")) {
            st.geometry = value == "on";
        } else if (key == "queue" && (value == "opaque" || value == "transparent")) {
            st.transparent = value == "transparent";
            queueSet = true;
        } else {
            bad();
        }
    }
    if (st.blend != ShaderState::Blend::Off) {
        if (!zwriteSet) st.zwrite = false;
        if (!queueSet) st.transparent = true;
    }
    return st;
}
