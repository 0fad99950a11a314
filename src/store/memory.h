#pragma once

namespace tavrin {

// Keeps freed memory in the process for reuse instead of handing it back to the system at
// once. Loading a large index or movement takes and frees megabytes; giving the pages back
// and faulting them in again costs more than the parsing itself. Programs call this first.
void KeepFreedMemory();

} // namespace tavrin
