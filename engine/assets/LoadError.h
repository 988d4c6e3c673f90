#pragma once

#include <stdexcept>
#include <string>

// Bad content: the message names the file, the path of the field and what was expected.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
