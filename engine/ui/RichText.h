#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/MathTypes.h"

// Rich-text colour tags in label texts: "<color=green>", "<color=#RRGGBB>" or "<color=#RRGGBBAA>" colour
// what follows up to the matching "</color>" (tags nest). Any other text, an unknown colour or a stray
// "</color>" included, is shown as written.
namespace RichText {

struct Run {
    std::string text;  // UTF-8
    Color color;
};

// The runs of a text under a base colour; a colour tag's own alpha is multiplied by the base alpha.
std::vector<Run> parse(std::string_view text, Color base);
// The colour a tag value names ("green", "#00ff00", "#00ff0080"), or nothing.
std::optional<Color> namedColor(std::string_view value);

}  // namespace RichText
