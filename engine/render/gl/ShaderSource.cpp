#include "engine/render/gl/ShaderSource.h"

#include <algorithm>
#include <sstream>

namespace {

struct Expander {
    const ShaderSource::Reader& read;
    ShaderSource out;
    std::vector<std::string> including;  // the files being included, outermost first
    std::string error;

    bool add(const std::string& text, const std::string& file) {
        const int number = static_cast<int>(out.files.size());
        out.files.push_back(file);
        including.push_back(file);
        if (number > 0) out.text += "#line 1 " + std::to_string(number) + "\n";
        std::istringstream in(text);
        std::string line;
        int lineNumber = 0;
        while (std::getline(in, line)) {
            ++lineNumber;
            std::string name;
            const bool setting = line.rfind("//!", 0) == 0;
            if (!setting || !ShaderSource::includeName(line.substr(3), name)) {
                if (setting && number > 0) {
                    error = file + ":" + std::to_string(lineNumber) +
                            ": an included file takes no settings (they belong in the shader itself)";
                    return false;
                }
                out.text += line + "\n";
                continue;
            }
            const std::string where = file + ":" + std::to_string(lineNumber) + ": ";
            if (name.empty()) {
                error = where + "an include names no shader";
                return false;
            }
            const std::string target = "shaders/" + name + ".glsl";
            if (std::find(including.begin(), including.end(), target) != including.end()) {
                std::string cycle;
                for (auto it = std::find(including.begin(), including.end(), target); it != including.end();
                     ++it)
                    cycle += *it + " -> ";
                error = where + "the include of " + name + " leads back to itself (" + cycle + target + ")";
                return false;
            }
            if (std::find(out.files.begin(), out.files.end(), target) != out.files.end()) {
                out.text += "\n";  // included before: once is enough
                continue;
            }
            std::optional<std::string> included = read(target);
            if (!included) {
                error = where + "no shader " + name + " to include (" + target + ")";
                return false;
            }
            if (!add(*included, target)) return false;
            out.text += "#line " + std::to_string(lineNumber + 1) + " " + std::to_string(number) + "\n";
        }
        including.pop_back();
        return true;
    }
};

}  // namespace

bool ShaderSource::includeName(const std::string& setting, std::string& name) {
    std::istringstream words(setting);
    std::string key;
    words >> key;
    if (key != "include") return false;
    name.clear();
    words >> name;
    std::string extra;
    if (words >> extra) name.clear();  // one name only
    return true;
}

std::optional<ShaderSource> ShaderSource::expand(const std::string& text, const std::string& file,
                                                 const Reader& read, std::string& error) {
    Expander e{read, {}, {}, {}};
    if (!e.add(text, file)) {
        error = e.error;
        return std::nullopt;
    }
    return std::move(e.out);
}
