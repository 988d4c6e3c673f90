#include "JsgfCheck.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <vector>

namespace stillroom::speech {

namespace {

bool hasOutline(std::string_view text) {
    std::size_t statements = 0;
    bool atStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest = text.substr(i);
        const char c = text[i];
        std::size_t end = std::string_view::npos;
        if (rest.starts_with("//")) {
            end = text.find('\n', i);
        } else if (rest.starts_with("/*")) {
            end = text.find("*/", i + 2);
            if (end != std::string_view::npos) ++end;
        } else if (c == '"') {
            for (end = i + 1; end < text.size() && text[end] != '"'; ++end)
                if (text[end] == '\\') ++end;
            if (end >= text.size()) return false;
        } else if (c == '{') {
            end = text.find('}', i);
            if (end == std::string_view::npos) return false;
        } else if (c == ';') {
            if (atStart) return false;
            ++statements;
            atStart = true;
            continue;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            continue;
        } else {
            if (atStart) {
                const bool known = statements == 0
                                       ? rest.starts_with("#JSGF")
                                       : rest.starts_with("grammar") || rest.starts_with("import") ||
                                             rest.starts_with("public") || c == '<';
                if (!known) return false;
                atStart = false;
            }
            continue;
        }
        if (end == std::string_view::npos) return false;  // the lexer needs comments closed, even "//" ones
        i = end;
    }
    return statements > 0 && atStart;
}

enum class Kind { Word, Rule, Open, Close, OptionOpen, OptionClose, Star, Plus, Bar, Equals };

struct Token {
    Kind kind;
    std::string_view text;
};

using Statement = std::vector<Token>;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The end of a plain token starting at `at` (a quote may stand inside one).
std::size_t tokenEnd(std::string_view text, std::size_t at) {
    while (at < text.size() && !isSpace(text[at]) &&
           std::string_view("=;|*+<>()[]{}/").find(text[at]) == std::string_view::npos)
        ++at;
    return at;
}

// The end of a quoted or tag span opened at `at` and closed by `close`, backslash escapes inside;
// npos when it is not closed.
std::size_t closedEnd(std::string_view text, std::size_t at, char close) {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == close)
            return i + 1;
    }
    return std::string_view::npos;
}

// The statements of a text as the grammar lexer cuts it: tokens, quoted tokens and rule names, without
// comments, tags and weights. A character the lexer would pass on alone (a '<' that opens no rule name,
// a '/' that opens no weight) is dropped: the parser refuses the text then anyway.
std::vector<Statement> statementsOf(std::string_view text) {
    std::vector<Statement> statements(1);
    std::size_t i = 0;
    auto add = [&](Kind kind, std::size_t end) {
        statements.back().push_back({kind, text.substr(i, end - i)});
        i = end;
    };
    while (i < text.size()) {
        const char c = text[i];
        const std::string_view rest = text.substr(i);
        if (isSpace(c)) {
            ++i;
        } else if (rest.starts_with("//") && rest.find('\n') != std::string_view::npos) {
            i += rest.find('\n') + 1;
        } else if (rest.starts_with("/*")) {
            const std::size_t end = rest.find("*/", 2);
            i = end == std::string_view::npos ? text.size() : i + end + 2;
        } else if (c == '/') {
            std::size_t end = i + 1;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9')
                ++end;
            if (end + 1 < text.size() && text[end] == '.' && text[end + 1] >= '0' && text[end + 1] <= '9') {
                end += 2;
                while (end < text.size() && text[end] >= '0' && text[end] <= '9')
                    ++end;
            }
            i = end < text.size() && text[end] == '/' ? end + 1 : i + 1;  // a weight, or a lone '/'
        } else if (c == '{') {
            const std::size_t end = closedEnd(text, i, '}');
            i = end == std::string_view::npos ? i + 1 : end;
        } else if (c == '<') {
            const std::size_t end = text.find_first_of("<>", i + 1);
            if (end == std::string_view::npos || text[end] != '>' || end == i + 1) {
                ++i;
            } else {
                statements.back().push_back({Kind::Rule, text.substr(i + 1, end - i - 1)});
                i = end + 1;
            }
        } else if (c == ';') {
            statements.emplace_back();
            ++i;
        } else if (std::string_view("()[]*+|=").find(c) != std::string_view::npos) {
            const Kind kinds[] = {Kind::Open, Kind::Close, Kind::OptionOpen, Kind::OptionClose,
                                  Kind::Star, Kind::Plus,  Kind::Bar,        Kind::Equals};
            add(kinds[std::string_view("()[]*+|=").find(c)], i + 1);
        } else {
            // The longer of a plain token and a quoted one, as the lexer takes the longest match.
            std::size_t end = tokenEnd(text, i);
            if (const std::size_t quoted = closedEnd(text, i, '"');
                c == '"' && quoted != std::string_view::npos)
                end = std::max(end, quoted);
            add(Kind::Word, std::max(end, i + 1));
        }
    }
    return statements;
}

