#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Limits every JSON document (scene, session, project, material) is read within. The nesting limit is
// far deeper than any real scene (each level of children takes two) and keeps every walk of a document,
// ours and the JSON library's own copies, comparisons and output, far from the end of the stack.
constexpr int kMaxJsonDepth = 256;
// Larger files are refused before they are read.
constexpr std::size_t kMaxJsonBytes = std::size_t{256} << 20;

// "file:line:column" of the byte at offset `at` of a document's text (both counted from 1).
std::string jsonTextPosition(std::string_view text, std::size_t at, const std::string& fileName);

// Throws LoadError "file:line:column: path: what" when the text nests arrays and objects deeper than
// kMaxJsonDepth or holds a number beyond the range of a double. Text that is not JSON is left to the parser.
void checkJsonLimits(std::string_view text, const std::string& fileName);
