// A stored user record whose text is the input, read as the storage reads it: into a fresh
// record of the user model's class; one that reads is written and must read again.
#include "meta/core/model/user/UserModel.h"
#include "platform/data/Debug.h"
#include "platform/json/Serializer.h"
#include "platform/reflect/TypeRegistry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::Debug::SetConsoleEnabled(false);
    using Zarvo::Meta::Core::Model::User::UserModel;
    static const Reflect::TypeInfo* type = Reflect::Registry::Get().Find<UserModel>();
    if (type == nullptr) std::abort();
    const Json::Serializer serializer{Json::Settings{}};
    const std::string text(reinterpret_cast<const char*>(data), size);
    UserModel record;
    std::string error;
    if (!serializer.FromJson(text, &record, *type, error)) return 0;
    UserModel again;
    if (!serializer.FromJson(serializer.ToJson(&record, *type), &again, *type, error)) std::abort();
    return 0;
}
