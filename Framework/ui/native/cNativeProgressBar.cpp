#include "ui/native/cNativeProgressBar.h"

#include "core/cSystem.h"
#include "platform/foundation/MainLoop.h"
#include "platform/toolkit/Controls.h"
#include "ui/cProgressBar.h"
#include "ui/native/cGtkView.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

namespace zopUI
{

using platform::toolkit::ProgressBar;

namespace
{
char const* const kTintPrefix = "qrx-tint-";

// "rgba(r, g, b, a)" with the components in 0..255 and the alpha in 0..1,
// written without the locale.
std::string cssColor(zopMath::Color4<float> const& colour)
{
    auto const byte = [](float value)
    { return std::to_string(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); };
    char alpha[16] = {};
    auto const end = std::to_chars(alpha, alpha + sizeof(alpha), std::clamp(colour.alpha, 0.0f, 1.0f)).ptr;
    return "rgba(" + byte(colour.red) + ", " + byte(colour.green) + ", " + byte(colour.blue) + ", " +
           std::string(alpha, end) + ")";
}

// The style class of a tint, "qrx-tint-" and the colour's bytes in hex. The
// progress part is a widget of its own, which a provider on the bar alone
// would not reach: each tint's style goes to the display once.
std::string tintClass(zopMath::Color4<float> const& tint)
{
    zopMath::Color4<unsigned char> const bytes(tint);
    char name[32];
    std::snprintf(name, sizeof(name), "%s%02x%02x%02x%02x", kTintPrefix, bytes.red, bytes.green, bytes.blue,
                  bytes.alpha);
    static std::set<std::string> installed;
    if (installed.insert(name).second)
    {
        GtkCssProvider* const provider = gtk_css_provider_new();
        std::string const colour = cssColor(tint);
        std::string const sheet = "progressbar." + std::string(name) +
                                  " > trough > progress { background-color: " + colour +
                                  "; border-color: " + colour + "; }";
        gtk_css_provider_load_from_data(provider, sheet.c_str(), gssize(sheet.size()));
        gtk_style_context_add_provider_for_display(gdk_display_get_default(), GTK_STYLE_PROVIDER(provider),
                                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_unref(provider);
    }
    return name;
}
} // namespace

cNativeProgressBar::cNativeProgressBar(cComponent& component)
    : cNativeComponent(component), mBar(std::dynamic_pointer_cast<cProgressBar>(getComponent()))
{
    auto bar = mBar.lock();
    if (!bar)
        return;
    bar->progressChanged.addConnection(this, &cNativeProgressBar::progressChanged);
    bar->orientationChanged.addConnection(this, &cNativeProgressBar::orientationChanged);
    bar->colorChanged.addConnection(this, &cNativeProgressBar::applyTint);
    orientationChanged(bar->orientation());
    bind(bar->progress());
}

cNativeProgressBar::~cNativeProgressBar()
{
    unbind(mProgress);
    if (auto bar = mBar.lock())
    {
        bar->progressChanged.removeConnection(this, &cNativeProgressBar::progressChanged);
        bar->orientationChanged.removeConnection(this, &cNativeProgressBar::orientationChanged);
        bar->colorChanged.removeConnection(this, &cNativeProgressBar::applyTint);
    }
}

std::unique_ptr<cNativeView> cNativeProgressBar::createView()
{
    auto control = std::make_unique<ProgressBar>();
    showProgressOn(*control);
    showTint(control->widget());
    return std::make_unique<cGtkView>(std::move(control), cGtkView::kControl);
}

void cNativeProgressBar::applyTint(zopMath::Color4<float> const& tint)
{
    mTintClass = tint == zopMath::Color4<float>::kClear ? std::string() : tintClass(tint);
    if (ProgressBar* const control = toolkitView<ProgressBar>(*this))
        showTint(control->widget());
}

void cNativeProgressBar::showTint(GtkWidget* widget) const
{
    char** const classes = gtk_widget_get_css_classes(widget);
    for (char** name = classes; *name; ++name)
        if (g_str_has_prefix(*name, kTintPrefix))
            gtk_widget_remove_css_class(widget, *name);
    g_strfreev(classes);
    if (!mTintClass.empty())
        gtk_widget_add_css_class(widget, mTintClass.c_str());
}

void cNativeProgressBar::orientationChanged(int style)
{
    if (style == 0)
    {
        setNativeMinimumSize({kVerticalBarWidth, 0});
        setNativeMaximumSize({kVerticalBarWidth, kUnlimitedSize.height});
    }
    else
    {
        setNativeMinimumSize({0, kBarThickness});
        setNativeMaximumSize({kUnlimitedSize.width, kBarThickness});
    }
}

void cNativeProgressBar::progressChanged(ProgressPtr const& progress, ProgressPtr const& old)
{
    unbind(old);
    bind(progress);
    showProgress();
}

void cNativeProgressBar::bind(ProgressPtr const& progress)
{
    mProgress = progress;
    if (!progress)
        return;
    progress->getProgressEvent().connect(this, [this](float) { progressMoved(); });
    progress->getIndeterminateEvent().connect(this, [this](bool) { progressMoved(); });
}

void cNativeProgressBar::unbind(ProgressPtr const& progress)
{
    if (!progress)
        return;
    progress->getProgressEvent().disconnect(this);
    progress->getIndeterminateEvent().disconnect(this);
}

void cNativeProgressBar::progressMoved()
{
    if (zopCore::cSystem::isMainThread())
    {
        showProgress();
        return;
    }
    if (mUpdatePending.exchange(true))
        return;
    std::weak_ptr<cNativeComponent> weakSelf = shared_from_this();
    platform::foundation::MainLoop::main().post(
        [weakSelf, this]
        {
            if (weakSelf.expired())
                return;
            mUpdatePending = false;
            showProgress();
        });
}

void cNativeProgressBar::showProgress()
{
    if (ProgressBar* control = toolkitView<ProgressBar>(*this))
        showProgressOn(*control);
}

void cNativeProgressBar::showProgressOn(ProgressBar& control) const
{
    if (!mProgress)
        control.setFraction(0.0);
    else if (mProgress->isIndeterminate())
        control.pulse();
    else
        control.setFraction(std::round(mProgress->getProgress() * 1000.0) / 1000.0);
}

} // namespace zopUI
