// The one translation unit that holds the stb libraries' code: fonts, PNG reading and writing.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace PngFile {

// stb keeps the reason of its last failure and leaves it as it is on some failures: each decode
// starts from none, so a reason never comes from an earlier picture.
void ClearDecodeFailure() { stbi__g_failure_reason = nullptr; }

}  // namespace PngFile
