#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace stillroom::speech {

// Checks JSGF text before the decoder's grammar parser and network builder see it; both fail badly on text
// they do not expect:
// - The lexer copies text it cannot place to standard output, and the parser then ignores it. So every
//   statement must be one the lexer knows: the header first, then "grammar", "import", "public" or a rule
//   name, each ended by ';'. Comments, quoted tokens and tags may hold anything, but must be closed.
// - The builder expands the public rule into one network, inlining every rule it references, and a
//   repeat "x+" as "x" twice: a few nested repeats or rules that reference others twice make a network
//   exponentially large (and the time to build it with it). The expansion is sized first and refused
//   above kMaxNetwork words and links.
// - The builder joins the parts that may be left out or repeated ("[x]", "x*", "x+", <NULL>) by empty
//   links, whose closure takes time cubic in their number: more than kMaxSkips in the expansion is
//   refused (100 take about 50 ms).
// - The builder recurses once per nested group and rule reference: more than kMaxNesting is refused.
class JsgfCheck {
public:
    static constexpr double kMaxNetwork = 20000;
    static constexpr double kMaxSkips = 100;
    static constexpr int kMaxNesting = 64;

    // Empty when the text may be handed to the decoder; otherwise what is wrong with it.
    static std::string problem(std::string_view text);
};

}  // namespace stillroom::speech
