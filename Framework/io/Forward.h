#pragma once

#include "core/Forward.h"

// Declarations of the file and stream types, for headers that only name them.
namespace zopIO
{

using ByteBuffer = zopCore::cBuffer<unsigned char, int>;

class XMLDocument;
class XMLElement;
class cBinaryStreamReader;
class cBufferInputStream;
class cBufferOutputStream;
class cFile;
class cFileInputStream;
class cFileOutputStream;
class cFilename;
class cInputStream;
class cInputStreamProducer;
class cOutputStream;
class cOutputStreamProducer;
class cPath;
class cTextOutput;
class cTextStreamReader;
class cTextStreamWriter;
class cUNCPath;
class cURI;
class cZipEntry;
class cZipInputStream;
class cZipWriter;

} // namespace zopIO
