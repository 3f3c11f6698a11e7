#include "volumeapp/cDelayedMeshModel.h"

#include "volumeapp/cModelFileReader.h"

namespace zopVolumeApp
{

cDelayedMeshModel::cDelayedMeshModel(zopCore::cString const& name, uint16_t objectId, ProducerPtr producer,
                                     zopCore::cString fileName)
    : cMeshModel(name, objectId, std::make_shared<kwrGeometry::cTriangleMesh>())
{
    cMeshModel::setVisible(false);
    mProducer = std::move(producer);
    mFileName = std::move(fileName);
}

void cDelayedMeshModel::setVisible(bool visible)
{
    if (visible && mProducer)
    {
        auto mesh = std::make_shared<kwrGeometry::cTriangleMesh>();
        cModelFileReader::read(*mesh, mProducer, mFileName);
        // The new mesh takes the model's current (hidden) state, so that showing
        // it below is a change and the visibility event fires.
        mesh->setVisible(isVisible());
        setMesh(std::move(mesh));
        mProducer.reset();
    }
    cMeshModel::setVisible(visible);
}

} // namespace zopVolumeApp
