#include "ui/cMouseCursorType.h"

#include <map>

namespace zopUI
{

namespace
{
struct sRegistry
{
    sRegistry()
    {
        char const* const names[] = {
            "arrow",           "hand",       "open hand", "closed hand", "arrow north south",
            "arrow east west", "houseglass", "ibeam",     "crosshair",   "hidden"};
        for (int id = kCursorArrow; id <= kCursorHidden; ++id)
            mTypes[id] = std::make_shared<cMouseCursorType>(id, names[id - 1]);
    }
    std::map<int, std::shared_ptr<cMouseCursorType>> mTypes;
    int mNextId = kCursorHidden + 1;
};

sRegistry& registry()
{
    static sRegistry instance;
    return instance;
}
} // namespace

int cMouseCursorType::fromName(zopCore::cString const& name)
{
    for (auto const& [id, type] : registry().mTypes)
        if (type->mName == name)
            return id;
    return 0;
}

std::shared_ptr<cMouseCursorType> cMouseCursorType::getType(int id)
{
    auto const& types = registry().mTypes;
    auto const found = types.find(id);
    return found == types.end() ? nullptr : found->second;
}

int cMouseCursorType::registerCursor(zopCore::cString const& name, int alias)
{
    if (int const existing = fromName(name))
        return existing;
    sRegistry& entries = registry();
    int const id = entries.mNextId++;
    auto type = std::make_shared<cMouseCursorType>(id, name);
    type->mAlias = alias;
    entries.mTypes[id] = std::move(type);
    return id;
}

} // namespace zopUI
