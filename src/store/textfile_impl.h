/*
 * Runs a one-line parse and rethrows any conversion, range or control error it raises with the
 * file and line in front of the message; other exceptions pass through untouched.
 */
#pragma once

#include "store/errors.h"

namespace tavrin {

template <typename Parse>
auto WithLineContext(const std::string &path, int lineNumber, Parse &&parse) -> decltype(parse())
{
    try {
        return parse();
    } catch (const EConvertError &error) {
        throw EConvertError(LineContext(path, lineNumber) + error.what());
    } catch (const ERangeError &error) {
        throw ERangeError(LineContext(path, lineNumber) + error.what());
    } catch (const EControlException &error) {
        throw EControlException(LineContext(path, lineNumber) + error.what());
    }
}

} // namespace tavrin
