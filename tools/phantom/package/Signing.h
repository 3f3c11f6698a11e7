#pragma once

#include <string>

namespace phantom
{

// The test signing key of the phantom's manifests, made at build time and never committed:
// an RSA-3072 key (PEM, mode 0600) and a self-signed X.509 certificate (DER) in `folder`.
// Nothing happens when the key already exists.
void makeSigningKey(std::string const& folder);

// Writes "manifest.jwt" into a dataset folder: a compact JWS (RS512) whose payload lists every
// other file of the folder with its size and the Base64 of its SHA-1, sorted by path.
void writeManifest(std::string const& datasetFolder, std::string const& name, std::string const& keyFolder);

// The Base64 text of the certificate, for the configuration fragment.
std::string certificateBase64(std::string const& keyFolder);

std::string base64(std::string const& bytes, bool url);

} // namespace phantom
