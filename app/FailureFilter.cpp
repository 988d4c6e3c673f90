#include "app/FailureFilter.h"

namespace {
bool tellsFailure(const std::string& line) {
    if (line.starts_with("FAILED ")) return true;
    // A timeline line: "[stamp] " then the event.
    if (!line.starts_with("[")) return false;
    const auto close = line.find("] ");
    return close != std::string::npos && line.compare(close + 2, 7, "FAILED ") == 0;
}
}  // namespace

FailureFilter::int_type FailureFilter::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    line_.push_back(traits_type::to_char_type(c));
    if (line_.back() == '\n') endLine();
    return c;
}

FailureFilter::~FailureFilter() {
    if (!line_.empty()) endLine();
}

// A line is judged once it is whole, so a flush in its middle passes nothing on.
int FailureFilter::sync() {
    out_.flush();
    return 0;
}

void FailureFilter::endLine() {
    if (tellsFailure(line_)) out_ << line_;
    line_.clear();
}
