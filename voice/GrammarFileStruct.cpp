#include "voice/GrammarFileStruct.h"

#include <string_view>

void GrammarFileStruct::appendWord(std::string& out, const std::string& word) {
    constexpr std::string_view special = "|;<>()*+/=[]{}\"\\";
    if (word.find_first_of(special) == std::string::npos) {
        out += word;
        return;
    }
    out += '"';
    for (char c : word) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

std::string GrammarFileStruct::toString() const {
    std::string text = "#JSGF V1.0;grammar commands;public <command> = ";
    bool first = true;
    for (const auto& command : commands) {
        if (command.find_first_not_of(' ') == std::string::npos) continue;
        if (!first) text += " | ";
        first = false;
        text += '(';
        // Words are separated by single spaces; the spacing of the command is kept as it is.
        std::size_t start = 0;
        while (true) {
            std::size_t space = command.find(' ', start);
            appendWord(text, command.substr(start, space - start));
            if (space == std::string::npos) break;
            text += ' ';
            start = space + 1;
        }
        text += ')';
    }
    text += ';';
    return text;
}

bool GrammarFileStruct::replace(const std::string& from, const std::string& to) {
    if (from.empty()) return true;
    for (auto& command : commands) {
        std::string result;
        std::size_t start = 0;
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
