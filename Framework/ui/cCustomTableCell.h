#pragma once

#include "core/cString.h"

#include "boost/any.hpp"

#include <memory>

namespace zopImaging
{
class cImage;
}

namespace zopUI
{

// The model of one custom row view of a list table: the row's payload, and the
// title, description and image the row shows, filled in by updateUI from the
// payload. The table's peer makes a cell per shown row through the pane's cell
// factory, hands it the row's payload, calls updateUI and draws what it holds.
// Custom cells are neither draggable nor selectable.
class cCustomTableCell
{
public:
    using ImagePtr = std::shared_ptr<zopImaging::cImage>;

    virtual ~cCustomTableCell();

    boost::any const& dataObject() const { return mDataObject; }
    void setDataObject(boost::any dataObject) { mDataObject = std::move(dataObject); }

    // Reads the payload into the shown texts and image.
    virtual void updateUI() {}
    // Whether the table reports the click on this cell to its listeners.
    virtual bool mouseClick() { return true; }

    bool isCellEnabled() const { return mEnabled; }
    // A disabled cell draws its texts dimmed.
    void setCellEnabled(bool enabled) { mEnabled = enabled; }

    zopCore::cString const& text() const { return mText; }
    zopCore::cString const& description() const { return mDescription; }
    ImagePtr const& image() const { return mImage; }

protected:
    void setText(zopCore::cString text) { mText = std::move(text); }
    void setDescription(zopCore::cString description) { mDescription = std::move(description); }
    void setImage(ImagePtr image) { mImage = std::move(image); }

private:
    boost::any mDataObject;
    zopCore::cString mText;
    zopCore::cString mDescription;
    ImagePtr mImage;
    bool mEnabled = true;
};

} // namespace zopUI
