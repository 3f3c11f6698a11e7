#pragma once

#include "core/cString.h"

namespace Quoravex
{

// The name of the key-store item whose secret keys the stored secrets.
inline constexpr char kStoredSecretItem[] = "org.quoravex.Quoravex.storedSecret";

// Base64 of an enciphered container (AES-256) of the text's UTF-8 bytes under the
// stored-secret key; the empty text on failure. The installation's key-store
// secret is made (random) the first time a secret is protected.
zopCore::cString protectStoredSecret(zopCore::cString const& text);
// The text back; the empty text when the key-store item is missing, the text is
// not Base64 or the container cannot be read with the key.
zopCore::cString recoverStoredSecret(zopCore::cString const& protectedText);

} // namespace Quoravex
