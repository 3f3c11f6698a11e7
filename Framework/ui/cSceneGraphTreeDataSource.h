#pragma once

#include "io/cFile.h"
#include "ui/cTableColumn.h"
#include "ui/cTableDataSource.h"

#include <functional>
#include <memory>
#include <vector>

namespace zopGraphics
{
class cCamera;
class cNode;
} // namespace zopGraphics

namespace zopUI
{

// The outline of the developer's scene-graph inspector: the camera with its
// properties, then the node tree below the root, each node with a
// "Properties" group, its children and the nodes it uses outside its children.
// Column 2 opens a texture as a PNG file or a shader program's sources as a
// text file in the desktop's default application; column 3 chooses whether
// the scene-graph text export lists a node's children. Main thread only.
class cSceneGraphTreeDataSource : public cTableTreeDataSource
{
public:
    using CameraPtr = std::shared_ptr<zopGraphics::cCamera>;
    using NodePtr = std::shared_ptr<zopGraphics::cNode>;
    // Opens a file with the desktop's default application; answers whether one started.
    using FileOpener = std::function<bool(zopCore::cString const& path)>;

    cSceneGraphTreeDataSource() = default;
    cSceneGraphTreeDataSource(CameraPtr camera, NodePtr root);
    ~cSceneGraphTreeDataSource() override;

    CameraPtr const& getCamera() const { return mCamera; }
    NodePtr const& getRoot() const { return mRoot; }
    void setCamera(CameraPtr camera);
    void setRoot(NodePtr root);
    zopIO::cFile const& getViewFile() const { return mViewFile; }

    static std::vector<std::shared_ptr<cTableColumn>> createColumns();
    // Replaces the opener (tests); returns the one it replaces.
    static FileOpener replaceFileOpener(FileOpener opener);

    bool isEmpty() override { return !mCamera && !mRoot; }
    size_t getNumberOfChildren(IndexPath const& row) override;
    zopCore::cString getText(IndexPath const& row, size_t column) override;
    bool isRowEnabled(IndexPath const& row) override { return true; }
    bool isCellEnabled(IndexPath const& row, size_t column) override;
    bool getCheckState(IndexPath const& row, size_t column) override;
    void setCheckState(bool checked, IndexPath const& row, size_t column) override;
    int buttonClicked(IndexPath const& row, size_t column, int modifiers) override;

private:
    struct sRow;

    sRow resolve(IndexPath const& row) const;
    bool writeViewFile(zopGraphics::cNode const& node);

    CameraPtr mCamera;
    NodePtr mRoot;
    zopIO::cFile mViewFile;
};

} // namespace zopUI
