/*
 * Mirrors a model menu item in a toolkit item and sends its activation back to the model. The
 * toolkit item is built the first time the model is displayable and then kept. Becoming
 * displayable gives it its action and pictures and inserts it in the parent's menu; ceasing to be
 * displayable takes it out and clears its callbacks. Changes of title, key, shift, image set and
 * check state update the item in place.
 */
#include "ui/native/cNativeMenuItem.h"

#include "imaging/cImage.h"
#include "platform/toolkit/Menus.h"
#include "ui/NativeMenuRules.h"
#include "ui/cEditMenu.h"
#include "ui/cMenuImageSet.h"
#include "ui/cMenuItem.h"

#include <cstring>

namespace zopUI
{
namespace
{
// applyKeyEquivalent hands the result of menuKeyMask to the toolkit untranslated, so the bits must
// agree.
static_assert(unsigned(kMenuMaskCommand) == platform::toolkit::kMenuCommand &&
                  unsigned(kMenuMaskShift) == platform::toolkit::kMenuShift &&
                  unsigned(kMenuMaskOption) == platform::toolkit::kMenuOption,
              "the model's key masks are the toolkit's");

// The image as the platform's RGBA rows, top first; null when empty.
std::shared_ptr<platform::toolkit::sMenuPicture const> pictureOf(zopImaging::cImage const* image)
{
    if (!image || image->getWidth() == 0 || image->getHeight() == 0)
        return nullptr;
    // Going through a top-down RGBA copy gives four bytes a pixel whatever the source's layout,
    // which the row copy below counts on.
    zopImaging::cImage rgba(zopImaging::cImage::kTopDown, image->getSize(), zopImaging::kColorSpaceRGBA,
                            zopImaging::kComponentUInt8);
    rgba.copyPixels(*image, 255);
    auto picture = std::make_shared<platform::toolkit::sMenuPicture>();
    picture->mWidth = static_cast<int>(image->getWidth());
    picture->mHeight = static_cast<int>(image->getHeight());
    size_t const rowBytes = size_t(picture->mWidth) * 4;
    picture->mRgba.resize(rowBytes * size_t(picture->mHeight));
    // The picture's rows are packed, 12 bytes for a width of 3, while the image has its own row
    // length; copying row by row bridges the two.
    for (int y = 0; y < picture->mHeight; ++y)
        std::memcpy(picture->mRgba.data() + size_t(y) * rowBytes,
                    rgba.getConstData() + size_t(y) * rgba.getRowBytes(), rowBytes);
    return picture;
}

} // namespace

char const* focusActionOf(EditAction action)
{
    switch (action)
    {
    case EditAction::kCut:
        return "clipboard.cut";
    case EditAction::kCopy:
        return "clipboard.copy";
    case EditAction::kPaste:
        return "clipboard.paste";
    case EditAction::kSelectAll:
        return "selection.select-all";
    case EditAction::kDelete:
        return "selection.delete";
    case EditAction::kNone:
        break;
    }
    return nullptr;
}

platform::toolkit::Menu* platformMenuOf(cMenuComponent const& container)
{
    auto const peer = std::dynamic_pointer_cast<cNativeMenuContainer>(container.nativeMenuComponent());
    // Both menu container peers return a Menu pointer as void, so the cast back is exact. Null
    // stands for a container without such a peer, or one whose menu is not made yet.
    return peer ? static_cast<platform::toolkit::Menu*>(peer->getNativeMenu()) : nullptr;
}

cNativeMenuItem::cNativeMenuItem(std::shared_ptr<cMenuItem> const& item) : cNativeMenuComponent(item)
{
    item->checkedChanged.addConnection(this, &cNativeMenuItem::toggledChanged);
    item->keyChanged.addConnection(this, &cNativeMenuItem::keyChanged);
    item->shiftChanged.addConnection(this, &cNativeMenuItem::shiftChanged);
    item->imageSetChanged.connect(this, [this](cMenuItem::ImageSetPtr const&) { updateMenuImage(); });
    if (item->displayable())
    {
        build(*item);
        insert(*item);
    }
    // This comes after the build, since toggledChanged does nothing without a platform item.
    toggledChanged(item->toggled());
}

// The platform item may sit in a menu that outlives this peer.
cNativeMenuItem::~cNativeMenuItem()
{
    if (auto const model = item())
        model->imageSetChanged.disconnect(this);
    if (mPlatformItem && mPlatformItem->menu())
        mPlatformItem->menu()->removeItem(mPlatformItem.get());
}

std::shared_ptr<cMenuItem> cNativeMenuItem::item() const
{
    return std::static_pointer_cast<cMenuItem>(getMenuComponent());
}

void cNativeMenuItem::displayableChanged(bool displayable)
{
    auto const model = item();
    if (!model)
        return;
    if (displayable)
    {
        build(*model);
        insert(*model);
    }
    else
        takeOut();
    toggledChanged(model->toggled());
}

void cNativeMenuItem::build(cMenuItem& item)
{
    if (!mPlatformItem)
    {
        if (item.isSeparator())
        {
            // A separator gets no title, key, action or picture, and its model item is disabled
            // with it.
            mPlatformItem = platform::toolkit::MenuItem::separator();
            item.setEnabled(false);
            return;
        }
        mPlatformItem = platform::toolkit::MenuItem::create(macTitle().toStdString());
        mPlatformItem->setEnabled(item.enabled());
        applyKeyEquivalent(item);
    }
    if (!item.isSeparator())
    {
        // Done on later builds as well as the first, because takeOut clears the action and the
        // validator.
        chooseAction(item);
        updateMenuImage();
    }
}

void cNativeMenuItem::updateMenuImage()
{
    auto const model = item();
    if (!mPlatformItem || !model || mPlatformItem->isSeparator())
        return;
    auto const images = model->imageSet();
    if (!images)
    {
        mPlatformItem->setPictures(nullptr, nullptr);
        return;
    }
    // The second picture is for check and radio items whose set has a checked image; in other
    // cases it is null.
    bool const toggles = model->type() == kMenuItemCheck || model->type() == kMenuItemRadio;
    auto const checked =
        toggles && images->hasImage(cMenuImageSet::kChecked) ? images->toggledImage() : nullptr;
    mPlatformItem->setPictures(pictureOf(images->untoggledImage().get()), pictureOf(checked.get()));
}

void cNativeMenuItem::applyKeyEquivalent(cMenuItem const& item)
{
    zopCore::cString const key = menuKeyEquivalent(item.shortcut());
    // Zero stands for no key; of a longer equivalent just the first character counts.
    char32_t const character = key.isEmpty() ? 0 : key[0];
    mPlatformItem->setKeyEquivalent(character,
                                    menuKeyMask(character != 0, item.shiftModifier(), item.isAlternate()));
}

// Edit-menu items with a standard key go to the focused widget; every other
// item chooses its model item, through a weak pointer.
void cNativeMenuItem::chooseAction(cMenuItem const& item)
{
    // The parent must be an edit menu: an item with the same key in another menu keeps its own
    // action.
    EditAction const edit = std::dynamic_pointer_cast<cEditMenu>(item.parentMenu())
                                ? editActionFor(menuKeyEquivalent(item.shortcut()))
                                : EditAction::kNone;
    if (edit != EditAction::kNone)
    {
        mPlatformItem->setFocusAction(focusActionOf(edit));
        return;
    }
    // While a text field edits, Undo and Redo act on its text.
    if (auto const menu = std::dynamic_pointer_cast<cEditMenu>(item.parentMenu()))
    {
        auto const self = std::static_pointer_cast<cMenuItem>(getMenuComponent());
        mPlatformItem->setEditingAction(self == menu->undoMenuItem()   ? "text.undo"
                                        : self == menu->redoMenuItem() ? "text.redo"
                                                                       : "");
    }
    std::weak_ptr<cMenuItem> const weak = std::static_pointer_cast<cMenuItem>(getMenuComponent());
    mPlatformItem->setAction(
        [weak]
        {
            // The peer is looked up at the click, so nothing happens when the model item is gone
            // or has no peer of this type by then.
            if (auto chosen = weak.lock())
                if (auto peer = std::dynamic_pointer_cast<cNativeMenuItem>(chosen->nativeMenuComponent()))
                    peer->onClick();
        });
    // A raw pointer, because the platform item holds this validator: a shared pointer would make
    // the item own itself and keep it from being freed.
    auto* const platformItem = mPlatformItem.get();
    mPlatformItem->setValidator(
        [weak, platformItem]
        {
            auto const validated = weak.lock();
            // Without its model the item validates as disabled.
            if (!validated)
                return false;
            sMenuItemValidation const result =
                validateMenuItem(*validated, platform::toolkit::isModalWindowShown());
            // A validation that carries no title leaves the current one in place.
            if (result.mTitle)
                platformItem->setTitle(result.mTitle->toStdString());
            return result.mEnabled;
        });
}

void cNativeMenuItem::insert(cMenuItem const& item)
{
    auto const parent = item.parentMenu();
    platform::toolkit::Menu* const menu = parent ? platformMenuOf(*parent) : nullptr;
    // Under a parent without a platform menu the item stays built but is not inserted.
    if (!menu)
        return;
    menu->insertItem(mPlatformItem, static_cast<size_t>(parent->indexOfMenuComponent(&item)));
}

// The platform item stays with the peer; its action and validator go.
void cNativeMenuItem::takeOut()
{
    if (!mPlatformItem)
        return;
    if (auto* const menu = mPlatformItem->menu())
        menu->removeItem(mPlatformItem.get());
    // The kept item must not act for the model while it is out of the menu; chooseAction sets what
    // it needs again at the next build.
    mPlatformItem->setAction(nullptr);
    mPlatformItem->setValidator(nullptr);
    mPlatformItem->setFocusAction({});
}

void cNativeMenuItem::onClick()
{
    if (auto const model = item())
        chooseMenuItem(*model);
}

void cNativeMenuItem::titleChanged()
{
    if (mPlatformItem && !mPlatformItem->isSeparator())
        mPlatformItem->setTitle(macTitle().toStdString());
}

void cNativeMenuItem::toggledChanged(bool checked)
{
    auto const model = item();
    if (!mPlatformItem || !model)
        return;
    // Check and radio items pass 1 or 0; other types pass -1, whatever the checked flag says.
    bool const showsState = model->type() == kMenuItemCheck || model->type() == kMenuItemRadio;
    mPlatformItem->setState(showsState ? (checked ? 1 : 0) : -1);
}

void cNativeMenuItem::keyChanged(KeyType)
{
    auto const model = item();
    if (mPlatformItem && !mPlatformItem->isSeparator() && model)
        applyKeyEquivalent(*model);
}

void cNativeMenuItem::shiftChanged(bool)
{
    // keyChanged ignores its argument and reads key and modifiers from the model again, so passing
    // kKeyNone does not clear the key.
    keyChanged(kKeyNone);
}

} // namespace zopUI
