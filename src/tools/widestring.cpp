// The wide-string exports, compiled into each companion library that hands out strings.

#include "tools/widestring.h"

#include "tools/companion.h"

extern "C" {

BSTR SysAllocString(const uint16_t *text)
{
    return tavrin::companion::AllocateWide(text);
}

BSTR SysAllocStringLen(const uint16_t *text, uint32_t length)
{
    return tavrin::companion::AllocateWide(text, length);
}

void SysFreeString(BSTR text)
{
    tavrin::companion::FreeWide(text);
}

uint32_t SysStringLen(BSTR text)
{
    return tavrin::companion::WideLength(text);
}

} // extern "C"
