#ifndef TAVRIN_WIDESTRING_H
#define TAVRIN_WIDESTRING_H

/*
 * The automation wide string of the companion libraries: UTF-16 text whose length in bytes is
 * stored in the four bytes before the first character, followed by a NUL character. A null
 * string is the empty string. A string a library returns is the caller's, freed with
 * SysFreeString; a string the caller passes stays the caller's.
 */

#include <stdint.h>

#ifndef TAVRIN_BSTR_DEFINED
#define TAVRIN_BSTR_DEFINED
typedef uint16_t *BSTR;
#endif

#if defined(TAVRIN_COMPANION_BUILDING)
#define TAVRIN_WIDESTRING_API __attribute__((visibility("default")))
#else
#define TAVRIN_WIDESTRING_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A copy of the NUL-terminated `text`; null for a null text or when memory runs out. */
TAVRIN_WIDESTRING_API BSTR SysAllocString(const uint16_t *text);
/* `length` characters of `text` (zeros when text is null) and a NUL; null when memory runs out
 * or the length cannot be stored. */
TAVRIN_WIDESTRING_API BSTR SysAllocStringLen(const uint16_t *text, uint32_t length);
/* Frees a string these functions made; null is allowed. */
TAVRIN_WIDESTRING_API void SysFreeString(BSTR text);
/* The length in characters; 0 for null. */
TAVRIN_WIDESTRING_API uint32_t SysStringLen(BSTR text);

#ifdef __cplusplus
}
#endif

#endif
