/*
 * Splits label text into coloured runs and turns colour names or hex codes into colours. The
 * parser keeps a stack of colours whose bottom entry is the base colour; text gathers in a buffer
 * that is written out under the top colour whenever a tag changes the stack. Whatever is not a
 * working tag passes through as plain text.
 */
#include "engine/ui/RichText.h"

#include <cctype>

namespace RichText {
namespace {

// Names in the table must be lower case, because the lookup lowers only the text it is given.
struct Named {
    const char* name;
    Color color;
};

// The colour names rich text accepts.
const Named kNames[] = {
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"darkblue", {0, 0, 0.545f, 1}},
    {"green", {0, 0.502f, 0, 1}},
    {"grey", {0.502f, 0.502f, 0.502f, 1}},
    {"gray", {0.502f, 0.502f, 0.502f, 1}},
    {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
    {"lime", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"maroon", {0.502f, 0, 0, 1}},
    {"navy", {0, 0, 0.502f, 1}},
    {"olive", {0.502f, 0.502f, 0, 1}},
    {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.502f, 0, 0.502f, 1}},
    {"red", {1, 0, 0, 1}},
    {"silver", {0.753f, 0.753f, 0.753f, 1}},
    {"teal", {0, 0.502f, 0.502f, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> namedColor(std::string_view v) {
    // Strips one pair of matching quotes; the length check keeps a lone quote from counting as
    // both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        std::string_view hex = v.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha starts at 1, so six digits give an opaque colour.
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < hex.size(); i += 2) {
            int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "80" becomes 8 * 16 + 0 = 128, and 128 / 255 is about 0.5.
            ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color(ch[0], ch[1], ch[2], ch[3]);
    }
    for (const auto& n : kNames) {
        std::string_view name(n.name);
        if (name.size() != v.size()) continue;
        bool same = true;
        for (size_t i = 0; i < v.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(v[i])) == name[i];
        if (same) return n.color;
    }
    return std::nullopt;
}

std::vector<Run> parse(std::string_view text, Color base) {
    std::vector<Run> runs;
    std::vector<Color> stack{base};
    std::string current;
    // Must run before the stack changes, since it colours the buffer with the current top.
    // Neighbouring runs of equal colour are joined, and empty text yields no run.
    auto flush = [&] {
        if (current.empty()) return;
        if (!runs.empty() && runs.back().color == stack.back())
            runs.back().text += current;
        else
            runs.push_back({current, stack.back()});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                if (tag.starts_with("color=")) {
                    if (auto c = namedColor(tag.substr(6))) {
                        flush();
                        // Multiplies by the base alpha, not the enclosing tag's, so nested tags do
                        // not compound: with base alpha 0.5, "#00ff0080" gives about 0.25 at any
                        // depth.
                        stack.push_back(Color(c->r, c->g, c->b, c->a * base.a));
                        i = close + 1;
                        continue;
                    }
                } else if (tag == "/color" && stack.size() > 1) {
                    flush();
                    stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        // A '<' that opens no working tag is copied alone and scanning resumes right after it, so
        // in "a < b <color=red>c" the later tag still works.
        current += text[i++];
    }
    flush();
    return runs;
}

}  // namespace RichText
