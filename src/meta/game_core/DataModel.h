#pragma once
// The game core's persisted data, stored under "Zarvo.Meta.GameCore.DataModel" as
// {"AttemptsCount": n}. Result is kept in memory only: an empty result-screen outcome that
// nothing in the game's own flow fills. Main thread only.

#include "meta/core/model/DataModel.h"
#include "meta/result_screen/ResultScreenShowArgs.h"

#include <memory>

namespace Zarvo::Meta::GameCore {

class Data {
public:
    int AttemptsCount = 0;
};

class DataModel : public Zarvo::Meta::Core::Model::DataModel<Data> {
public:
    // Never null; not persisted.
    std::shared_ptr<ResultScreen::ResultScreenShowArgs> Result = std::make_shared<ResultScreen::ResultScreenShowArgs>();
};

}  // namespace Zarvo::Meta::GameCore
