#pragma once

#include "core/EventBase.h"
#include "core/cString.h"
#include "math/Color3.h"
#include "math/Vector3.h"
#include "morphidex/MorphidexTypes.h"
#include "utilities/cUUID.h"
#include "volumeapp/PinTypes.h"

#include "json11.hpp"

#include <cstdint>
#include <memory>

namespace zopVolumeApp
{

// A labelled marker on the anatomy: a tip position with a direction, a head
// colour, a label and usually the structure it points at.
//
// Every notifying setter does nothing for an equal value; otherwise it fires the
// will-change event, stores and fires the changed event. A batch
// (beginUpdate/endUpdate) folds all changes inside it into one pair, fired even
// when nothing changed. The text-visibility event is never held back.
class cPin : public std::enable_shared_from_this<cPin>
{
public:
    using Ptr = std::shared_ptr<cPin>;

    cPin(PinSetType pinSetType, uint16_t structureId, zopMorphidex::StructurePtr structure);
    // Reads the JSON form of a pin (see toJSON); absent keys take their defaults.
    cPin(PinSetType pinSetType, json11::Json const& json);
    // Copies the values; events, batches and the structure-applied mark start afresh.
    cPin(cPin const& other);
    // Assigns the values inside one will-change/changed pair; an equal pin fires
    // nothing.
    cPin& operator=(cPin const& other);
    ~cPin() = default;

    zopCore::EventBase<>& getWillChangeEvent() { return mWillChangeEvent; }
    zopCore::EventBase<>& getChangedEvent() { return mChangedEvent; }
    zopCore::EventBase<bool>& getTextVisibilityEvent() { return mTextVisibilityEvent; }

    PinSetType getPinSetType() const { return mPinSetType; }
    zopUtilities::cUUID getPinId() const { return mPinId; }
    void setPinId(zopUtilities::cUUID const& pinId) { mPinId = pinId; }

    uint16_t getStructureId() const { return mStructureId; }
    void setStructureId(uint16_t structureId);
    zopMorphidex::StructurePtr getStructure() const { return mStructure; }
    void setStructure(zopMorphidex::StructurePtr const& structure);

    zopCore::cString getLabel() const { return mLabel; }
    void setLabel(zopCore::cString const& label);
    // The attached structure's name with its side, else the label.
    zopCore::cString getText() const;
    int getLabelMode() const { return mLabelMode; }
    void setLabelMode(int labelMode) { mLabelMode = labelMode; }
    bool isStructureText() const { return mLabelMode == kPinLabelStructureText; }

    bool isStructureAvailable() const { return mStructureAvailable; }
    void setStructureAvailable(bool available) { mStructureAvailable = available; }

    zopMath::Color3<float> getColor() const { return mColor; }
    void setColor(zopMath::Color3<float> const& color);
    zopMath::Vector3<float> getPosition() const { return mPosition; }
    void setPosition(zopMath::Vector3<float> const& position);
    zopMath::Vector3<float> getDirection() const { return mDirection; }
    // Also renews the text direction; one change gives one event pair.
    void setDirection(zopMath::Vector3<float> const& direction);
    zopMath::Vector3<float> getTextDirection() const { return mTextDirection; }
    void setTextDirection(zopMath::Vector3<float> const& textDirection);
    zopMath::Vector3<float> getTextNormal() const { return mTextNormal; }
    zopMath::Vector3<float> getTextSideFallback() const { return mTextSideFallback; }
    // Always notifies; renews the text direction.
    void setTextNormal(zopMath::Vector3<float> const& normal, zopMath::Vector3<float> const& sideFallback);

    bool isVisible() const { return mVisible; }
    void setVisible(bool visible);
    bool isTextVisible() const { return mTextVisible; }
    // The change rule, then the text-visibility event with the new value.
    void setTextVisible(bool visible);

    void beginUpdate();
    void endUpdate();

    // The language index of structure names in labels, shared by all pins.
    static int getLanguage();
    static void setLanguage(int language);
    // The structure's name in the label language; its English name where the
    // term database has none in that language, so that a pin named after its
    // structure never reads as unlabelled.
    static zopCore::cString getLabelName(zopMorphidex::cStructure const& structure);

    // {"pinId", "structureId", "isStructureAvailable", "position", "direction",
    // "color", and with the label "label": {"name", "visible", "isStructureText"}}.
    json11::Json toJSON(bool withLabel) const;

private:
    template <typename T>
    void change(T& member, T const& value)
    {
        if (member == value)
            return;
        announceChange();
        member = value;
        completeChange();
    }
    void announceChange();
    void completeChange();
    void renewTextDirection();
    void readJSON(json11::Json const& json);
    void copyValues(cPin const& other);
    bool hasEqualValues(cPin const& other) const;

    zopCore::EventBase<> mWillChangeEvent;
    zopCore::EventBase<> mChangedEvent;
    zopCore::EventBase<bool> mTextVisibilityEvent;
    PinSetType mPinSetType;
    zopUtilities::cUUID mPinId;
    uint16_t mStructureId = 0;
    zopMorphidex::StructurePtr mStructure;
    zopCore::cString mLabel;
    int mLabelMode = kPinLabelCustom;
    bool mStructureAvailable = false;
    zopMath::Color3<float> mColor{1.0f, 0.0f, 0.0f};
    zopMath::Vector3<float> mPosition;
    zopMath::Vector3<float> mDirection;
    zopMath::Vector3<float> mTextDirection;
    zopMath::Vector3<float> mTextNormal{0.0f, 0.0f, -1.0f};
    zopMath::Vector3<float> mTextSideFallback{1.0f, 0.0f, 0.0f};
    bool mVisible = false;
    bool mTextVisible = false;
    bool mStructureApplied = false;
    int mUpdateCount = 0;
    bool mChangePending = false;
};

using PinPtr = std::shared_ptr<cPin>;

} // namespace zopVolumeApp
