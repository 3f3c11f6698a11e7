#pragma once

// The public half of an RSA key made for fuzzing only, as the Base64 text of its
// DER SubjectPublicKeyInfo. The seed corpus (fuzz/seeds/fuzz_jws) holds a token
// this key's private half signed, so that mutations start from a signature that
// verifies and the fuzzer can reach every step after a successful verification.
// The private half was not kept: it signs nothing else.
inline constexpr char kFuzzPublicKey[] =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEArVFG0oZ+VBxjTb3eow9m9QThXkzCq03WLq/FYarKFMB5"
    "U+PvQ+NiAOBowGy15HjxqeKLkMA8E8RNtoFKmoEZ1NFgHNJd5XI5I/Dc3CTU0NZ5jEAr+hRqS8XaJMZaT8GYcSCB"
    "kY2v51aK/fN7oCn4scySqUxrJ0LKr08/RiUWB2m0lr/DG6CNQJ8iYyP45GCGIKfBWX+ib2wD092l4Z5uzJbXrNy8"
    "mjSbrpGo0YERaErFDOcUHV3buQpBLTF+nredJSjWbF/wZ/E514m3DSTNWD2ROPBafcfEM51QPsqXZyGnJYshq4P/"
    "hxF3pnIfrXbf4KCZpS6m1Jcf/waq3bwqgQIDAQAB";
