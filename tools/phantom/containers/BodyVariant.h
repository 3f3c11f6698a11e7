#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "json11.hpp"

namespace phantom
{

// A fresh copy of the body dataset as variants/<name>, without its manifest (the
// variant is signed again once changed).
std::filesystem::path copyBodyDataset(std::string const& out, std::string const& name);

// The Inventor model files of a dataset copy, in name order.
std::vector<std::filesystem::path> bodyModelFiles(std::filesystem::path const& dataset);

// Rewrites a JSON object file through the given change.
void editJsonObject(std::filesystem::path const& file,
                    std::function<void(json11::Json::object&)> const& change);

} // namespace phantom
