#pragma once

#include <ios>
#include <streambuf>

// The number of heap allocations (operator new) the program has made so far. A benchmark that links
// bench_common counts every allocation through it, to show that a steady frame makes none.
long long heapAllocations();

// A stream buffer that takes every character and keeps none (a timeline that goes nowhere).
class NullStreamBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};