// What the network a rule expands to costs, as the builder expands it. Its size: a word or a rule it cannot
// expand counts one, a group its alternatives, "[x]" and "x*" one more than x, "x+" twice x and one more, a
// rule reference the rule's own size (a reference back into a rule being expanded is a link, one). Its
// skips: the parts that may be left out or repeated ("[x]", "x*", "x+" with x twice, <NULL>).
struct Cost {
    double size = 0;
    double skips = 0;
    Cost& operator+=(const Cost& other) {
        size += other.size;
        skips += other.skips;
        return *this;
    }
};

// A rule's name without its grammar ("g.a" and "a" are one rule here: a rule defined twice, or in two
// grammars, counts as all its definitions together, which is never less than the one the builder takes).
std::string_view localName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

using Rules = std::map<std::string_view, std::vector<std::span<const Token>>>;

class Sizer {
public:
    explicit Sizer(Rules rules) : rules_(std::move(rules)) {}

    bool tooDeep = false;

    Cost rule(std::string_view name, int depth) {
        name = localName(name);
        auto found = rules_.find(name);
        if (found == rules_.end()) return {1, name == "NULL" ? 1.0 : 0.0};  // or one the parser refuses
        if (auto known = costs_.find(name); known != costs_.end()) return known->second;
        if (!expanding_.insert(name).second) return {1, 0};
        Cost cost;
        for (std::span<const Token> definition : found->second) {
            std::size_t at = 0;
            cost += alternatives(definition, at, depth);
        }
        expanding_.erase(name);
        costs_[name] = cost;
        return cost;
    }

private:
    bool stop(const Cost& c) const {
        return tooDeep || c.size > JsgfCheck::kMaxNetwork || c.skips > JsgfCheck::kMaxSkips;
    }

    Cost alternatives(std::span<const Token> t, std::size_t& at, int depth) {
        if (depth > JsgfCheck::kMaxNesting) {
            tooDeep = true;
            return {};
        }
        Cost total = sequence(t, at, depth);
        while (!stop(total) && at < t.size() && t[at].kind == Kind::Bar) {
            ++at;
            total += sequence(t, at, depth);
        }
        return total;
    }

    Cost sequence(std::span<const Token> t, std::size_t& at, int depth) {
        Cost total;
        while (!stop(total) && at < t.size() && t[at].kind != Kind::Bar && t[at].kind != Kind::Close &&
               t[at].kind != Kind::OptionClose)
            total += item(t, at, depth);
        return total;
    }

    Cost item(std::span<const Token> t, std::size_t& at, int depth) {
        Cost cost;
        const Token& first = t[at++];
        if (first.kind == Kind::Word) {
            cost = {1, 0};
        } else if (first.kind == Kind::Rule) {
            cost = rule(first.text, depth + 1);
        } else if (first.kind == Kind::Open || first.kind == Kind::OptionOpen) {
            cost = alternatives(t, at, depth + 1);
            if (first.kind == Kind::OptionOpen) cost += Cost{1, 1};
            if (at < t.size() && (t[at].kind == Kind::Close || t[at].kind == Kind::OptionClose)) ++at;
        }
        for (; !stop(cost) && at < t.size() && (t[at].kind == Kind::Star || t[at].kind == Kind::Plus); ++at) {
            if (t[at].kind == Kind::Plus)
                cost = {2 * cost.size + 1, 2 * cost.skips + 1};
            else
                cost += Cost{1, 1};
        }
        return cost;
    }

    Rules rules_;
    std::map<std::string_view, Cost> costs_;
    std::set<std::string_view> expanding_;
};

}  // namespace

std::string JsgfCheck::problem(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (!hasOutline(text))
        return "not JSGF the grammar parser can read (a statement it cannot place, or a comment, quoted "
               "token or tag left open)";
    const std::vector<Statement> statements = statementsOf(text);
    Rules rules;
    std::vector<std::string_view> publicRules;
    for (std::size_t s = 1; s < statements.size(); ++s) {  // the first is the header
        std::span<const Token> t = statements[s];
        const bool isPublic = !t.empty() && t[0].kind == Kind::Word && t[0].text == "public";
        if (isPublic) t = t.subspan(1);
        if (t.size() < 2 || t[0].kind != Kind::Rule || t[1].kind != Kind::Equals) continue;
        rules[localName(t[0].text)].push_back(t.subspan(2));
        if (isPublic) publicRules.push_back(t[0].text);
    }
    // Which public rule the builder takes is not fixed: each is sized.
    Sizer sizer(std::move(rules));
    Cost cost;
    for (std::string_view name : publicRules) {
        const Cost c = sizer.rule(name, 0);
        cost = {std::max(cost.size, c.size), std::max(cost.skips, c.skips)};
    }
    if (sizer.tooDeep)
        return "groups and rule references nested more than " + std::to_string(kMaxNesting) + " deep";
    if (cost.size > kMaxNetwork)
        return "the public rule expands to more than " + std::to_string(static_cast<long>(kMaxNetwork)) +
               " words and links";
    if (cost.skips > kMaxSkips)
        return "the public rule expands to more than " + std::to_string(static_cast<long>(kMaxSkips)) +
               " parts that may be left out or repeated";
    return {};
}

}  // namespace stillroom::speech
