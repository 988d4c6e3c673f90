#pragma once

#include <optional>
#include <string>

// A text that grew by whole lines: the on-screen log puts each new line on top of the lines it showed
// before (and some lists add at the bottom). The timeline then shows the lines added, not the whole text
// again.
struct AddedLines {
    std::string added;  // the lines added, with their line feeds
    bool onTop = false;
    int linesBefore = 0;  // how many lines the text held before

    // What now holds beside before, when before is a non-empty run of whole lines (it ends in a line feed)
    // and now is before with lines added on top or at the bottom; none otherwise.
    static std::optional<AddedLines> between(const std::string& before, const std::string& now);

    // "<added> + the 5 lines before" (or "the 5 lines before + <added>"), the added part as written by show.
    template <class Show>
    std::string describe(Show&& show) const {
        const std::string rest =
            "the " + std::to_string(linesBefore) + (linesBefore == 1 ? " line" : " lines") + " before";
        return onTop ? show(added) + " + " + rest : rest + " + " + show(added);
    }
};
