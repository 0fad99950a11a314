/* Wide strings of a companion library in the C checks: made from and read as plain text. */

#ifndef TAVRIN_WIDESTRINGCHECK_H
#define TAVRIN_WIDESTRINGCHECK_H

#include "tools/widestring.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

typedef BSTR (*WideAllocFunction)(const uint16_t *, uint32_t);
typedef uint32_t (*WideLengthFunction)(BSTR);

/* A string of the library's own allocation holding the 8-bit characters of `text`. */
static inline BSTR WideFromText(WideAllocFunction allocate, const char *text)
{
    const size_t length = strlen(text);
    uint16_t *characters = malloc((length + 1) * sizeof *characters);
    for (size_t i = 0; i < length; ++i)
        characters[i] = (unsigned char)text[i];
    BSTR wide = allocate(characters, (uint32_t)length);
    free(characters);
    return wide;
}

/* The Latin-1 characters of a wide string, "?" for others; valid until the next call. */
static inline const char *TextOfWide(WideLengthFunction lengthOf, BSTR text)
{
    static char buffer[2048];
    uint32_t length = lengthOf(text);
    if (length >= sizeof buffer)
        length = sizeof buffer - 1;
    for (uint32_t i = 0; i < length; ++i)
        buffer[i] = text[i] < 256 ? (char)text[i] : '?';
    buffer[length] = '\0';
    return buffer;
}

#endif
