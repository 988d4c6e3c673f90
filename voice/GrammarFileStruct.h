#pragma once

#include <string>
#include <vector>

// A grammar set in the scene: its name and its phrases, each a sequence of words separated by single spaces.
// The owner and the dictionary lookup change the commands in place (letter case).
class GrammarFileStruct {
public:
    std::string name;
    std::vector<std::string> commands;

    // The grammar as one line of JSGF text:
    //   #JSGF V1.0;grammar commands;public <command> = (first) | (second);
    // The name does not appear: every grammar declares "grammar commands;" with the public rule <command>.
    // A word holding a character that JSGF gives a meaning (| ; < > ( ) * + / = [ ] { } " \) is written as a
    // quoted token, with " and \ escaped by a backslash, so every command stays a plain sequence of words.
    // A command without any word (empty or only spaces) is left out, as "()" is no valid alternative.
    std::string toString() const;

    // In every command, replaces each occurrence of `from` (inside longer words too) by `to`. An empty
    // `from` replaces nothing. Always true.
    bool replace(const std::string& from, const std::string& to);

    template <class Builder>
    static void describe(Builder& t) {
        t.field("name", &GrammarFileStruct::name).field("commands", &GrammarFileStruct::commands);
    }

private:
    static void appendWord(std::string& out, const std::string& word);
};
