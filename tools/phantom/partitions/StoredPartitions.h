#pragma once

#include <string>

namespace phantom
{

// Stage G2b: the stored partitioned mesh sets of the datasets below `out`, made the way the
// application makes them, from the generator's own model files read back by the project's readers
// (so that the centres the stored set holds match the meshes the application reads):
// - models/models.pms of every dataset whose models/models.json names it: the meshes in ascending
//   model id without the skin model, limit 100;
// - <model>.pms beside every prosection model (the models of each prosection document and the
//   series file's inline prosection), limit 10.
// Sets are built without worker threads so that the layout is the same on every run.
void writeStoredPartitions(std::string const& out);

} // namespace phantom
