/*
 * Turns a grammar's commands into JSGF text and edits them in place. isWritable is the one test
 * behind both toString and unwritableCommands, so a command with a word lands in exactly one of
 * the two; a blank command lands in neither.
 */
#include "voice/GrammarFileStruct.h"

namespace {

bool hasWord(const std::string& command) {
    return command.find_first_not_of(' ') != std::string::npos;
}

}  // namespace

bool GrammarFileStruct::isWritable(const std::string& command) {
    return hasWord(command) && command.find_first_of(kSpecialCharacters) == std::string::npos;
}

std::vector<std::string> GrammarFileStruct::unwritableCommands() const {
    std::vector<std::string> left;
    for (const auto& command : commands)
        if (hasWord(command) && !isWritable(command)) left.push_back(command);
    return left;
}

std::string GrammarFileStruct::toString() const {
    std::string text = "#JSGF V1.0;grammar commands;public <command> = ";
    bool first = true;
    for (const auto& command : commands) {
        if (!isWritable(command)) continue;
        if (!first) text += " | ";
        first = false;
        // Words are separated by single spaces; the spacing of the command is kept as it is.
        text += '(' + command + ')';
    }
    text += ';';
    return text;
}

bool GrammarFileStruct::replace(const std::string& from, const std::string& to) {
    if (from.empty()) return true;
    for (auto& command : commands) {
        std::string result;
        std::size_t start = 0;
        // The search resumes behind the match in the untouched command, so inserted text is never
        // searched again and matches do not overlap: replacing "aa" by "b" in "aaa" gives "ba".
        for (std::size_t at = command.find(from); at != std::string::npos; at = command.find(from, start)) {
            result.append(command, start, at - start);
            result += to;
            start = at + from.size();
        }
        result.append(command, start, std::string::npos);
        command = std::move(result);
    }
    return true;
}
