#include "uibase/ButtonThemeColors.h"

#include <array>
#include <utility>

namespace zopUI
{
namespace
{

ButtonThemeColorSource& installedSource()
{
    static ButtonThemeColorSource source;
    return source;
}

constexpr int kFirstId = 30;
// Greys for the plain states, blues for checked and mixed ones; pressed states
// darker, mouse-over states lighter, disabled ones pale.
constexpr std::array<zopMath::Color4<float>, 10> kBuiltIn{{
    {0.25f, 0.25f, 0.25f, 1.0f}, // 30 normal
    {0.10f, 0.45f, 0.85f, 1.0f}, // 31 checked
    {0.35f, 0.55f, 0.85f, 1.0f}, // 32 mixed
    {0.10f, 0.10f, 0.10f, 1.0f}, // 33 pressed
    {0.05f, 0.30f, 0.65f, 1.0f}, // 34 down checked
    {0.20f, 0.40f, 0.70f, 1.0f}, // 35 down mixed
    {0.45f, 0.45f, 0.45f, 1.0f}, // 36 mouse over
    {0.25f, 0.60f, 1.00f, 1.0f}, // 37 mouse-over checked
    {0.45f, 0.65f, 0.95f, 1.0f}, // 38 mouse-over mixed
    {0.70f, 0.70f, 0.70f, 1.0f}, // 39 disabled
}};

} // namespace

zopMath::Color4<float> buttonThemeColor(int id)
{
    if (ButtonThemeColorSource const& source = installedSource())
        if (std::optional<zopMath::Color4<float>> colour = source(id))
            return *colour;
    if (id >= kFirstId && id < kFirstId + int(kBuiltIn.size()))
        return kBuiltIn[size_t(id - kFirstId)];
    return kBuiltIn[0];
}

void setButtonThemeColorSource(ButtonThemeColorSource source)
{
    installedSource() = std::move(source);
}

} // namespace zopUI
