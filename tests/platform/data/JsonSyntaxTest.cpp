// JSON from outside: one parse for every reader, which refuses text nested deeper than the
// readers can walk, with the same words wherever it comes from.
#include "platform/data/JsonSyntax.h"

#include "platform/assets/AddressableLoader.h"
#include "platform/assets/Catalog.h"
#include "platform/assets/TempAssets.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/ContentValidator.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/MeshFile.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/scene/Runtime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace {

// The number is written out, so a change to `kMaxJsonDepth` has to be made here as well.
const std::string kTooDeep = "JSON nested deeper than 1024 levels, the most this game reads";

// `depth` arrays, one in another.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonSyntax, NestingUpToTheLimitParsesAndDeeperIsRefused) {
    // Exactly at the limit: 1024 opening brackets and as many closing ones, with an empty array
    // innermost.
    const std::string deepest = Nested(Engine::kMaxJsonDepth);
    // Both document types of the library are tried, as `json` sorts the keys of an object and
    // `ordered_json` keeps them as written.
    nlohmann::json plain;
    nlohmann::ordered_json ordered;
    std::string error;
    EXPECT_TRUE(Engine::ParseJson(deepest, plain, error)) << error;
    EXPECT_TRUE(Engine::ParseJson(deepest, ordered, error)) << error;
    EXPECT_EQ(Engine::JsonSyntaxError(deepest), "");

    // The first text is one level too deep. In the second the object adds a level of its own
    // around the 100 000 arrays, so the depth counts through objects and arrays alike.
    for (const std::string& text : {Nested(Engine::kMaxJsonDepth + 1), "{\"a\": " + Nested(100'000) + "}"}) {
        EXPECT_FALSE(Engine::ParseJson(text, plain, error));
        // A refused text leaves the library's discarded value behind, not the part parsed so far.
        EXPECT_TRUE(plain.is_discarded());
        EXPECT_EQ(error, kTooDeep);
        EXPECT_FALSE(Engine::ParseJson(text, ordered, error));
        EXPECT_EQ(error, kTooDeep);
        EXPECT_EQ(Engine::JsonSyntaxError(text), kTooDeep);
    }

    EXPECT_FALSE(Engine::ParseJson("{\"a\": [1,}", plain, error));
    // Column 10 is the closing brace, counted from 1: the array opens at 7, its 1 is at 8 and the
    // comma at 9. What follows the position is left open, so only the start is compared.
    EXPECT_EQ(error.rfind("malformed JSON at line 1, column 10: ", 0), 0u) << error;
    EXPECT_EQ(Engine::JsonSyntaxError("{\"a\": [1,}"), error);
}

// Each reader of outside JSON, given text with a value nested 100 000 deep where it looks
// (or where it does not), names its file and the limit instead of walking the value off the
// stack.
TEST(JsonSyntax, EveryReaderOfOutsideTextRefusesTextNestedTooDeep) {
    // Lives through all the cases; the asset loader's case runs its frames.
    Engine::Runtime runtime;
    const std::string deep = Nested(100'000);
    struct Case {
        const char* reader;
        std::function<std::string()> read;  // every problem, one per line
    };
    const std::vector<Case> cases = {
        {"content",
         [&] { return Engine::ContentLoader().ReadPrefab(R"({"schema": )" + deep + "}", "deep.json").Joined(); }},
        {"content check",
         [&] {
             // The deep value stands in for the scene's objects, a key that belongs to the format,
             // whereas the asset and catalogue cases hide it under "unused".
             const auto problems = Engine::ContentValidator::ValidateText(
                 Engine::ContentLoader(), R"({"schema": 1, "kind": "scene", "objects": )" + deep + "}", "deep.json");
             return problems.empty() ? std::string() : problems.front();
         }},
        {"input script",
         [&] {
             std::string error;
             Engine::InputScript::Parse(R"({"events": )" + deep + "}", "deep.json", error);
             return error;
         }},
        {"mesh file",
         [&] {
             std::string error;
             Engine::MeshFile::Read(R"({"schema": 1, "kind": "mesh", "name": )" + deep + "}", "deep.json", error);
             return error;
         }},
        {"asset loader",
         [&] {
             AssetsTest::TempAssets assets;
             const std::string guid = "de000000000000000000000000000001";
             // The catalogue has to be on disk before the loader is built, because it is read in
             // the constructor's argument. It leads from the guid to deep.json.
             assets.WriteCatalog({{guid, "Deep", "asset", "deep.json"}});
             assets.Write("deep.json", "{\"unused\": " + deep + "}");
             std::vector<std::string> problems;
             Assets::AddressableLoader loader(assets.Root(), Assets::Catalog::Read(assets.Root(), problems));
             auto load = loader.LoadAssetAsync<Engine::Object>(guid);
             // The load finishes over several frames, so frames are run until it is done. The cap
             // of 100 turns a load that never ends into a failed comparison instead of a hang.
             for (int frame = 0; frame < 100 && !load.IsDone(); ++frame) runtime.Frame();
             // The error is copied out before the handle is released.
             std::string error = load.Error();
             load.Release();
             return error;
         }},
        {"catalogue",
         [&] {
             AssetsTest::TempAssets assets;
             assets.Write("deep.json", R"({"schema": 1, "assets": [], "unused": )" + deep + "}");
             std::vector<std::string> errors;
             // The file name is passed in, so the problem names deep.json like the other cases.
             Assets::Catalog::Read(assets.Root(), errors, "deep.json");
             return errors.empty() ? std::string() : errors.front();
         }},
        {"build list",
         [&] {
             AssetsTest::TempAssets assets;
             assets.Write("scenes/build.json", R"({"scenes": [)" + deep + "]}");
             // The list's error leaves the file to its caller.
             return "deep.json: " + Engine::BuildList::Read(assets.Root()).error;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        const std::string error = c.read();
        // Looks for the name and the words together anywhere in the text, as a reader may put more
        // around them.
        EXPECT_NE(error.find("deep.json: " + kTooDeep), std::string::npos) << error;
    }
}

}  // namespace
