#include "ui/cMouseCursor.h"

#include "io/Resources.h"
#include "ui/cCustomMouseCursor.h"
#include "ui/cMouseCursorType.h"

#include <fstream>
#include <sstream>

namespace zopUI
{

namespace
{
int coordinate(json11::Json const& value)
{
    return value.is_number() ? static_cast<int>(value.number_value()) : 0;
}

zopMath::Point2<int> readHotPoint(json11::Json const& value)
{
    if (value.is_array())
        return {coordinate(value[0]), coordinate(value[1])};
    if (value.is_object())
        return {coordinate(value["x"]), coordinate(value["y"])};
    return {0, 0};
}
} // namespace

cMouseCursor::cMouseCursor(zopCore::cString name, zopCore::cString image, zopCore::cString cursorName,
                           zopMath::Point2<int> hotPoint)
    : mName(std::move(name)), mImage(std::move(image)), mCursorName(std::move(cursorName)),
      mHotPoint(hotPoint)
{
}

cMouseCursor::cMouseCursor(json11::Json const& json)
    : mName(json["name"].string_value()), mImage(json["image"].string_value()),
      mCursorName(json["cursorName"].string_value())
{
    if (!json["hotPoint"].is_null())
        mHotPoint = readHotPoint(json["hotPoint"]);
}

void cMouseCursor::registerCursor() const
{
    int const standard = mCursorName.isEmpty() ? 0 : cMouseCursorType::fromName(mCursorName);
    int const kind = cMouseCursorType::registerCursor(mName, standard);
    if (standard != 0)
        return;
    if (!mImage.isEmpty() && mHotPoint.x >= 0 && mHotPoint.y >= 0)
        cCustomMouseCursor::addCustomMouseCursor(kind, mImage, mHotPoint);
}

std::vector<cMouseCursor> loadCursors(json11::Json const& json, bool registerThem)
{
    std::vector<cMouseCursor> cursors;
    if (!json.is_array())
        return cursors;
    for (json11::Json const& element : json.array_items())
    {
        cursors.emplace_back(element);
        if (registerThem)
            cursors.back().registerCursor();
    }
    return cursors;
}

void loadCustomCursors()
{
    auto const path = zopIO::findResourcePath("cursors/CustomCursors.json");
    if (!path)
        return;
    std::ifstream file(path->text());
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    loadCursors(json11::Json::parse(text.str(), error), true);
}

} // namespace zopUI
