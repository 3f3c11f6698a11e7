#pragma once

#include "io/cFile.h"

namespace Quoravex
{

// Makes the datasets a build generated (the phantom generator's output folder)
// the application's own, for running from the build tree: the configuration
// store becomes the folder's read-only "config/deployment-preferences.json" (the
// catalogue and the certificate its manifests are signed for), and a dataset
// missing from the datasets root is installed from the folder's "disk/" without
// a question, verified like a download. Call before the datasets are loaded and
// after the default preferences file name is set.
void useBuiltDatasets(zopIO::cFile const& phantomFolder);

// Makes the sample datasets an installation ships, in the "datasets/" folder of
// its resources (each in the disk layout, with its "manifest.xml"), the folder a
// dataset missing from the user's data folder is installed from, without a
// question. Nothing changes when the resources hold no such folder or a folder
// was set already (useBuiltDatasets, tests).
void useShippedDatasets();

} // namespace Quoravex
