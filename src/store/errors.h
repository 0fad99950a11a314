#pragma once

#include <stdexcept>
#include <string>

namespace tavrin {

// Raised by the movement file and the library index with the system's fixed messages.
class EControlException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A fixed bound was exceeded; nothing was written out of bounds.
class ERangeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A field of a file or an argument could not be converted to the number it must hold.
class EConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A file could not be read or written.
class EInOutError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace tavrin
