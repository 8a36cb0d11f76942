#pragma once
// The game's loading state, as the game-core module sees it: the boot keeps its loading
// screen until it is complete.

class ILoadingState {
public:
    virtual ~ILoadingState() = default;

    // True once the loading state has been left.
    virtual bool IsComplete() const = 0;
};
