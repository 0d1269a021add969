// How the heap gives memory back to the system.
#pragma once

namespace matgame {

// The heap keeps what the program frees, up to a few megabytes, instead of
// handing it back to the system at once. Every step builds its result file
// in memory (the simplex protocol some 70 KB of lines, the file's bytes as
// much again): handing those pages back and faulting them in again at the
// next step cost about as much as the method itself. Called once, first.
void KeepFreedMemory();

}  // namespace matgame
