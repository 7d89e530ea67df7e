// A per-thread count of nested initialisations. The regex matcher and the web engine's page decoding
// each pair an Initialize with an Uninitialize, as a component runtime would ask of them; on Linux
// nothing needs initialising, so the count only keeps the pairing visible, and tests check that
// every initialisation is undone however the work ends.
#pragma once

namespace platform::com {

// Adds one nesting level on the calling thread.
void Initialize();

// Removes one nesting level on the calling thread; never goes below zero.
void Uninitialize();

// The calling thread's nesting level.
int Depth();

// One Initialize for the scope's lifetime.
class Scope {
public:
    Scope() { Initialize(); }
    ~Scope() { Uninitialize(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

}  // namespace platform::com
