#pragma once

#include <ostream>
#include <streambuf>
#include <string>

// A stream that passes on only the lines that tell a failure: an expectation's "FAILED ..." line or a
// timeline event "[   12.347] FAILED ...". What a quiet run prints of its timeline and results.
class FailureFilter : public std::streambuf {
public:
    explicit FailureFilter(std::ostream& out) : out_(out) {}
    ~FailureFilter() override;

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    void endLine();

    std::ostream& out_;
    std::string line_;
};
