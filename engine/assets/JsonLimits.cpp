/*
 * Scans raw JSON text once, without building a document, and refuses nesting or numbers beyond the
 * limits. checkJsonLimits keeps one Level for each open bracket; when a limit is broken, pathOf
 * turns that stack into a value path and jsonTextPosition turns the byte offset into a line and
 * column. The scan does not judge syntax: it tolerates unbalanced brackets and unclosed strings.
 */
#include "engine/assets/JsonLimits.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/assets/LoadError.h"

namespace {

// One open array or object while the text is scanned: enough to name the path of a value.
struct Level {
    bool array = false;
    std::size_t index = 0;  // arrays: the element being read
    std::string_view key;   // objects: the last key read
    bool wantsKey = true;   // objects: the next string is a key
};

// "objects[0].children[3].name"; a long path keeps its first and last parts.
std::string pathOf(const std::vector<Level>& levels) {
    std::vector<std::string> parts;
    for (const Level& l : levels) {
        if (l.array)
            parts.push_back("[" + std::to_string(l.index) + "]");
        else if (!l.wantsKey)
            parts.push_back(std::string(l.key.substr(0, 40)));
    }
    constexpr std::size_t kEnds = 6;
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // With 15 parts, the first 6 are written, then "...(3 more)...", and i jumps to 9 so that
        // the last 6 follow. Up to 12 parts are written in full.
        if (parts.size() > 2 * kEnds && i == kEnds) {
            out += "...(" + std::to_string(parts.size() - 2 * kEnds) + " more)...";
            i = parts.size() - kEnds;
        }
        // No dot goes before an index or straight after the elision mark.
        if (!out.empty() && parts[i][0] != '[' && !out.ends_with("..")) out += ".";
        out += parts[i];
    }
    return out.empty() ? "document" : out;
}

bool isNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

}  // namespace

std::string jsonTextPosition(std::string_view text, std::size_t at, const std::string& fileName) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fileName + ":" + std::to_string(line) + ":" + std::to_string(column);
}

void checkJsonLimits(std::string_view text, const std::string& fileName) {
    std::vector<Level> levels;
    auto fail = [&](std::size_t at, const std::string& what) {
        throw LoadError(jsonTextPosition(text, at, fileName) + ": " + pathOf(levels) + ": " + what);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '"': {
                const std::size_t start = i + 1;
                // An escaped character is stepped over, so an escaped quote does not end the
                // string, and brackets inside strings are not counted. A backslash at the very end
                // can push i past the text, hence the std::min below.
                for (++i; i < text.size() && text[i] != '"'; ++i)
                    if (text[i] == '\\') ++i;
                if (!levels.empty() && !levels.back().array && levels.back().wantsKey)
                    levels.back().key = text.substr(start, std::min(i, text.size()) - start);
                break;
            }
            case '[':
            case '{':
                // The check comes before the push, so 256 open levels pass and the next bracket
                // fails, with the path of the levels around it.
                if (levels.size() >= static_cast<std::size_t>(kMaxJsonDepth))
                    fail(i, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
                levels.push_back(Level{c == '[', 0, {}, true});
                break;
            case ']':
            case '}':
                if (!levels.empty()) levels.pop_back();
                break;
            case ':':
                if (!levels.empty()) levels.back().wantsKey = false;
                break;
            case ',':
                if (!levels.empty()) {
                    ++levels.back().index;
                    levels.back().wantsKey = true;
                }
                break;
            default:
                if ((c >= '0' && c <= '9') || c == '-') {
                    // Only long numbers and those with an exponent can leave the range of a double.
                    std::size_t end = i;
                    bool exponent = false;
                    for (; end < text.size() && isNumberChar(text[end]); ++end)
                        if (text[end] == 'e' || text[end] == 'E') exponent = true;
                    // Without an exponent, 300 characters stay below 1e300, well inside the double
                    // limit of about 1.8e308, so strtod runs only where the value could be
                    // infinite. 1e400 takes this path and is refused.
                    if (exponent || end - i > 300) {
                        const std::string number(text.substr(i, end - i));
                        if (std::isinf(std::strtod(number.c_str(), nullptr))) {
                            std::string shown = number.size() > 40 ? number.substr(0, 40) + "..." : number;
                            fail(i, "the number " + shown + " is beyond the range of a double");
                        }
                    }
                    // Stops on the number's last character, as the loop's own ++i moves on to the
                    // next.
                    i = end - 1;
                }
                break;
        }
    }
}
