// The "ZEF" enciphered container beside raw AES-256-GCM through OpenSSL's EVP
// interface on the same bytes: enciphering, deciphering a whole container and
// deciphering from a stream, at 8 and 64 MiB.

#include "crypto/cEncryptionKey.h"
#include "crypto/cNEEncryptedFile.h"
#include "io/cBufferInputStream.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace
{

using zopCrypto::Bytes;

// Hands out a fixed key of 32 bytes, the length AES-256 requires, so that the container and the
// raw cipher work with the same key.
class cBenchKey : public zopCrypto::cEncryptionKey
{
public:
    Bytes getKeyBytes() const override { return Bytes(32, 0x42); }
};

cBenchKey const kKey;
// Twelve bytes is GCM's default nonce length, which is why rawGcm never sets a length on the
// context.
unsigned char const kNonce[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// The argument counts MiB, so 8 gives 8,388,608 bytes. The pattern repeats every 256 bytes, and
// the i >> 12 term shifts it by one from each 4096-byte block to the next: byte 0 is 0, byte 4096
// is 1.
Bytes plainOf(benchmark::State const& state)
{
    Bytes plain(static_cast<std::size_t>(state.range(0)) << 20);
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<unsigned char>(i * 31 + (i >> 12));
    return plain;
}

// Counts plaintext bytes only, so the container's rates and the raw cipher's share one base.
void reportBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (state.range(0) << 20));
}

// Raw AES-256-GCM into a buffer the caller holds: the floor the container aims at.
void rawGcm(bool encrypt, Bytes const& in, Bytes& out, unsigned char* tag)
{
    // Owned by a unique_ptr so that the context is freed on the throw below as well.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
    Bytes const key = kKey.getKeyBytes();
    int length = 0;
    // GCM puts out as many bytes as it takes in, so out must already be at least as long as in.
    // The length is passed as an int, which 64 MiB (67,108,864) fits.
    bool ok =
        EVP_CipherInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), kNonce, encrypt) == 1 &&
        EVP_CipherUpdate(context.get(), out.data(), &length, in.data(), static_cast<int>(in.size())) == 1;
    // When deciphering, the expected tag has to be set before the final call, because that call
    // checks it and fails on a mismatch.
    if (!encrypt)
        ok = ok && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, 16, tag) == 1;
    unsigned char rest[16];
    ok = ok && EVP_CipherFinal_ex(context.get(), rest, &length) == 1;
    // When enciphering, the tag exists only after the final call, and the caller's 16 bytes
    // receive it here.
    if (encrypt)
        ok = ok && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, 16, tag) == 1;
    if (!ok)
        throw std::runtime_error("raw AES-GCM failed");
}

void BM_ZefEncrypt(benchmark::State& state)
{
    Bytes const plain = plainOf(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(zopCrypto::cNEEncryptedFile::encrypt(&kKey, plain, 3));
    reportBytes(state);
}

// Output allocated per call, as the container does.
void BM_RawGcmEncrypt(benchmark::State& state)
{
    Bytes const plain = plainOf(state);
    unsigned char tag[16];
    for (auto _ : state)
    {
        Bytes out(plain.size());
        rawGcm(true, plain, out, tag);
        benchmark::DoNotOptimize(out.data());
    }
    reportBytes(state);
}

// The container is made once, outside the timed loop, so only deciphering counts.
void BM_ZefDecrypt(benchmark::State& state)
{
    Bytes const container = zopCrypto::cNEEncryptedFile::encrypt(&kKey, plainOf(state), 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(zopCrypto::cNEEncryptedFile::decrypt(&kKey, container));
    reportBytes(state);
}

void BM_ZefDecryptStream(benchmark::State& state)
{
    Bytes const container = zopCrypto::cNEEncryptedFile::encrypt(&kKey, plainOf(state), 3);
    auto const buffer =
        std::make_shared<zopIO::ByteBuffer>(container.data(), static_cast<int>(container.size()));
    for (auto _ : state)
    {
        // Reading uses up the stream, so each pass opens a new one over the shared buffer; the
        // output buffer is new too, so its allocation is part of the time.
        zopIO::cBufferInputStream input(buffer);
        zopCore::cBuffer<unsigned char, int> plain;
        zopCrypto::cNEEncryptedFile::decrypt(&kKey, input, plain);
        benchmark::DoNotOptimize(plain.getData());
    }
    reportBytes(state);
}

void BM_RawGcmDecrypt(benchmark::State& state)
{
    Bytes const plain = plainOf(state);
    Bytes cipher(plain.size());
    unsigned char tag[16];
    // Fills both cipher and tag; each timed pass checks its result against this tag, and rawGcm
    // throws if they differ.
    rawGcm(true, plain, cipher, tag);
    for (auto _ : state)
    {
        Bytes out(cipher.size());
        rawGcm(false, cipher, out, tag);
        benchmark::DoNotOptimize(out.data());
    }
    reportBytes(state);
}

} // namespace

// The container and raw runs take the same sizes, in MiB, so their results can be read in pairs.
BENCHMARK(BM_ZefEncrypt)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawGcmEncrypt)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZefDecrypt)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZefDecryptStream)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawGcmDecrypt)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);
