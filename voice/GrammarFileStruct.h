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
    // Commands that cannot stand as a plain sequence of words are left out (see isWritable).
    std::string toString() const;

    // In every command, replaces each occurrence of `from` (inside longer words too) by `to`. An empty
    // `from` replaces nothing. Always true.
    bool replace(const std::string& from, const std::string& to);

    // The characters JSGF gives a meaning (| ; < > ( ) * + / = [ ] { } " and backslash), and the white space
    // other than the space, which would split a word where the dictionary lookup does not.
    static constexpr const char* kSpecialCharacters = "|;<>()*+/=[]{}\"\\\t\n\r\v\f";

    // Whether the command goes into the JSGF text: it has a word, and none of its words holds a special
    // character. Such a word could only be written as a quoted token, which the decoder then looks up with
    // its quotes, and no pronunciation dictionary holds it; so the command could never be heard.
    static bool isWritable(const std::string& command);
    // The commands that hold a word and are still left out of the text, in order.
    std::vector<std::string> unwritableCommands() const;

    template <class Builder>
    static void describe(Builder& t) {
        t.field("name", &GrammarFileStruct::name).field("commands", &GrammarFileStruct::commands);
    }
};
